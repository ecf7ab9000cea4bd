/*
 * Builds the temporary surroundings a benchmark measures in, fills a catalog with repeatable
 * companies and steps the wizard window to a chosen page. Constructing a CenarioBench redirects
 * TMPDIR, captures message boxes and swaps the file launcher for a counter; destroying it undoes
 * these in reverse order. A window it hands out belongs to it and must not be used afterwards. The
 * checks report through Aborta, whose exception lets the scenario's destructor run on its way to a
 * handler.
 */
#include "CenarioBench.h"

#include "platform/base/Sqlite.h"
#include "platform/components/Componentes.h"
#include "tessaly/gui/wizard/frmWizard2000.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPlainTextEdit>

void Aborta(const QString& mensagem)
{
    throw FalhaBench(mensagem.toStdString());
}

void PlataformaOffscreen()
{
    // Qt reads this variable while the application object is built, so the call has to come before
    // that. An empty value counts as unset.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

void PlataformaDoEcra()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) PlataformaOffscreen();
}

QString NomeDoEcra()
{
    const QString plataforma = QGuiApplication::platformName();
    return plataforma == QLatin1String("xcb") ? QStringLiteral("X display") : plataforma;
}

QString PastaBase()
{
    if (qEnvironmentVariableIsSet("TESSALY_BENCH_DIR")) return qEnvironmentVariable("TESSALY_BENCH_DIR");
    // In memory when the system has a place for it: a disk's flushes would
    // swamp the work the figures are about.
    const QFileInfo memoria(QStringLiteral("/dev/shm"));
    // Otherwise Qt's temporary path is used, which follows TMPDIR and so changes while a
    // CenarioBench has it redirected.
    if (memoria.isDir() && memoria.isWritable()) return memoria.filePath();
    return QDir::tempPath();
}

CenarioBench::CenarioBench()
    : mTemporaria(PastaBase() + QStringLiteral("/tessaly-bench-XXXXXX")), mTmpdirAnterior(qgetenv("TMPDIR"))
{
    if (!mTemporaria.isValid()) Aborta(QStringLiteral("no temporary folder"));
    orv::RegistaComponentes();
    // Set before the members below are made, so that whatever asks for TMPDIR from here on gets
    // this folder. The old value was already saved in the initializer list.
    qputenv("TMPDIR", mTemporaria.path().toUtf8());
    mInstalacao = std::make_unique<InstalacaoTeste>();
    mCaixas = std::make_unique<CapturaCaixas>();
    // The lambda holds this, so the destructor has to put the earlier launcher back before the
    // object is gone.
    mLancadorAnterior = tessaly::DefineLancador([this](const QString&, const QStringList&, QString*) {
        ++mLancamentos;
        return true;
    });
}

CenarioBench::~CenarioBench()
{
    // The window goes first, while the launcher, the box capture and the installation are still in
    // place.
    mJanela.reset();
    tessaly::DefineLancador(std::move(mLancadorAnterior));
    mCaixas.reset();
    mInstalacao.reset();
    qputenv("TMPDIR", mTmpdirAnterior);
}

std::vector<orv::Empresa> CenarioBench::AdicionaEmpresas(const orv::Instancia& instancia, int n,
                                                         const std::function<QString(int)>& baseDados)
{
    static const char* const kPalavras[] = {"Alfa", "Beta", "Gama", "Delta", "Epsilon", "Zeta", "Eta", "Teta",
                                            "Iota", "Capa", "Lambda", "Mi", "Ni", "Csi", "Omicron", "Pi"};
    std::vector<orv::Empresa> empresas;
    empresas.reserve(static_cast<size_t>(n));
    orv::Catalogo& catalogo = mInstalacao->Catalogo();
    orv::Transaccao t(catalogo.Bd());
    uint32_t semente = 12345;
    for (int i = 0; i < n; ++i) {
        // A fixed pseudo-random sequence: the same names on every run.
        semente = semente * 1103515245u + 12345u;
        orv::Empresa e;
        e.codigo = QStringLiteral("E%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        // Bits 16 to 19 of the seed pick the first word, bits 20 to 23 the second, and its last
        // five decimal digits the number. The first seed is 3554416254, which gives indexes 12 and
        // 13 and the name "Ni Csi 16254".
        e.nome = QStringLiteral("%1 %2 %3").arg(kPalavras[(semente >> 16) % 16], kPalavras[(semente >> 20) % 16]).arg(semente % 100000);
        e.baseDados = baseDados ? baseDados(i) : QStringLiteral("ORV") + e.codigo;
        catalogo.AdicionaEmpresa(instancia, e);
        empresas.push_back(e);
    }
    t.Confirma();
    return empresas;
}

void ConduzJanela(frmWizard2000& janela, int posicao, int16_t passo, const QString& sql)
{
    janela.show();
    janela.AvancaPasso();
    janela.cbVersao->setCurrentIndex(posicao);
    // A page that refuses to advance ends the loop instead of spinning for ever; the check after
    // it catches both a stall and a jump past the wanted page.
    while (janela.PassoActual < passo) {
        const int16_t antes = janela.PassoActual;
        // The text is typed just before leaving page 5, so with a target of 5 or less it is not
        // used.
        if (antes == 5) janela.txtQuerySQL->setPlainText(sql);
        janela.AvancaPasso();
        if (janela.PassoActual == antes) break;
    }
    if (janela.PassoActual != passo)
        Aborta(QStringLiteral("the window stayed on page %1 on its way to page %2").arg(janela.PassoActual).arg(passo));
}

frmWizard2000& CenarioBench::Janela(int posicao, int16_t passo, const QString& sql)
{
    // The new window is built before the assignment destroys the previous one, and references
    // returned by earlier calls end here.
    mJanela = std::make_unique<frmWizard2000>(QString());
    ConduzJanela(*mJanela, posicao, passo, sql);
    ExigeSemCaixas("on the way through the pages");
    return *mJanela;
}

void CenarioBench::ExigeSemCaixas(const char* onde) const
{
    if (mCaixas->Caixas().empty()) return;
    Aborta(QStringLiteral("a message box %1: %2").arg(QString::fromUtf8(onde), mCaixas->Textos().front()));
}

// The row starts as 'inicial', so reading that back shows that no update reached the file.
const char* const kEsquemaClientes = "CREATE TABLE clientes(id INTEGER PRIMARY KEY, nome TEXT);"
                                     "INSERT INTO clientes VALUES (1, 'inicial');";

QString ActualizacaoClientes(const QString& valor)
{
    return QStringLiteral("UPDATE clientes SET nome = '%1' WHERE id = 1;").arg(valor);
}

void ExigeValorSqlite(const std::vector<QByteArray>& ficheiros, const QString& valor, const QString& figura)
{
    for (const QByteArray& f : ficheiros) {
        const QString lido = ConsultaSqlite(QString::fromUtf8(f), QStringLiteral("SELECT nome FROM clientes WHERE id = 1"));
        if (lido != valor)
            Aborta(QStringLiteral("%1 left %2 holding '%3', not '%4'").arg(figura, QString::fromUtf8(f), lido, valor));
    }
}
