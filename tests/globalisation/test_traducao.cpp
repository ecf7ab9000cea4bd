// The translation of a window's captions, over a global-functions component
// that answers from a small table and fails for chosen numbers.
#include "contract/Erro.h"
#include "contract/Registo.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"
#include "tessaly/gui/common/TraducaoForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>

using namespace StdGlobalizacao;

namespace {

const QString kClasse = QStringLiteral("TarvendA6.StdGlobalFunctions");
constexpr int32_t kErroTexto = orv::CodigoErro::BaseComponentes + 77;

struct Pedido {
    QString modulo;
    int32_t numero;
    int32_t idioma;
};

// What the stand-in component knows and what it was asked.
struct Textos {
    // A number that is not in the map is answered with an empty text, not with an error. Tests put
    // entries under -1 or 0 so that a lookup that should not happen would show in a caption.
    std::map<int32_t, QString> textos;
    std::set<int32_t> falham;
    std::vector<Pedido> pedidos;

    // Matches the number alone, whatever the module or language, and also finds requests that
    // ended in an error, since these are noted before the failure is raised.
    bool Pediu(int32_t numero) const
    {
        for (const Pedido& p : pedidos)
            if (p.numero == numero) return true;
        return false;
    }
};

// Each creation gives a new object, but all of them share one Textos, so the requests can still be
// read after the objects are gone. The handler holds its own shared pointer to it.
class FuncoesTeste : public orv::ObjectoComMembros {
public:
    explicit FuncoesTeste(std::shared_ptr<Textos> textos)
    {
        Membro("DaResString", [textos](orv::Argumentos& a) {
            a.ExigeConta(3);
            const Pedido pedido{a.Texto(0), a.Inteiro32(1), a.Inteiro32(2)};
            // Noted before the check for failure, so that a failing request is on record as well.
            textos->pedidos.push_back(pedido);
            if (textos->falham.count(pedido.numero))
                orv::Levanta(kErroTexto, QStringLiteral("FuncoesTeste"), QStringLiteral("text unavailable"));
            // Uses find because indexing the map would insert an empty entry for each unknown
            // number.
            auto it = textos->textos.find(pedido.numero);
            return orv::Variante(it == textos->textos.end() ? QString() : it->second);
        });
    }
    QString NomeClasse() const override { return kClasse; }
};

class Traducao : public ::testing::Test {
protected:
    void SetUp() override
    {
        orv::LimpaErroActual();
        // With -1 the title stays and is not looked up, so tests that care only about controls see
        // no extra request for the window.
        janela.setProperty("Tag", QStringLiteral("-1"));
        janela.setWindowTitle(QStringLiteral("Assistente"));
    }

    // An invalid variant leaves the id property unset, which is different from setting it to 0 or
    // -1. The control belongs to its parent, which deletes it, so tests must not delete it
    // themselves.
    template <typename W>
    W* Controlo(QWidget* pai, const QVariant& id)
    {
        auto* controlo = new W(pai);
        if (id.isValid()) controlo->setProperty("WhatsThisHelpID", id);
        return controlo;
    }
    QLabel* Rotulo(QWidget* pai, const QString& legenda, const QVariant& id)
    {
        QLabel* rotulo = Controlo<QLabel>(pai, id);
        rotulo->setText(legenda);
        return rotulo;
    }
    void Traduz(int32_t idioma = 2070, const QString& modulo = QStringLiteral("ADM"))
    {
        TraduzForm(&janela, modulo, idioma);
    }

    // The order of these members matters: registo copies textos while it is being built, so textos
    // must come first. The window comes last and is destroyed first, together with its controls,
    // while the registration still stands.
    std::shared_ptr<Textos> textos = std::make_shared<Textos>();
    orv::RegistoTemporario registo{kClasse, [t = textos] { return std::make_shared<FuncoesTeste>(t); }};
    QWidget janela;
};

// A bare QObject has no caption or text of its own, so its kind comes from the declared name
// alone, and the translation can reach just those properties that a test sets on it.
QObject* Declarado(QObject* pai, const char* tipo)
{
    auto* objecto = new QObject(pai);
    objecto->setProperty("TypeName", QString::fromLatin1(tipo));
    return objecto;
}

// A toolbar holder that counts its layout recalculations.
class BarraTeste : public QWidget {
    Q_OBJECT
public:
    // The id is anything but -1, which lets the translation enter the bands; the number itself is
    // not looked up. The bar is hidden as well, and its bands and tools are translated all the
    // same.
    explicit BarraTeste(QWidget* pai) : QWidget(pai)
    {
        setProperty("TypeName", QStringLiteral("IActiveBar2"));
        setProperty("WhatsThisHelpID", 101);
        hide();
    }
    // Q_INVOKABLE makes the method callable by name through the meta-object; the count tells a
    // single recalculation for the whole holder from one per band or none.
    Q_INVOKABLE void RecalcLayout() { ++recalculos; }
    int recalculos = 0;
};

// Bands are found as menus that are children of the bar, and carry their id in TagVariant, not in
// WhatsThisHelpID as the controls do.
QMenu* Banda(QWidget* barra, const QString& nome, const QString& legenda, const QVariant& id)
{
    auto* banda = new QMenu(legenda, barra);
    banda->setObjectName(nome);
    banda->setProperty("TagVariant", id);
    return banda;
}

// The tip starts as "dica " plus the caption, so that a test can tell a tip left alone from one
// replaced by the translated caption. tipo becomes ControlType, and tools of type 5 are left
// untranslated.
QAction* Ferramenta(QMenu* banda, const QString& legenda, const QVariant& id, int tipo = 0)
{
    QAction* ferramenta = banda->addAction(legenda);
    ferramenta->setProperty("TagVariant", id);
    ferramenta->setProperty("ControlType", tipo);
    ferramenta->setToolTip(QStringLiteral("dica ") + legenda);
    return ferramenta;
}

// A calendar with month and weekday names, set through its invokable members;
// it notes whether its window was drawing while it was changed.
class CalendarioTeste : public QObject {
    Q_OBJECT
public:
    // The id is -1 on purpose: a calendar is translated in spite of it. The starting names, "mes0"
    // to "mes11" and "dia0" to "dia6", make a name that was never set easy to recognise.
    explicit CalendarioTeste(QWidget* janela) : QObject(janela), mJanela(janela)
    {
        setProperty("TypeName", QStringLiteral("IPVCalendar"));
        setProperty("WhatsThisHelpID", -1);
        for (size_t i = 0; i < meses.size(); ++i) meses[i] = QStringLiteral("mes%1").arg(i);
        for (size_t i = 0; i < dias.size(); ++i) dias[i] = QStringLiteral("dia%1").arg(i);
    }
    // An index outside 0 to 11 makes at() throw instead of writing past the array.
    Q_INVOKABLE void DefineMonthText(int i, const QString& texto)
    {
        meses.at(static_cast<size_t>(i)) = texto;
        // Once true the flag stays true, so a single month set while the window was drawing is
        // enough to fail the test.
        desenhava = desenhava || mJanela->updatesEnabled();
    }
    Q_INVOKABLE void DefineDOWText(int i, const QString& texto) { dias.at(static_cast<size_t>(i)) = texto; }

    std::array<QString, 12> meses;
    std::array<QString, 7> dias;
    bool desenhava = false;

private:
    // Not owned: the window is also this object's parent, and so deletes it.
    QWidget* mJanela;
};

// Text numbers of the weekday names by calendar index, 0 to 6. Unlike the months, which run on
// from 4366, they are not in sequence and need a table: index 0 is 2171 and index 6 is 7449.
constexpr std::array<int32_t, 7> kNumerosDias{2171, 2177, 2176, 2175, 2174, 2173, 7449};

}  // namespace

// ---- Kinds and ids -------------------------------------------------------------

TEST(TipoControlo, PorNomeDeclarado)
{
    // Case is ignored and one leading underscore is dropped; the rest must match in full. "_LABEL"
    // becomes a label, kind 0, but "__Label" still has an underscore after the first is dropped
    // and falls to 1000, the kind for names that are not known.
    const std::pair<const char*, int32_t> casos[] = {
        {"LABEL", 0}, {"Label", 0}, {"label", 0}, {"lAbEl", 0}, {"_Label", 0}, {"_LABEL", 0},
        {"LABELX", 1000}, {"__Label", 1000}, {"Label_", 1000}, {" Label", 1000}, {"", 1000},
        {"TextBox", 5}, {"CommandButton", 1}, {"Frame", 2}, {"CheckBox", 3}, {"Option", 4},
        {"OptionButton", 4}, {"_optionbutton", 4}, {"DGTMaskDate", 6}, {"IActiveBar2", 7}, {"ActiveBar2", 7},
        {"IRichText", 8}, {"ISSFrCtrl", 9}, {"ISSPNCtrl", 10}, {"SSPanel", 10}, {"ISSPBCtrl", 11},
        {"DYear", 12}, {"ISSRBCtrl", 13}, {"ISSTabControl", 14}, {"IPVTaskPad", 15}, {"IPVCalendar", 16},
        {"ISSHotLinkControl", 17}, {"SSHotLink", 17}, {"ComboBox", 1000}, {"ISSTab", 1000},
    };
    for (const auto& [nome, tipo] : casos) {
        SCOPED_TRACE(nome);
        QObject objecto;
        objecto.setProperty("TypeName", QString::fromLatin1(nome));
        EXPECT_EQ(DaTipoControlo(&objecto), tipo);
    }
    EXPECT_EQ(DaTipoControlo(nullptr), 1000);
}

TEST(TipoControlo, PorClasseQt)
{
    using Fabrica = std::function<QObject*()>;
    // Factories instead of objects, so that each widget lives only for its own turn of the loop.
    // QLabel derives from QFrame, yet a plain QFrame gives 1000: the match must be on the label
    // class and not on its base.
    const std::pair<Fabrica, int32_t> casos[] = {
        {[] { return new QLabel; }, 0},          {[] { return new QLineEdit; }, 5},
        {[] { return new QPushButton; }, 1},     {[] { return new QToolButton; }, 1},
        {[] { return new QGroupBox; }, 2},       {[] { return new QCheckBox; }, 3},
        {[] { return new QRadioButton; }, 4},    {[] { return new QPlainTextEdit; }, 8},
        {[] { return new QTextEdit; }, 8},       {[] { return new QWidget; }, 1000},
        {[] { return new QFrame; }, 1000},       {[] { return new QComboBox; }, 1000},
        {[] { return new QTreeWidget; }, 1000},  {[] { return new QListView; }, 1000},
        {[] { return new QProgressBar; }, 1000}, {[] { return new QTabWidget; }, 1000},
        {[] { return new QMenu; }, 1000},        {[] { return new QSpinBox; }, 1000},
        {[] { return new QAction(nullptr); }, 1000}, {[] { return new QObject; }, 1000},
    };
    for (const auto& [fabrica, tipo] : casos) {
        std::unique_ptr<QObject> objecto(fabrica());
        SCOPED_TRACE(objecto->metaObject()->className());
        EXPECT_EQ(DaTipoControlo(objecto.get()), tipo);
    }
    // A declared name wins over the class, even an empty one.
    QWidget barra;
    barra.setProperty("TypeName", QStringLiteral("IActiveBar2"));
    EXPECT_EQ(DaTipoControlo(&barra), 7);
    QLabel semNome;
    // A null string still makes a valid variant, so the property exists and counts as declared.
    // The result is 1000, not the 0 that the QLabel class would give.
    semNome.setProperty("TypeName", QString());
    EXPECT_EQ(DaTipoControlo(&semNome), 1000);
}

TEST(TipoControlo, NumeroRecurso)
{
    // Blanks at the ends are ignored, and text that is not a whole number within 32 bits gives 0,
    // as "12a" and "99999999999" do. 0 is looked up like other ids; -1 is the one that keeps a
    // caption. The lowest value is written as a subtraction because 2147483648 does not fit an int
    // literal.
    const std::pair<const char*, int32_t> casos[] = {
        {"-1", -1}, {"0", 0}, {"8094", 8094}, {" 42 ", 42}, {"", 0}, {"abc", 0}, {"12a", 0},
        {"99999999999", 0}, {"-2147483648", -2147483647 - 1},
    };
    for (const auto& [texto, numero] : casos) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(DaNumeroRecurso(QString::fromLatin1(texto)), numero);
    }
}

// ---- The window and its controls ---------------------------------------------------

TEST_F(Traducao, JanelaComTagMenosUmFicaComOTitulo)
{
    // There is a text for -1, so a lookup made by mistake would change the title to "menos um".
    textos->textos = {{-1, "menos um"}, {0, "zero"}, {8094, "ORVANTA Tessaly"}};
    Traduz();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Assistente"));
    EXPECT_FALSE(textos->Pediu(-1));

    janela.setProperty("Tag", QStringLiteral("8094"));
    Traduz();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("ORVANTA Tessaly"));

    janela.setProperty("Tag", QString());  // an empty tag is id 0
    Traduz();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("zero"));
}

TEST_F(Traducao, IdsMenosUmZeroETextoVazio)
{
    // Three outcomes are set apart: -1 is not asked for, 8075 is asked for but its empty text
    // leaves the design caption, and 0 is an ordinary id. "abc" reads as 0 and so receives "Texto
    // zero".
    textos->textos = {{0, "Texto zero"}, {117, "Press Next."}, {8075, ""}};
    QLabel* fica = Rotulo(&janela, "Fica", -1);
    QLabel* zero = Rotulo(&janela, "Zero", 0);
    QLabel* vazio = Rotulo(&janela, "Desenho", 8075);
    QLabel* traduzido = Rotulo(&janela, "Para continuar", QStringLiteral("117"));
    QLabel* semNumero = Rotulo(&janela, "Etiqueta", QStringLiteral("abc"));
    Traduz();
    EXPECT_EQ(fica->text(), QStringLiteral("Fica"));
    EXPECT_EQ(zero->text(), QStringLiteral("Texto zero"));
    EXPECT_EQ(vazio->text(), QStringLiteral("Desenho"));
    EXPECT_EQ(traduzido->text(), QStringLiteral("Press Next."));
    EXPECT_EQ(semNumero->text(), QStringLiteral("Texto zero"));
    EXPECT_FALSE(textos->Pediu(-1));
    for (const Pedido& p : textos->pedidos) {
        EXPECT_EQ(p.modulo, QStringLiteral("ADM"));
        EXPECT_EQ(p.idioma, 2070);
    }
}

TEST_F(Traducao, CadaClasseNoSeuTextoEmQualquerContentor)
{
    textos->textos = {{1, "um"}, {2, "dois"}, {3, "tres"}, {4, "quatro"}, {5, "cinco"},
                      {6, "seis"}, {7, "sete"}, {8, "oito"}, {9, "nove"}, {10, "dez"}, {0, "zero"}};
    // It has no declared name and no caption, so its kind is 1000 and it is not translated itself,
    // but the walk still goes down into its children.
    auto* painel = new QWidget(&janela);  // a picture box
    auto* quadro = Controlo<QGroupBox>(painel, 1);
    quadro->setTitle("Quadro");
    auto* dentro = Rotulo(quadro, "Dentro", 2);
    auto* caixa = Controlo<QLineEdit>(quadro, 3);
    caixa->setText("caixa");
    auto* simples = Controlo<QPlainTextEdit>(painel, 4);
    simples->setPlainText("SELECT 1");
    auto* rico = Controlo<QTextEdit>(painel, 5);
    rico->setPlainText("rico");
    auto* botao = Controlo<QPushButton>(&janela, 6);
    auto* ferramenta = Controlo<QToolButton>(&janela, 7);
    auto* marca = Controlo<QCheckBox>(&janela, 8);
    auto* opcao = Controlo<QRadioButton>(&janela, 9);
    // A combo box is of kind 1000, so its id is not even looked up; the text "dez" is in the table
    // to make a mistaken lookup visible.
    auto* lista = Controlo<QComboBox>(painel, 10);
    lista->addItem("versao");
    // Without a declared type name this is also of kind 1000. Were its tabs translated, the one
    // here, which has no id, would read as 0 and become "zero".
    auto* separadores = new QTabWidget(&janela);  // carries pages at design time only
    separadores->addTab(new QWidget, "Passo 1");
    Traduz();
    EXPECT_EQ(quadro->title(), QStringLiteral("um"));
    EXPECT_EQ(dentro->text(), QStringLiteral("dois"));
    EXPECT_EQ(caixa->text(), QStringLiteral("tres"));
    EXPECT_EQ(simples->toPlainText(), QStringLiteral("quatro"));
    EXPECT_EQ(rico->toPlainText(), QStringLiteral("cinco"));
    EXPECT_EQ(botao->text(), QStringLiteral("seis"));
    EXPECT_EQ(ferramenta->text(), QStringLiteral("sete"));
    EXPECT_EQ(marca->text(), QStringLiteral("oito"));
    EXPECT_EQ(opcao->text(), QStringLiteral("nove"));
    EXPECT_EQ(lista->itemText(0), QStringLiteral("versao"));
    EXPECT_EQ(lista->currentText(), QStringLiteral("versao"));
    EXPECT_EQ(separadores->tabText(0), QStringLiteral("Passo 1"));
    EXPECT_FALSE(textos->Pediu(10));
}

TEST_F(Traducao, DeclaradosComCaptionETexto)
{
    textos->textos = {{20, "painel"}, {21, "data"}, {22, "texto"}};
    QObject* painel = Declarado(&janela, "SSPanel");
    painel->setProperty("WhatsThisHelpID", 20);
    painel->setProperty("Caption", "Painel");
    QObject* ano = Declarado(&janela, "_DYear");
    ano->setProperty("WhatsThisHelpID", 21);
    ano->setProperty("Caption", "Ano");
    // A text box is translated through Text, even when it has a Caption too; the panel and the
    // year control above use Caption.
    QObject* caixa = Declarado(&janela, "TextBox");
    caixa->setProperty("WhatsThisHelpID", 22);
    caixa->setProperty("Text", "valor");
    caixa->setProperty("Caption", "não é este");
    QObject* semLegenda = Declarado(&janela, "Frame");  // a control without a caption is skipped
    semLegenda->setProperty("WhatsThisHelpID", 20);
    Traduz();
    EXPECT_EQ(painel->property("Caption").toString(), QStringLiteral("painel"));
    EXPECT_EQ(ano->property("Caption").toString(), QStringLiteral("data"));
    EXPECT_EQ(caixa->property("Text").toString(), QStringLiteral("texto"));
    EXPECT_EQ(caixa->property("Caption").toString(), QStringLiteral("não é este"));
    // Writing a dynamic property that does not exist would create it in Qt. It must still be
    // absent, and the unknown member is recorded as the current error without stopping the walk.
    EXPECT_FALSE(semLegenda->property("Caption").isValid());
    EXPECT_EQ(orv::ErroActual().Numero, orv::CodigoErro::MembroDesconhecido);
}

TEST_F(Traducao, UmaConsultaFalhadaSaltaSoEsseControlo)
{
    textos->textos = {{1, "um"}, {2, "dois"}, {3, "tres"}, {8094, "titulo"}};
    // Text 2 is both in the table and in the failing set. The failure wins, so label B keeps its
    // caption while the labels on either side of it are translated.
    textos->falham = {2};
    janela.setProperty("Tag", 8094);
    QLabel* primeiro = Rotulo(&janela, "A", 1);
    QLabel* falha = Rotulo(&janela, "B", 2);
    QLabel* depois = Rotulo(&janela, "C", 3);
    Traduz();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("titulo"));
    EXPECT_EQ(primeiro->text(), QStringLiteral("um"));
    EXPECT_EQ(falha->text(), QStringLiteral("B"));
    EXPECT_EQ(depois->text(), QStringLiteral("tres"));
    // The error does not leave TraduzForm as an exception; it stays as the current error, and the
    // successful lookup for C afterwards does not clear it.
    EXPECT_EQ(orv::ErroActual().Numero, kErroTexto);
    EXPECT_EQ(orv::ErroActual().Descricao, QStringLiteral("text unavailable"));
}

TEST_F(Traducao, SemComponenteNadaMudaENadaEscapa)
{
    // Takes the place of the fixture's registration until the test ends. The empty reference makes
    // each creation fail, for the window's title as well as for the label.
    orv::RegistoTemporario semComponente(kClasse, [] { return orv::RefObjecto(); });
    janela.setProperty("Tag", 8094);
    QLabel* rotulo = Rotulo(&janela, "Desenho", 1);
    EXPECT_NO_THROW(Traduz());
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Assistente"));
    EXPECT_EQ(rotulo->text(), QStringLiteral("Desenho"));
    EXPECT_EQ(orv::ErroActual().Numero, orv::CodigoErro::ComponenteNaoCria);
    EXPECT_TRUE(janela.updatesEnabled());

    // A null window, a null control and the kind Nenhum are accepted and must not throw.
    EXPECT_NO_THROW(TraduzForm(nullptr, "ADM", 2070));
    EXPECT_NO_THROW(TraduzControlo(nullptr, Tipo::Label, "ADM", 2070));
    EXPECT_NO_THROW(TraduzControlo(&janela, Tipo::Nenhum, "ADM", 2070));
}

TEST_F(Traducao, DesenhoCongeladoDuranteOPercursoESoltoNoFim)
{
    textos->textos = {{4366, "January"}};
    auto* calendario = new CalendarioTeste(&janela);
    // The failing label is there to show that drawing is switched on again after a walk in which a
    // lookup raised an error.
    textos->falham = {1};
    Rotulo(&janela, "falha", 1);
    Traduz();
    // Proves that DefineMonthText really ran; otherwise desenhava would be false merely because
    // nobody had called it.
    EXPECT_EQ(calendario->meses[0], QStringLiteral("January"));
    EXPECT_FALSE(calendario->desenhava);
    EXPECT_TRUE(janela.updatesEnabled());

    // A window that was not drawing before stays so.
    janela.setUpdatesEnabled(false);
    Traduz();
    EXPECT_FALSE(janela.updatesEnabled());
}

// ---- The toolbar holder ---------------------------------------------------------

TEST_F(Traducao, BarraBandasEFerramentas)
{
    // 8069, 1286 and 2831 have texts although nothing may use them: the first belongs to a tool of
    // control type 5, 1286 to no band or tool here, and 2831 to a tool inside a band with -1.
    textos->textos = {{1916, "Companies"}, {2118, "&Select All"}, {8069, "Invert"}, {1286, "Text"},
                      {2831, "Open..."},   {5438, "&Clear"},      {9999, "Other"},  {0, "zero"}};
    auto* barra = new BarraTeste(&janela);
    QMenu* empresas = Banda(barra, "PopEmpresas", "Empresas", 1916);
    QAction* todas = Ferramenta(empresas, "&Seleccionar Todas", 2118);
    QAction* inverte = Ferramenta(empresas, "Inverter Selecção", 8069, 5);
    empresas->addSeparator();
    QAction* fica = Ferramenta(empresas, "Fica", -1);
    QMenu* texto = Banda(barra, "PopTXT", "Texto", -1);
    QAction* abrir = Ferramenta(texto, "Abrir...", 2831);
    // Ids may come as text, as here, or as a floating-point number, as for the tool below, and
    // both are read as whole numbers.
    QMenu* outra = Banda(barra, "PopOutra", "Outra", QStringLiteral("9999"));
    QAction* limpar = Ferramenta(outra, "&Limpar", 5438.0);
    Traduz();

    EXPECT_EQ(empresas->title(), QStringLiteral("Companies"));
    EXPECT_EQ(todas->text(), QStringLiteral("&Select All"));
    EXPECT_EQ(todas->toolTip(), QStringLiteral("&Select All"));
    // Control type 5: neither caption nor tip, though it carries an id.
    EXPECT_EQ(inverte->text(), QStringLiteral("Inverter Selecção"));
    EXPECT_EQ(inverte->toolTip(), QStringLiteral("dica Inverter Selecção"));
    EXPECT_EQ(fica->text(), QStringLiteral("Fica"));
    EXPECT_EQ(fica->toolTip(), QStringLiteral("dica Fica"));
    // A band with -1 keeps itself and its tools; the next band is translated.
    EXPECT_EQ(texto->title(), QStringLiteral("Texto"));
    EXPECT_EQ(abrir->text(), QStringLiteral("Abrir..."));
    EXPECT_EQ(abrir->toolTip(), QStringLiteral("dica Abrir..."));
    EXPECT_EQ(outra->title(), QStringLiteral("Other"));
    EXPECT_EQ(limpar->text(), QStringLiteral("&Clear"));
    EXPECT_EQ(limpar->toolTip(), QStringLiteral("&Clear"));
    // One recalculation for three bands: it comes once for the holder, not after each band.
    EXPECT_EQ(barra->recalculos, 1);
    // Separators and the menus themselves are not looked up.
    EXPECT_FALSE(textos->Pediu(0));
    EXPECT_FALSE(textos->Pediu(101));
}

TEST_F(Traducao, BarraComIdMenosUmFicaComoEsta)
{
    textos->textos = {{1916, "Companies"}, {2118, "&Select All"}};
    auto* barra = new BarraTeste(&janela);
    // -1 on the holder covers everything inside it: bands and tools keep their captions although
    // their own ids have texts, and the layout is not recalculated.
    barra->setProperty("WhatsThisHelpID", -1);
    QMenu* empresas = Banda(barra, "PopEmpresas", "Empresas", 1916);
    QAction* todas = Ferramenta(empresas, "&Seleccionar Todas", 2118);
    Traduz();
    EXPECT_EQ(empresas->title(), QStringLiteral("Empresas"));
    EXPECT_EQ(todas->text(), QStringLiteral("&Seleccionar Todas"));
    EXPECT_EQ(barra->recalculos, 0);
}

TEST_F(Traducao, BarraParaNaPrimeiraFalhaSemRecalcular)
{
    textos->textos = {{1916, "Companies"}, {2118, "&Select All"}, {1286, "Text"}};
    // The failing tool sits between one that is translated and a band that has a text. What was
    // done before the failure stays, and the rest of this holder is skipped, including the
    // recalculation.
    textos->falham = {8069};
    auto* barra = new BarraTeste(&janela);
    QMenu* empresas = Banda(barra, "PopEmpresas", "Empresas", 1916);
    QAction* todas = Ferramenta(empresas, "&Seleccionar Todas", 2118);
    QAction* inverte = Ferramenta(empresas, "Inverter Selecção", 8069);
    QMenu* texto = Banda(barra, "PopTXT", "Texto", 1286);
    QLabel* depois = Rotulo(&janela, "Depois", 1286);
    Traduz();
    EXPECT_EQ(todas->text(), QStringLiteral("&Select All"));
    EXPECT_EQ(inverte->text(), QStringLiteral("Inverter Selecção"));
    EXPECT_EQ(texto->title(), QStringLiteral("Texto"));
    EXPECT_EQ(barra->recalculos, 0);
    EXPECT_EQ(depois->text(), QStringLiteral("Text"));  // the walk goes on after the holder
}

TEST_F(Traducao, BarraSemRecalcLayout)
{
    textos->textos = {{1916, "Companies"}};
    // A plain QWidget has no RecalcLayout to call. The band has been given its new title all the
    // same, and the missing method does not make TraduzForm throw.
    auto* barra = new QWidget(&janela);
    barra->setProperty("TypeName", QStringLiteral("activebar2"));
    barra->setProperty("WhatsThisHelpID", 101);
    QMenu* empresas = Banda(barra, "PopEmpresas", "Empresas", 1916);
    Traduz();
    EXPECT_EQ(empresas->title(), QStringLiteral("Companies"));
}

// ---- Tab control, date entry, calendar ----------------------------------------------

TEST_F(Traducao, SeparadoresPorTagVariantDeCadaUm)
{
    textos->textos = {{300, "General"}, {0, "zero"}, {-1, "nunca"}};
    auto* separadores = new QTabWidget(&janela);
    separadores->setProperty("TypeName", QStringLiteral("ISSTabControl"));
    separadores->setProperty("WhatsThisHelpID", -1);  // the control's own id is not read
    separadores->addTab(new QWidget, "Geral");
    separadores->addTab(new QWidget, "Fica");
    separadores->addTab(new QWidget, "Sem id");
    // A tab's id is its tab data. The third tab has none, which reads as 0 and gives "zero",
    // whereas the second, with -1, keeps its caption.
    separadores->tabBar()->setTabData(0, 300);
    separadores->tabBar()->setTabData(1, -1);
    Traduz();
    EXPECT_EQ(separadores->tabText(0), QStringLiteral("General"));
    EXPECT_EQ(separadores->tabText(1), QStringLiteral("Fica"));
    EXPECT_EQ(separadores->tabText(2), QStringLiteral("zero"));
}

TEST_F(Traducao, DiasDaSemanaPorIdioma)
{
    struct Caso {
        int32_t idioma;
        const char* dias;
    };
    // Seven initials, one per weekday from Sunday. Character i - 1 goes to CalDayCaption i: for
    // 2057, "smtwtfs" puts "m" in CalDayCaption2. The two languages without a string come last,
    // after real letters were set, so their empty captions show that old ones are cleared.
    const Caso casos[] = {
        {2070, "dstqqss"}, {1046, "dstqqss"}, {2057, "smtwtfs"}, {1033, "smtwtfs"},
        {3082, "dlmmjvs"}, {1036, "dlmmjvs"}, {1031, ""},        {0, ""},
    };
    QObject* data = Declarado(&janela, "DGTMaskDate");
    data->setProperty("WhatsThisHelpID", -1);  // no id is read
    for (int i = 1; i <= 7; ++i) data->setProperty(QByteArray("CalDayCaption" + QByteArray::number(i)), "x");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.idioma);
        Traduz(c.idioma);
        const QString esperado = QString::fromLatin1(c.dias);
        for (int i = 1; i <= 7; ++i)
            EXPECT_EQ(data->property(QByteArray("CalDayCaption" + QByteArray::number(i))).toString(),
                      esperado.isEmpty() ? QString() : esperado.mid(i - 1, 1));
    }
    // The initials do not come from the component: no request is made in any of the eight
    // languages.
    EXPECT_TRUE(textos->pedidos.empty());
}

TEST_F(Traducao, CalendarioTodosOsNomesDeADM)
{
    for (int32_t i = 0; i < 12; ++i) textos->textos[4366 + i] = QStringLiteral("Month%1").arg(i);
    for (size_t i = 0; i < kNumerosDias.size(); ++i)
        textos->textos[kNumerosDias[i]] = QStringLiteral("Day%1").arg(kNumerosDias[i]);
    auto* calendario = new CalendarioTeste(&janela);
    // The caller's module is "XYZ", yet every request below must name ADM: the calendar's names
    // are kept there, whatever module the window belongs to. The language is still the caller's.
    Traduz(2057, QStringLiteral("XYZ"));
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(calendario->meses[i], QStringLiteral("Month%1").arg(i));
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(calendario->dias[i], QStringLiteral("Day%1").arg(kNumerosDias[i]));
    // Twelve months and seven weekdays make 19, so neither the window's title nor the calendar's
    // own id adds a request.
    ASSERT_EQ(textos->pedidos.size(), 19u);
    for (const Pedido& p : textos->pedidos) {
        EXPECT_EQ(p.modulo, QStringLiteral("ADM"));
        EXPECT_EQ(p.idioma, 2057);
    }
}

TEST_F(Traducao, CalendarioFicaComoEstaQuandoUmNomeFalta)
{
    for (int32_t i = 0; i < 12; ++i) textos->textos[4366 + i] = QStringLiteral("Month%1").arg(i);
    // This is the last of the weekday numbers, and all twelve months have texts. Since the months
    // must keep their old names too, the names have to be fetched before the first one is set.
    textos->falham = {7449};
    auto* calendario = new CalendarioTeste(&janela);
    Traduz();
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(calendario->meses[i], QStringLiteral("mes%1").arg(i));
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(calendario->dias[i], QStringLiteral("dia%1").arg(i));
    EXPECT_EQ(orv::ErroActual().Numero, kErroTexto);
}

#include "test_traducao.moc"
