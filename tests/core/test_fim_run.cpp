// How a run ends, read back from the databases, the log and the report as the
// programs build it: a full disk while rows are gathered, a stop at the first
// company, a stop asked while the last company runs, and what the log's last
// line says of the gathered file.
#include "platform/base/ErrosPlataforma.h"
#include "platform/components/Componentes.h"
#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"
#include "tessaly/core/report/RelatorioDoRun.h"
#include "tessaly/core/report/RelatorioJson.h"
#include "tessaly/core/run/AdaptadoresVersao.h"
#include "tessaly/core/run/ExecucaoEmMassa.h"
#include "tessaly/core/run/ParagemRun.h"
#include "tessaly/core/run/RecolhaLinhas.h"
#include "tessaly/core/run/TabelaVersoes.h"

#include "CapturaCaixas.h"
#include "InstalacaoTeste.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/mount.h>

using namespace tessaly;

namespace {

constexpr int32_t kEntrada = 7;  // A6, line 1

QString Texto(int32_t numero)
{
    return StdGlobalizacao::DaTextoRecurso("ADM", numero, basSubs::lngIdioma);
}

template <typename... T>
QString Formata(int32_t numero, const T&... valor)
{
    const orv::Variante valores[] = {orv::Variante(QString(valor))...};
    return StdGlobalizacao::FormataTexto(Texto(numero), valores);
}

QByteArray L(const QString& texto)
{
    return texto.toUtf8() + "\r\n";
}

// A heading of the log: the company line, or where the run stopped.
QByteArray Bloco(const QString& linha)
{
    const QByteArray separador(69, '-');
    return "\r\n" + separador + "\r\n" + L(linha) + separador + "\r\n\r\n";
}

QByteArray Le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A small file system of its own (a tmpfs), unmounted when this ends; not
// valid when it cannot be mounted (not root, or no tmpfs).
class DiscoPequeno {
public:
    explicit DiscoPequeno(const char* tamanho)
    {
        mMontado = mPasta.isValid() &&
                   mount("tessaly-teste", mPasta.path().toLocal8Bit().constData(), "tmpfs", 0, tamanho) == 0;
    }
    ~DiscoPequeno()
    {
        if (mMontado) umount2(mPasta.path().toLocal8Bit().constData(), MNT_DETACH);
    }
    DiscoPequeno(const DiscoPequeno&) = delete;
    DiscoPequeno& operator=(const DiscoPequeno&) = delete;
    bool Montado() const { return mMontado; }
    QString Caminho(const QString& nome) const { return mPasta.filePath(nome); }
    QStringList Ficheiros() const { return QDir(mPasta.path()).entryList(QDir::Files | QDir::Hidden); }

private:
    QTemporaryDir mPasta;
    bool mMontado = false;
};

// What a run left: the error it raised (0: none), its log and its report.
struct Fim {
    int32_t numero = 0;
    QByteArray log;
    QJsonObject relatorio;
    QString caminhoRelatorio;
};

// Three companies of A6 line 1, each with a table of items, run as
// tessaly-run and the window run them: every outcome into the report.
class FimRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        orv::RegistaComponentes();
        basSubs::lngIdioma = 1033;
        const orv::Instancia instancia = mInstalacao.Instancia("A6", 1, "FIM");
        const char* esquema = "CREATE TABLE itens(id INTEGER PRIMARY KEY, texto TEXT); INSERT INTO itens(texto) VALUES ('um');";
        for (const auto& [codigo, nome] : {std::pair{"001", "Alfa"}, {"002", "Beta"}, {"003", "Gama"}})
            mBd.push_back(mInstalacao.Empresa(instancia, codigo, nome, esquema));
        mInstalacao.Fecha();
        ASSERT_TRUE(mPasta.isValid());
    }

    // Runs `texto` in every company; `aoComecar` is told each company's line
    // as it starts, with the run's stop.
    Fim Corre(const QString& texto, RecolhaLinhas* recolha = nullptr,
              const std::function<void(const QString&, ParagemRun&)>& aoComecar = {})
    {
        AdaptadoresVersao versoes;
        versoes.Cria();
        versoes.Com(kEntrada, [](auto& a, auto linha) {
            if constexpr (!std::is_same_v<decltype(linha), SemLinha>) a.Inicializa("FIM", linha);
        });
        const std::vector<EmpresaMarcada> marcadas{{"E001", "Alfa", ""}, {"E002", "Beta", ""}, {"E003", "Gama", ""}};
        RelatorioDoRun relatorio(*EntradaDoNumero(kEntrada), "FIM", false, marcadas);
        ParagemRun paragem;
        AcompanhamentoRun acompanhamento;
        paragem.Acompanha(acompanhamento);
        acompanhamento.desfecho = [&](const DesfechoEmpresa& d) { relatorio.Regista(d); };
        acompanhamento.recolha = recolha;
        if (recolha) relatorio.DefineRecolha(*recolha);
        acompanhamento.caminhoLog = mPasta.filePath("run.txt");
        acompanhamento.abreLog = false;
        QFile::remove(acompanhamento.caminhoLog);
        QString anterior;
        const auto progresso = [&](const QString& linha, int16_t) {
            if (aoComecar && !linha.isEmpty() && linha != anterior) aoComecar(linha, paragem);
            anterior = linha;
        };
        Fim f;
        std::size_t processadas = 0;
        try {
            ExecutaEmMassa(versoes, kEntrada, texto, marcadas, progresso, &processadas, &acompanhamento);
        } catch (const orv::Erro& erro) {
            f.numero = erro.Numero();
            relatorio.RegistaParagem(erro, erro.Numero() == kErroParagemUtilizador && paragem.Pedida(), processadas);
        }
        versoes.Liberta();
        f.log = Le(acompanhamento.caminhoLog);
        f.caminhoRelatorio = mPasta.filePath("run.json");
        GravaRelatorio(f.caminhoRelatorio, relatorio.Termina());
        f.relatorio = QJsonDocument::fromJson(Le(f.caminhoRelatorio)).object();
        return f;
    }
    // How many times the text's row went into each company.
    std::vector<QString> Corridas() const
    {
        std::vector<QString> n;
        for (const QString& bd : mBd) n.push_back(ConsultaSqlite(bd, "SELECT count(*) FROM itens WHERE texto = 'corrida'"));
        return n;
    }
    static std::vector<QString> Desfechos(const QJsonObject& relatorio)
    {
        std::vector<QString> d;
        for (const QJsonValue& e : relatorio["companies"].toArray()) d.push_back(e["outcome"].toString());
        return d;
    }

    InstalacaoTeste mInstalacao;
    std::vector<QString> mBd;
    QTemporaryDir mPasta;
    CapturaCaixas mCaixas;
};

// Many rows after a change: the first company fills the small disk.
const QString kMudaEDevolve = "INSERT INTO itens(texto) VALUES ('corrida');\n"
                              "WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < 20000)\n"
                              "SELECT i, 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx' AS v FROM g;";

}  // namespace

// The disk fills while the first company's rows come. Its text completed: it
// succeeded, in the log and the report alike, and running the failed ones
// again from that report leaves it out. The run stops before the next
// company, whose rows could not be gathered; the report's stop and its
// collect part name the failure, and the target stays as it was.
TEST_F(FimRun, AFullDiskWhileRowsAreGatheredStopsTheRunAndKeepsTheCompanysOutcome)
{
    const DiscoPequeno disco("size=64k");
    if (!disco.Montado()) GTEST_SKIP() << "no tmpfs can be mounted here (needs root)";
    const QString alvo = disco.Caminho("linhas.csv");
    {
        QFile anterior(alvo);
        ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
        anterior.write("anterior\n");
    }
    Fim f;
    {
        RecolhaLinhas recolha(alvo);
        f = Corre(kMudaEDevolve, &recolha);
    }
    EXPECT_EQ(f.numero, orv::CodigoErro::DiscoCheio);
    EXPECT_EQ(Corridas(), (std::vector<QString>{"1", "0", "0"}));

    const QByteArray fimEsperado = Bloco(Formata(8160, "001 - Alfa", alvo)) + "61 - ";
    EXPECT_TRUE(f.log.contains(Bloco("001 - Alfa") + L(Texto(8118)) + fimEsperado)) << f.log.toStdString();
    EXPECT_TRUE(f.log.endsWith(Bloco(Texto(8133)) + "002 - Beta\r\n003 - Gama\r\n")) << f.log.toStdString();
    EXPECT_FALSE(f.log.contains(Texto(8145).left(20).toUtf8())) << "no line says the rows were gathered";

    EXPECT_EQ(Desfechos(f.relatorio), (std::vector<QString>{"succeeded", "not_run", "not_run"}));
    const QJsonObject paragem = f.relatorio["stopped"].toObject();
    EXPECT_EQ(paragem["by"].toString(), "error");
    EXPECT_EQ(paragem["number"].toInt(), orv::CodigoErro::DiscoCheio);
    const QJsonObject recolha = f.relatorio["collect"].toObject();
    EXPECT_EQ(recolha["file"].toString(), alvo);
    EXPECT_EQ(recolha["written"], QJsonValue(false));
    EXPECT_EQ(recolha["error"].toObject()["number"].toInt(), orv::CodigoErro::DiscoCheio);
    EXPECT_TRUE(recolha["error"].toObject()["description"].toString().contains(alvo));

    std::vector<QString> outraVez;
    for (const EmpresaDaChave& e : LeRelatorio(f.caminhoRelatorio).porExecutar) outraVez.push_back(e.codigo);
    EXPECT_EQ(outraVez, (std::vector<QString>{"002", "003"}));

    EXPECT_EQ(Le(alvo), "anterior\n");
    EXPECT_EQ(disco.Ficheiros(), QStringList{"linhas.csv"}) << "nothing left beside the target";
}

// The log's line on the gathered file says what it holds: rows, or none when
// no company's text completed with a result that has columns.
TEST_F(FimRun, TheLogsLineOnTheGatheredFileSaysWhatItHolds)
{
    struct Caso {
        const char* nome;
        const char* texto;
        int32_t linha;  // the text of the log's last line
        bool vazio;     // the file is empty
    } casos[] = {
        {"rows gathered", "SELECT texto FROM itens;", 8145, false},
        {"every company failed", "SELECT texto FROM nenhuma;", 8161, true},
        {"no statement returns rows", "UPDATE itens SET texto = texto WHERE 0;", 8161, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString alvo = mPasta.filePath("linhas.csv");
        Fim f;
        {
            RecolhaLinhas recolha(alvo);
            f = Corre(c.texto, &recolha);
        }
        EXPECT_EQ(f.numero, 0);
        EXPECT_TRUE(f.log.endsWith("\r\n" + L(Formata(c.linha, alvo)))) << f.log.toStdString();
        EXPECT_EQ(Le(alvo).isEmpty(), c.vazio) << Le(alvo).toStdString();
        EXPECT_EQ(f.relatorio["collect"].toObject()["written"], QJsonValue(true));
        EXPECT_TRUE(f.relatorio["collect"].toObject()["error"].isNull());
    }
}

// A run that stops at its first company (its database cannot be opened)
// writes its log as every stopped run does, and the report names the
// database its error names; nothing ran anywhere.
TEST_F(FimRun, AStopAtTheFirstCompanyIsLoggedAndItsDatabaseNamed)
{
    ASSERT_TRUE(QFile::remove(mBd[0]));
    const Fim f = Corre(kMudaEDevolve);
    EXPECT_EQ(f.numero, orv::ErroPlataforma::BaseDadosInexistente);
    for (std::size_t i : {1, 2}) EXPECT_EQ(ConsultaSqlite(mBd[i], "SELECT count(*) FROM itens WHERE texto = 'corrida'"), "0");
    EXPECT_TRUE(f.log.contains(Bloco(Formata(8131, "001 - Alfa")))) << f.log.toStdString();
    EXPECT_TRUE(f.log.endsWith(Bloco(Texto(8133)) + "001 - Alfa\r\n002 - Beta\r\n003 - Gama\r\n")) << f.log.toStdString();
    EXPECT_EQ(Desfechos(f.relatorio), (std::vector<QString>{"not_run", "not_run", "not_run"}));
    const QJsonObject primeira = f.relatorio["companies"][0].toObject();
    const QString baseDados = primeira["database"].toString();
    EXPECT_FALSE(baseDados.isEmpty());
    EXPECT_TRUE(primeira["errors"][0]["description"].toString().contains(baseDados))
        << primeira["errors"][0]["description"].toString().toStdString();
    EXPECT_TRUE(f.relatorio["companies"][1]["database"].isNull()) << "never named";
    EXPECT_EQ(f.relatorio["stopped"]["by"].toString(), "error");
}

// A stop asked while a company runs takes effect after it: asked during the
// last one, nothing is left to skip, but the stop is recorded as asked.
TEST_F(FimRun, AStopAskedWhileACompanyRunsIsRecordedAsAsked)
{
    struct Caso {
        const char* nome;
        const char* empresa;  // the company running when the stop is asked
        std::vector<QString> corridas;
        QByteArray fim;  // how the log ends
    } casos[] = {
        {"the second", "002 - Beta", {"1", "1", "0"}, Bloco(Texto(8138)) + "003 - Gama\r\n"},
        {"the last", "003 - Gama", {"1", "1", "1"}, Bloco("003 - Gama") + L(Texto(8118)) + Bloco(Texto(8162))},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const QString& bd : mBd) ExecutaSqlite(bd, "DELETE FROM itens WHERE texto = 'corrida';");
        const Fim f = Corre("INSERT INTO itens(texto) VALUES ('corrida');", nullptr, [&](const QString& linha, ParagemRun& p) {
            if (linha == c.empresa) p.Pede();
        });
        EXPECT_EQ(f.numero, kErroParagemUtilizador);
        EXPECT_EQ(Corridas(), c.corridas);
        EXPECT_TRUE(f.log.endsWith(c.fim)) << f.log.toStdString();
        EXPECT_EQ(f.relatorio["stopped"]["by"].toString(), "user");
    }
}

// Every text the endings above write is there in every language, its
// placeholders filled.
TEST_F(FimRun, TheEndingsTextsAreThereInEveryLanguage)
{
    const int32_t idioma = basSubs::lngIdioma;
    for (const int32_t lcid : {1033, 2057, 1036, 1046, 2070, 3082}) {
        SCOPED_TRACE(lcid);
        basSubs::lngIdioma = lcid;
        EXPECT_FALSE(Texto(8121).isEmpty());
        EXPECT_FALSE(Texto(8162).isEmpty());
        const QString paragem = Formata(8160, "001 - Alfa", "/x/linhas.csv");
        EXPECT_TRUE(paragem.contains("001 - Alfa") && paragem.contains("/x/linhas.csv") && !paragem.contains('@'))
            << paragem.toStdString();
        const QString vazio = Formata(8161, "/x/linhas.csv");
        EXPECT_TRUE(vazio.contains("/x/linhas.csv") && !vazio.contains('@')) << vazio.toStdString();
    }
    basSubs::lngIdioma = idioma;
}
