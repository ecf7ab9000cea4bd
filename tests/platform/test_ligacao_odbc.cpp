// Company databases through ODBC: the PostgreSQL test server through
// psqlODBC and SQLite files through the SQLite driver, both registered in a
// temporary odbcinst.ini. Each case reads the database back: a success must
// mean the work is there, a failure must say what was kept.
#include "Falha.h"
#include "InstalacaoTeste.h"
#include "LigacaoTeste.h"
#include "OdbcTeste.h"
#include "SqliteTeste.h"
#include "contract/Registo.h"
#include "platform/base/ErrosPlataforma.h"
#include "platform/catalog/Nomes.h"
#include "platform/components/ComponentesVersoes.h"
#include "platform/connection/LigacaoOdbc.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

using namespace orv;

namespace {

const Item kTransaccaoDeixada{
    0, QStringLiteral("The text left a transaction open; it was rolled back, and nothing done in that transaction was kept")};

// psqlODBC's native number for every error of the server, and its messages.
constexpr int32_t kErroPsqlOdbc = 1;
Item ErroPg(const char* estado, const QString& mensagem, const char* onde = "executing the query")
{
    return {kErroPsqlOdbc, QStringLiteral("SQLSTATE %1: ERROR: %2;\nError while %3").arg(estado, mensagem, onde)};
}

}  // namespace

TEST(TextoLigacaoOdbc, TheDatabaseIsQuotedByTheOdbcRules)
{
    struct Caso {
        const char* ligacao;
        const char* base;
        const char* texto;
    } casos[] = {
        {"DSN=orvanta", "EMP001", "NoCreat=1;DSN=orvanta;DATABASE=EMP001"},
        {"Driver={X};Server=s;  ", "EMP_1", "NoCreat=1;Driver={X};Server=s;DATABASE=EMP_1"},
        {"DSN=a", "/srv/a b/EMP.db", "NoCreat=1;DSN=a;DATABASE=/srv/a b/EMP.db"},
        // What could end the value or start another attribute goes in braces.
        {"DSN=a", "x;UID=outro", "NoCreat=1;DSN=a;DATABASE={x;UID=outro}"},
        {"DSN=a", "x};PWD={y", "NoCreat=1;DSN=a;DATABASE={x}};PWD={y}"},
        {"DSN=a", "{x}", "NoCreat=1;DSN=a;DATABASE={{x}}}"},
        {"DSN=a", " x", "NoCreat=1;DSN=a;DATABASE={ x}"},
        {"DSN=a", "", "NoCreat=1;DSN=a;DATABASE={}"},
    };
    for (const Caso& c : casos) EXPECT_EQ(TextoLigacaoOdbc({c.ligacao, c.base}), c.texto) << c.base;
    // The longest string an instance may hold, with the longest database
    // name, is as long as the driver manager takes.
    const QString maior = "DSN=a;X=" + QString(kMaximoLigacaoOdbc - 8, u'x');
    EXPECT_EQ(TextoLigacaoOdbc({maior, QString(63, u'D')}).size(), kMaximoTextoLigacaoOdbc);
}

TEST_F(OdbcPostgres, TextOutcomesAreToldAsTheServerKeptThem)
{
    const Variante ligacao = AbreOdbc(mBases[0]);
    const Desfecho casos[] = {
        {"INSERT INTO t VALUES (1);\nINSERT INTO t VALUES (2);\nSELECT * FROM t", true, {}, "1,2"},
        // A statement that touches no rows is no end of the results.
        {"UPDATE t SET n = n WHERE false; INSERT INTO t VALUES (5)", true, {}, "5"},
        {"DELETE FROM t WHERE false; SELECT * FROM nada", false, {ErroPg("42P01", "relation \"nada\" does not exist")}, ""},
        // The second statement fails: the text is one implicit transaction,
        // so the first is not kept either.
        {"INSERT INTO t VALUES (3);\nSELECT * FROM nada;\nINSERT INTO t VALUES (4)",
         false,
         {ErroPg("42P01", "relation \"nada\" does not exist")},
         ""},
        {"BEGIN; INSERT INTO t VALUES (9); COMMIT", true, {}, "9"},
        // A transaction left open is rolled back, never committed at closing.
        {"BEGIN; INSERT INTO t VALUES (6)", false, {kTransaccaoDeixada}, ""},
        {"INSERT INTO t VALUES (7); COMMIT; BEGIN; INSERT INTO t VALUES (8)",
         false,
         {{-1, "WARNING: SQLSTATE 25P01: WARNING: there is no transaction in progress"}, kTransaccaoDeixada},
         "7"},
        // A warning is an item marked as such; the text succeeded.
        {"DO $$ BEGIN RAISE WARNING 'careful'; END $$", true, {{-1, "WARNING: SQLSTATE 01000: WARNING: careful"}}, ""},
        // To ODBC a '?' outside quotes is a parameter, which the text has none of.
        {"SELECT '?'", true, {}, ""},
        {"INSERT INTO t VALUES (1); SELECT ?", false,
         {{32, "SQLSTATE 07002: The # of binded parameters < the # of parameter markers"}}, ""},
    };
    for (const Desfecho& c : casos) {
        Administra("DELETE FROM t", mBases[0]);
        Confirma(ligacao, c, [&] { return Guardado(); });
    }
    // Whatever the texts left, the connection is back in autocommit.
    Executa(ligacao, "INSERT INTO t VALUES (10)");
    EXPECT_EQ(Guardado(), "10");
}

TEST_F(OdbcPostgres, AnErrorWhileTheRowsComeIsFoundByWalkingThemToTheEnd)
{
    // Rows fetched two at a time through a cursor: the fourth row fails,
    // long after SQLExecDirect has returned.
    const Variante ligacao = AbreOdbc(mBases[0], ";UseDeclareFetch=1;Fetch=2");
    const Falha f = FalhaDe([&] { Executa(ligacao, "SELECT 1 / (3 - n) FROM generate_series(0, 5) n"); });
    EXPECT_EQ(f.numero, ErroPlataforma::ExecucaoFalhou);
    EXPECT_EQ(Erros(ligacao), std::vector<Item>{ErroPg("22012", "division by zero", "fetching the next result")});
}

TEST_F(OdbcPostgres, OpeningFailsClearlyWhateverIsWrong)
{
    struct Caso {
        QString ligacao;
        QString base;
        const char* dito;
    } casos[] = {
        {LigacaoOdbcPostgres(), "nao_ha_esta", "database \"nao_ha_esta\" does not exist"},
        {"Driver={Nenhum Controlador}", mBases[0], "Can't open lib 'Nenhum Controlador'"},
        {"DSN=nenhuma_fonte", mBases[0], "Data source name not found"},
        {LigacaoOdbcPostgres().replace(QString::number(mPorta), "1"), mBases[0], "port 1 failed"},
    };
    for (const Caso& c : casos) {
        const Falha f = FalhaDe([&] { AbreLigacaoOdbc({c.ligacao, c.base}); });
        EXPECT_EQ(f.numero, ErroPlataforma::LigacaoFalhou) << c.dito;
        EXPECT_TRUE(f.descricao.contains(c.dito)) << f.descricao.toStdString();
        EXPECT_TRUE(f.descricao.contains(c.base)) << f.descricao.toStdString();
        EXPECT_FALSE(f.descricao.startsWith("WARNING")) << f.descricao.toStdString();
    }
}

TEST_F(OdbcPostgres, ADatabaseNameCannotAddAnAttribute)
{
    // A database whose name holds what a connection string reads: quoted, it
    // adds no user; psqlODBC keeps the braces, so it names no database.
    const QString nome = mBases[1] + ";UID=outro_papel";
    const Falha f = FalhaDe([&] { AbreLigacaoOdbc({LigacaoOdbcPostgres(), nome}); });
    EXPECT_EQ(f.numero, ErroPlataforma::LigacaoFalhou);
    EXPECT_TRUE(f.descricao.contains("database \"{" + nome + "}\" does not exist")) << f.descricao.toStdString();
    EXPECT_FALSE(f.descricao.contains("role \"outro_papel\"")) << f.descricao.toStdString();
    // The plain name reaches its own database, and only it.
    const Variante ligacao = AbreOdbc(mBases[1]);
    Executa(ligacao, "CREATE TABLE pela_odbc (n int)");
    EXPECT_EQ(Consulta("SELECT count(*) FROM pg_tables WHERE tablename = 'pela_odbc'", mBases[1]), "1");
    EXPECT_EQ(Consulta("SELECT count(*) FROM pg_tables WHERE tablename = 'pela_odbc'", mBases[0]), "0");
}

TEST_F(OdbcSqlite, TextOutcomesAreToldAsTheFileKeptThem)
{
    const Variante ligacao = AbreOdbc();
    const Item umaSo{-1, "SQLSTATE HY000: [SQLite]only one SQL statement allowed"};
    const Desfecho casos[] = {
        {"INSERT INTO t VALUES (1)", true, {}, "1"},
        {"UPDATE t SET n = n WHERE 0", true, {}, ""},
        {"INSERT INTO nenhuma VALUES (1)", false, {{1, "SQLSTATE HY000: [SQLite]no such table: nenhuma (1)"}}, ""},
        // The driver refuses a text of several statements whole: nothing runs.
        {"INSERT INTO t VALUES (3);\nSELECT * FROM nada;\nINSERT INTO t VALUES (4)", false, {umaSo}, ""},
        {"BEGIN; INSERT INTO t VALUES (6)", false, {kTransaccaoDeixada}, ""},
        {"BEGIN; INSERT INTO t VALUES (8); COMMIT", true, {}, "8"},
    };
    for (const Desfecho& c : casos) {
        ExecutaSqlite(mFicheiro, "DELETE FROM t", false);
        Confirma(ligacao, c, [&] { return Guardado(); });
    }
    ExecutaSqlite(mFicheiro, "DELETE FROM t", false);
    Executa(ligacao, "INSERT INTO t VALUES (10)");
    EXPECT_EQ(Guardado(), "10");
}

TEST_F(OdbcSqlite, AMissingFileIsNotCreated)
{
    const QString ficheiro = mPasta.path() + "/NOVA.db";
    const Falha f = FalhaDe([&] { AbreLigacaoOdbc({Ligacao(), ficheiro}); });
    EXPECT_EQ(f.numero, ErroPlataforma::LigacaoFalhou);
    EXPECT_TRUE(f.descricao.contains(ficheiro)) << f.descricao.toStdString();
    EXPECT_FALSE(QFileInfo::exists(ficheiro));
}

TEST_F(OdbcPostgres, DataServiceOpensAnOdbcInstancesDatabaseAndOnlyByAPlainName)
{
    RegistaComponentesVersoes();
    InstalacaoTeste instalacao;
    Instancia fonte;
    fonte.versao = "A6";
    fonte.nome = "Fonte";
    fonte.tipo = Instancia::Tipo::Odbc;
    fonte.ligacaoOdbc = LigacaoOdbcPostgres();
    const Instancia i = instalacao.Catalogo().AdicionaInstancia(fonte);
    instalacao.Catalogo().AdicionaEmpresa(i, {"001", "Alfa", mBases[1]});
    instalacao.Fecha();

    const ServicoAberto aberto = AbreServicoA6("001");
    const Variante& base = aberto.base;
    const Variante ligacao = Chama(base, "AbreBaseDadosADO", "FONTE", aberto.nomeBd);
    Executa(ligacao, "CREATE TABLE pelo_servico (n int)");
    Chama(ligacao, "Close");
    EXPECT_EQ(Consulta("SELECT count(*) FROM pg_tables WHERE tablename = 'pelo_servico'", mBases[1]), "1");
    EXPECT_EQ(FalhaDe([&] { Chama(base, "AbreBaseDadosADO", "FONTE", mBases[1] + ";UID=outro"); }).numero,
              ErroPlataforma::NomeBaseDadosInvalido);
}

TEST_F(OdbcPostgres, CancelFromAnotherThreadInterruptsTheRunningText)
{
    const Variante ligacao = AbreOdbc(mBases[0]);
    bool falhou = false;
    const std::vector<Item> erros = CancelaDeOutroFio(ligacao, "SELECT pg_sleep(100000);", &falhou);
    EXPECT_TRUE(falhou);
    ASSERT_FALSE(erros.empty());
    EXPECT_TRUE(erros[0].descricao.contains("57014")) << erros[0].descricao.toStdString();  // query_canceled
    Executa(ligacao, "SELECT 1;");
    Chama(ligacao, "Close");
}

namespace {

const QString kNaoEnviado = QStringLiteral("The text was not sent: it holds characters beyond ASCII, and the ODBC "
                                           "driver manager would not pass them to the driver unchanged. Use the "
                                           "driver's Unicode version, or run in a UTF-8 locale for characters up to U+FFFF");

}  // namespace

// The SQLite driver takes only narrow texts, so the driver manager converts
// the wide text by the locale; where that would change a character, or cut
// the text at a NUL made of half an emoji (only a comment would then run, as
// a success), the text is not sent at all.
TEST_F(OdbcSqlite, ATextTheDriverManagerWouldChangeIsNotSent)
{
    ExecutaSqlite(mFicheiro, "CREATE TABLE u (v TEXT)", false);
    struct Caso {
        const char* localidade;
        QString texto;
        bool enviado;
        QString guardado;  // hex of what the table holds
    };
    const Caso casos[] = {
        {"C.UTF-8", u"INSERT INTO u VALUES ('é€')"_qs, true, "C3A9E282AC"},
        {"C.UTF-8", u"-- 😀\nINSERT INTO u VALUES ('x')"_qs, false, ""},
        {"C", u"INSERT INTO u VALUES ('é')"_qs, false, ""},
        {"C", u"INSERT INTO u VALUES ('plain')"_qs, true, "706C61696E"},
    };
    for (const Caso& c : casos) {
        const Localidade local(c.localidade);
        ASSERT_TRUE(local.Posta()) << c.localidade;
        ExecutaSqlite(mFicheiro, "DELETE FROM u", false);
        const Variante ligacao = AbreOdbc();
        const Falha f = FalhaDe([&] { Executa(ligacao, c.texto); });
        EXPECT_EQ(f.numero, c.enviado ? 0 : ErroPlataforma::ExecucaoFalhou) << c.texto.toStdString();
        const std::vector<Item> esperados = c.enviado ? std::vector<Item>{} : std::vector<Item>{{0, kNaoEnviado}};
        EXPECT_EQ(Erros(ligacao), esperados)
            << c.localidade << " " << c.texto.toStdString();
        EXPECT_EQ(ConsultaSqlite(mFicheiro, "SELECT group_concat(hex(v)) FROM u"), c.guardado) << c.texto.toStdString();
    }
}

// psqlODBC's Unicode driver takes the wide text itself: every character
// arrives, in any locale.
TEST_F(OdbcPostgres, AUnicodeDriverGetsEveryCharacterInAnyLocale)
{
    for (const char* nome : {"C", "C.UTF-8"}) {
        const Localidade local(nome);
        ASSERT_TRUE(local.Posta()) << nome;
        Administra("DELETE FROM t", mBases[0]);
        const Variante ligacao = AbreOdbc(mBases[0]);
        Executa(ligacao, u"-- 😀\nINSERT INTO t VALUES (length('é€😀') * 10 + octet_length('é€😀'))"_qs);
        EXPECT_EQ(Guardado(), "39") << nome;
    }
}

// The driver manager takes a connection string of up to 32767 UTF-16 units
// whole; a longer one it cuts, so that the DATABASE attribute at its end
// would be lost and the text would run in the data source's default
// database. Each case is read back where the text ran.
TEST_F(OdbcPostgres, AConnectionStringBeyondTheDriverManagersLimitIsRefusedNeverCut)
{
    const QString comeco = LigacaoOdbcPostgres() + ";ApplicationName=";
    const qsizetype resto = TextoLigacaoOdbc({comeco, mBases[1]}).size();
    struct Caso {
        qsizetype tamanho;
        bool liga;
    } casos[] = {{kMaximoTextoLigacaoOdbc, true}, {kMaximoTextoLigacaoOdbc + 1, false}, {65536 + 100, false}};
    for (const Caso& c : casos) {
        const QString ligacao = comeco + QString(c.tamanho - resto, u'a');
        ASSERT_EQ(TextoLigacaoOdbc({ligacao, mBases[1]}).size(), c.tamanho);
        Administra("DROP TABLE IF EXISTS onde", mBases[1]);
        if (!c.liga) {
            const Falha f = FalhaDe([&] { AbreLigacaoOdbc({ligacao, mBases[1]}); });
            EXPECT_EQ(f.numero, ErroPlataforma::LigacaoFalhou) << c.tamanho;
            EXPECT_TRUE(f.descricao.contains(QStringLiteral("is %1 UTF-16 units long, and the ODBC driver manager takes at "
                                                            "most 32767").arg(c.tamanho)))
                << f.descricao.toStdString();
            continue;
        }
        const Variante ligacao2(AbreLigacaoOdbc({ligacao, mBases[1]}));
        Executa(ligacao2, "CREATE TABLE onde AS SELECT current_database() AS base");
        EXPECT_EQ(Consulta("SELECT base FROM onde", mBases[1]), mBases[1]);
    }
}

// The SQLite driver opens DATABASE as a file name, against the working
// directory, and makes a missing file unless told NoCreat=1: whatever the
// instance's string or its data source says, no file is ever made.
TEST_F(OdbcSqlite, NoConnectionStringMakesAMissingFile)
{
    QFile ini(qEnvironmentVariable("ODBCINI"));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write(QStringLiteral("[tessaly_sqlite_cria]\nDriver=%1\nNoCreat=0\n").arg(kControladorSqlite).toUtf8());
    ini.close();
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(mPasta.path()));
    const auto volta = qScopeGuard([&] { QDir::setCurrent(antes); });
    for (const QString& ligacao : {QStringLiteral("Driver={%1}").arg(kControladorSqlite),
                                   QStringLiteral("Driver={%1};NoCreat=0").arg(kControladorSqlite),
                                   QStringLiteral("DSN=tessaly_sqlite_cria")}) {
        const Falha f = FalhaDe([&] { AbreLigacaoOdbc({ligacao, "NOVA"}); });
        EXPECT_EQ(f.numero, ErroPlataforma::LigacaoFalhou) << ligacao.toStdString();
        EXPECT_FALSE(QFileInfo::exists(mPasta.path() + "/NOVA")) << ligacao.toStdString();
        // A file there by the database's name is the company's database.
        const Variante existente(AbreLigacaoOdbc({ligacao, "EMP.db"}));
        ExecutaSqlite(mFicheiro, "DELETE FROM t", false);
        Executa(existente, "INSERT INTO t VALUES (4)");
        EXPECT_EQ(Guardado(), "4") << ligacao.toStdString();
    }
}

// A COPY whose data comes from or goes to the client never returns through
// psqlODBC: the text is refused unsent, the company's failure, and any
// other text, with the same words in comments or quotes, runs.
TEST_F(OdbcPostgres, ACopyFromOrToTheClientIsRefusedUnsent)
{
    const Variante ligacao = AbreOdbc(mBases[0]);
    const auto naoEnviado = [](int linha) {
        return Item{0, QStringLiteral("The text was not sent: its COPY statement on line %1 takes its data from the "
                                      "client (FROM STDIN) or gives it to the client (TO STDOUT), which ODBC cannot "
                                      "carry and psqlODBC never returns from; copy to or from a file on the server "
                                      "instead")
                           .arg(linha)};
    };
    const Desfecho casos[] = {
        {"COPY (SELECT 1) TO STDOUT;", false, {naoEnviado(1)}, ""},
        {"INSERT INTO t VALUES (1);\n  copy t from stdin", false, {naoEnviado(2)}, ""},
        {"INSERT INTO t VALUES (2); -- COPY t TO STDOUT\nSELECT 'COPY t FROM STDIN'", true, {}, "2"},
    };
    for (const Desfecho& c : casos) {
        Administra("DELETE FROM t", mBases[0]);
        Confirma(ligacao, c, [&] { return Guardado(); });
    }
}

// The server ends the connection while the text runs (terminated from a
// second connection): nothing is left open, and the item says so.
TEST_F(OdbcPostgres, AConnectionTheServerEndsMidTextIsToldAsLost)
{
    const Variante ligacao = AbreOdbc(mBases[0]);
    std::atomic<bool> terminou{false};
    Falha f;
    std::thread fio([&] {
        f = FalhaDe([&] { Executa(ligacao, "INSERT INTO t VALUES (1);\nSELECT pg_sleep(100000);\nINSERT INTO t VALUES (2)"); });
        terminou = true;
    });
    while (!terminou) {
        Administra("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" + mBases[0] +
                   "' AND query LIKE '%pg_sleep%'");
        std::this_thread::yield();
    }
    fio.join();
    EXPECT_EQ(f.numero, ErroPlataforma::ExecucaoFalhou);
    const std::vector<Item> erros = Erros(ligacao);
    ASSERT_FALSE(erros.empty());
    EXPECT_EQ(erros.back(), (Item{0, "The connection to the server was lost before the text ended; the server rolls "
                                     "back whatever the text had not committed"}));
    for (const Item& e : erros) EXPECT_FALSE(e.descricao.contains("rolling it back failed")) << e.descricao.toStdString();
    EXPECT_EQ(Guardado(), "");
}

// psqlODBC reads a data source's user name as `Username` and ignores its
// `UID`: the login would be the system user's name. Who logged in is read
// from the server's list of its connections.
TEST_F(OdbcPostgres, ADataSourceLogsInAsItsUsernameNotItsUid)
{
    const QString papel = QStringLiteral("papel_dsn_%1").arg(QCoreApplication::applicationPid());
    Administra("DROP ROLE IF EXISTS " + papel + "; CREATE ROLE " + papel + " LOGIN");
    const auto apaga = qScopeGuard([&] { Administra("DROP ROLE IF EXISTS " + papel); });
    QFile ini(qEnvironmentVariable("ODBCINI"));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    for (const char* chave : {"Username", "UID"})
        ini.write(QStringLiteral("[tessaly_pg_%1]\nDriver=%2\nServername=%3\nPort=%4\n%1=%5\n\n")
                      .arg(QLatin1String(chave), kControladorPostgres, mServidor, QString::number(mPorta), papel)
                      .toUtf8());
    ini.close();
    const QString quem = "SELECT string_agg(DISTINCT usename, ',') FROM pg_stat_activity WHERE datname = '" + mBases[0] + "'";
    {
        const Variante ligacao(AbreLigacaoOdbc({"DSN=tessaly_pg_Username", mBases[0]}));
        EXPECT_EQ(Consulta(quem, mBases[1]), papel);
    }
    std::string dito;
    try {
        const Variante ligacao(AbreLigacaoOdbc({"DSN=tessaly_pg_UID", mBases[0]}));
        dito = Consulta(quem, mBases[1]).toStdString();
    } catch (...) {
        dito = "no login";
    }
    EXPECT_NE(dito, papel.toStdString());
}
