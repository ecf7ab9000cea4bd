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
#include "platform/components/ComponentesVersoes.h"
#include "platform/connection/LigacaoOdbc.h"

#include <QFileInfo>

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
        {"DSN=orvanta", "EMP001", "DSN=orvanta;DATABASE=EMP001"},
        {"Driver={X};Server=s;  ", "EMP_1", "Driver={X};Server=s;DATABASE=EMP_1"},
        {"DSN=a", "/srv/a b/EMP.db", "DSN=a;DATABASE=/srv/a b/EMP.db"},
        // What could end the value or start another attribute goes in braces.
        {"DSN=a", "x;UID=outro", "DSN=a;DATABASE={x;UID=outro}"},
        {"DSN=a", "x};PWD={y", "DSN=a;DATABASE={x}};PWD={y}"},
        {"DSN=a", "{x}", "DSN=a;DATABASE={{x}}}"},
        {"DSN=a", " x", "DSN=a;DATABASE={ x}"},
        {"DSN=a", "", "DSN=a;DATABASE={}"},
    };
    for (const Caso& c : casos) EXPECT_EQ(TextoLigacaoOdbc({c.ligacao, c.base}), c.texto) << c.base;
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
