// The translation of a window's captions into the program's language at load.
//
// Design data lives in properties of the controls: a control's translation id
// in "WhatsThisHelpID", the window's in "Tag", a band's, tool's or tab's in
// "TagVariant". Captions and texts are read and written through the
// meta-object system, so that Qt widgets and objects that declare their own
// type name ("TypeName", with "Caption", "Text", … properties) are served by
// the same code.
#include "tessaly/gui/common/TraducaoForm.h"

#include "tessaly/core/globalisation/StdGlobalizacao.h"

#include "contract/Erro.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <array>

namespace StdGlobalizacao {

namespace {

const QString kOrigem = QStringLiteral("StdGlobalizacao");
const QString kModuloCalendario = QStringLiteral("ADM");
constexpr int32_t kDeixaComoEsta = -1;
constexpr int kTipoFerramentaSemTraducao = 5;

// ---- Properties --------------------------------------------------------------

bool TemPropriedade(const QObject* objecto, const char* nome)
{
    return objecto->metaObject()->indexOfProperty(nome) >= 0 || objecto->dynamicPropertyNames().contains(nome);
}

[[noreturn]] void LevantaSemMembro(const QObject* objecto, const QString& membro)
{
    orv::LevantaMembroDesconhecido(QString::fromLatin1(objecto->metaObject()->className()), membro);
}

// Writes a property the object has, as late binding would: 438 when it has
// none, or when a declared property refuses the value.
void EscrevePropriedade(QObject* objecto, const char* nome, const QVariant& valor)
{
    const bool declarada = objecto->metaObject()->indexOfProperty(nome) >= 0;
    if (!declarada && !objecto->dynamicPropertyNames().contains(nome))
        LevantaSemMembro(objecto, QString::fromLatin1(nome));
    if (!objecto->setProperty(nome, valor) && declarada) LevantaSemMembro(objecto, QString::fromLatin1(nome));
}

// The property that holds an element's caption: its own "Caption", else the
// one its Qt class shows (a window's title for the window itself).
const char* PropriedadeLegenda(QObject* objecto, bool janela)
{
    if (TemPropriedade(objecto, "Caption")) return "Caption";
    if (qobject_cast<QGroupBox*>(objecto) || qobject_cast<QMenu*>(objecto)) return "title";
    if (qobject_cast<QLabel*>(objecto) || qobject_cast<QAbstractButton*>(objecto) || qobject_cast<QAction*>(objecto))
        return "text";
    if (janela && qobject_cast<QWidget*>(objecto)) return "windowTitle";
    LevantaSemMembro(objecto, QStringLiteral("Caption"));
}

// The property that holds a control's editable text.
const char* PropriedadeTexto(QObject* objecto)
{
    if (TemPropriedade(objecto, "Text")) return "Text";
    if (qobject_cast<QLineEdit*>(objecto)) return "text";
    if (qobject_cast<QPlainTextEdit*>(objecto) || qobject_cast<QTextEdit*>(objecto)) return "plainText";
    LevantaSemMembro(objecto, QStringLiteral("Text"));
}

const char* PropriedadeDica(QObject* objecto)
{
    if (TemPropriedade(objecto, "ToolTipText")) return "ToolTipText";
    if (qobject_cast<QAction*>(objecto) || qobject_cast<QWidget*>(objecto)) return "toolTip";
    LevantaSemMembro(objecto, QStringLiteral("ToolTipText"));
}

// The translation id stored in a property; absent or not a number, 0.
int32_t IdDe(const QObject* objecto, const char* propriedade)
{
    return DaNumeroRecurso(objecto->property(propriedade).toString());
}

// Replaces the text in `propriedade` by resource text `id`, keeping it when
// that text is empty. Returns the text the property holds afterwards.
QString Traduz(QObject* objecto, const char* propriedade, const QString& modulo, int32_t id, int32_t idioma)
{
    const QString actual = objecto->property(propriedade).toString();
    const QString novo = DaTextoOuDefeito(modulo, id, idioma, actual);
    EscrevePropriedade(objecto, propriedade, novo);
    return novo;
}

// Calls an invokable member with an index and a text.
void InvocaComTexto(QObject* objecto, const char* membro, int indice, const QString& texto)
{
    if (!QMetaObject::invokeMethod(objecto, membro, Qt::DirectConnection, Q_ARG(int, indice), Q_ARG(QString, texto)))
        LevantaSemMembro(objecto, QString::fromLatin1(membro));
}

// ---- The toolbar holder and the tab control ----------------------------------

void TraduzFerramentas(QMenu* banda, const QString& modulo, int32_t idioma)
{
    for (QAction* ferramenta : banda->actions()) {
        if (ferramenta->isSeparator()) continue;
        if (ferramenta->property("ControlType").toInt() == kTipoFerramentaSemTraducao) continue;
        const int32_t id = IdDe(ferramenta, "TagVariant");
        if (id == kDeixaComoEsta) continue;
        const QString legenda = Traduz(ferramenta, PropriedadeLegenda(ferramenta, false), modulo, id, idioma);
        EscrevePropriedade(ferramenta, PropriedadeDica(ferramenta), legenda);
    }
}

// Tabs of a Qt tab widget or tab bar: each tab's id in its tab data.
QTabBar* BarraSeparadores(QObject* controlo)
{
    if (auto* separadores = qobject_cast<QTabWidget*>(controlo)) return separadores->tabBar();
    if (auto* barra = qobject_cast<QTabBar*>(controlo)) return barra;
    LevantaSemMembro(controlo, QStringLiteral("Tabs"));
}

// ---- Weekday captions of a date entry ----------------------------------------

using Dias = std::array<const char*, 7>;

const Dias& DiasDoIdioma(int32_t idioma)
{
    static constexpr Dias kPortugues{"d", "s", "t", "q", "q", "s", "s"};
    static constexpr Dias kIngles{"s", "m", "t", "w", "t", "f", "s"};
    static constexpr Dias kEspanholFrances{"d", "l", "m", "m", "j", "v", "s"};
    static constexpr Dias kVazios{"", "", "", "", "", "", ""};
    switch (idioma) {
    case 2070: case 1046: return kPortugues;
    case 2057: case 1033: return kIngles;
    case 3082: case 1036: return kEspanholFrances;
    default: return kVazios;
    }
}

// ---- The walk ------------------------------------------------------------------

// Stops a window from repainting while it lives; puts back the state it found.
class CongelaDesenho {
public:
    explicit CongelaDesenho(QWidget* janela) : mJanela(janela), mAntes(janela->updatesEnabled())
    {
        janela->setUpdatesEnabled(false);
    }
    ~CongelaDesenho()
    {
        if (mJanela) mJanela->setUpdatesEnabled(mAntes);
    }
    CongelaDesenho(const CongelaDesenho&) = delete;
    CongelaDesenho& operator=(const CongelaDesenho&) = delete;

private:
    QPointer<QWidget> mJanela;
    bool mAntes;
};

}  // namespace

void TraduzForm(QWidget* janela, const QString& modulo, int32_t idioma)
{
    if (!janela) return;
    try {
        CongelaDesenho congelado(janela);
        TraduzControlo(janela, Tipo::Janela, modulo, idioma);
        // Every object below the window, containers before their contents,
        // as they stand when the walk starts; an object deleted meanwhile is
        // passed over.
        const QList<QObject*> encontrados = janela->findChildren<QObject*>();
        const QList<QPointer<QObject>> controlos(encontrados.begin(), encontrados.end());
        for (const QPointer<QObject>& controlo : controlos) {
            if (!controlo) continue;
            const int32_t tipo = DaTipoControlo(controlo);
            if (tipo != Tipo::Nenhum) TraduzControlo(controlo, tipo, modulo, idioma);
        }
    } catch (...) {
        orv::CapturaErro();
    }
}

void TraduzControlo(QObject* elemento, int32_t tipo, const QString& modulo, int32_t idioma)
{
    try {
        if (!elemento) orv::LevantaObjectoNaoDefinido(kOrigem);
        if (tipo == Tipo::DateEntry) return TraduzDiasSemana(elemento, idioma);
        if (tipo == Tipo::Calendar) return TraduzCalendario(elemento, idioma);

        const int32_t id = tipo == Tipo::Janela ? IdDe(elemento, "Tag")
                           : tipo == Tipo::SSTab ? 0
                                                 : IdDe(elemento, "WhatsThisHelpID");
        if (id == kDeixaComoEsta) return;
        if (tipo == Tipo::ActiveBar) return TraduzBarra(elemento, modulo, idioma);
        if (tipo == Tipo::SSTab) return TraduzSeparadores(elemento, modulo, idioma);
        if (tipo == Tipo::TextBox || tipo == Tipo::RichText)
            Traduz(elemento, PropriedadeTexto(elemento), modulo, id, idioma);
        else
            Traduz(elemento, PropriedadeLegenda(elemento, tipo == Tipo::Janela), modulo, id, idioma);
    } catch (...) {
        orv::CapturaErro();
    }
}

void TraduzBarra(QObject* controlo, const QString& modulo, int32_t idioma)
{
    try {
        if (!controlo) orv::LevantaObjectoNaoDefinido(kOrigem);
        // The bands are the holder's menus, in their order; each band's tools
        // are its actions.
        for (QMenu* banda : controlo->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
            const int32_t id = IdDe(banda, "TagVariant");
            if (id == kDeixaComoEsta) continue;
            Traduz(banda, PropriedadeLegenda(banda, false), modulo, id, idioma);
            TraduzFerramentas(banda, modulo, idioma);
        }
        if (controlo->metaObject()->indexOfMethod("RecalcLayout()") >= 0)
            QMetaObject::invokeMethod(controlo, "RecalcLayout", Qt::DirectConnection);
    } catch (...) {
        orv::CapturaErro();
    }
}

void TraduzSeparadores(QObject* controlo, const QString& modulo, int32_t idioma)
{
    try {
        if (!controlo) orv::LevantaObjectoNaoDefinido(kOrigem);
        QTabBar* barra = BarraSeparadores(controlo);
        const int total = barra->count();
        for (int i = 0; i < total; ++i) {
            const int32_t id = DaNumeroRecurso(barra->tabData(i).toString());
            if (id == kDeixaComoEsta) continue;
            barra->setTabText(i, DaTextoOuDefeito(modulo, id, idioma, barra->tabText(i)));
        }
    } catch (...) {
        orv::CapturaErro();
    }
}

void TraduzDiasSemana(QObject* controlo, int32_t idioma)
{
    try {
        if (!controlo) orv::LevantaObjectoNaoDefinido(kOrigem);
        const Dias& dias = DiasDoIdioma(idioma);
        for (size_t i = 0; i < dias.size(); ++i) {
            const QByteArray nome = "CalDayCaption" + QByteArray::number(static_cast<int>(i) + 1);
            EscrevePropriedade(controlo, nome.constData(), QString::fromLatin1(dias[i]));
        }
    } catch (...) {
        orv::CapturaErro();
    }
}

void TraduzCalendario(QObject* controlo, int32_t idioma)
{
    static constexpr std::array<int32_t, 7> kDias{2171, 2177, 2176, 2175, 2174, 2173, 7449};
    constexpr int32_t kPrimeiroMes = 4366;
    try {
        if (!controlo) orv::LevantaObjectoNaoDefinido(kOrigem);
        // Every name is fetched before any is set, so that one failed lookup
        // leaves the calendar as it was.
        std::array<QString, 12> meses;
        std::array<QString, 7> dias;
        for (size_t i = 0; i < meses.size(); ++i)
            meses[i] = DaTextoRecurso(kModuloCalendario, kPrimeiroMes + static_cast<int32_t>(i), idioma);
        for (size_t i = 0; i < dias.size(); ++i) dias[i] = DaTextoRecurso(kModuloCalendario, kDias[i], idioma);
        for (size_t i = 0; i < meses.size(); ++i)
            InvocaComTexto(controlo, "DefineMonthText", static_cast<int>(i), meses[i]);
        for (size_t i = 0; i < dias.size(); ++i)
            InvocaComTexto(controlo, "DefineDOWText", static_cast<int>(i), dias[i]);
    } catch (...) {
        orv::CapturaErro();
    }
}

}  // namespace StdGlobalizacao
