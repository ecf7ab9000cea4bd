// ExecuteRows: the rows of a text's results handed to a receiver, on every
// engine (SQLite directly and through its ODBC driver, PostgreSQL directly
// and through psqlODBC). That the outcome of a text is the same as with
// Execute is shown by the outcome tables run again through ExecuteRows
// (CMakeLists: the tests prefixed "ExecuteRows.").
#include "Falha.h"
#include "LigacaoTeste.h"
#include "platform/base/ErrosPlataforma.h"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace orv;

namespace {

struct Caso {
    const char* texto;
    bool sucesso;
    std::vector<ResultadoRecebido> resultados;  // every result the receiver was given, in order
    QString guardado;                          // the table t after it
    bool variasInstrucoes = true;              // a text of several statements (the SQLite driver refuses one)
};

const Caso kCasos[] = {
    // Values as text: NULL apart from the empty text, commas, quotes, line
    // breaks and non-ASCII unchanged, from the text and made by the engine.
    {"SELECT 1 AS a, 'x,\"y\"' || chr(10) || 'z' AS b, NULL AS c, 'Ção € ' || chr(8364) AS d, '' AS e",
     true,
     {{{"a", "b", "c", "d", "e"}, {{"1", "x,\"y\"\nz", "NULL", "Ção € €", ""}}}},
     "",
     false},
    // A query with no rows is a result all the same: its columns alone.
    {"SELECT n FROM t WHERE n < 0", true, {{{"n"}, {}}}, "", false},
    // A statement without columns gives nothing.
    {"INSERT INTO t VALUES (5)", true, {}, "5", false},
    // Each result with columns comes whole, in turn; statements without
    // columns after the last one do not replace it.
    {"INSERT INTO t VALUES (1), (2);\nSELECT n FROM t ORDER BY n;\nUPDATE t SET n = n + 10",
     true,
     {{{"n"}, {{"1"}, {"2"}}}},
     "11,12"},
    {"SELECT 1 AS a; SELECT 2 AS b, 3 AS c", true, {{{"a"}, {{"1"}}}, {{"b", "c"}, {{"2", "3"}}}}, ""},
    // A failure after rows: the text fails as with Execute, whatever came.
    {"SELECT 1 AS a; SELECT * FROM nao_existe", false, {{{"a"}, {{"1"}}}}, ""},
};

// Runs every case of kCasos on a fresh table t, opened by `abre`, emptied by `limpa`.
void ConfirmaCasos(const std::function<Variante()>& abre, const std::function<void()>& limpa,
                   const std::function<QString()>& guardado, bool variasInstrucoes, bool chr)
{
    for (const Caso& c : kCasos) {
        if (c.variasInstrucoes && !variasInstrucoes) continue;
        limpa();
        QString texto = QString::fromUtf8(c.texto);
        if (!chr) texto.replace("chr(", "char(");
        const Variante ligacao = abre();
        const auto receptor = std::make_shared<ReceptorTeste>();
        const Falha f = FalhaDe([&] { Chama(ligacao, "ExecuteRows", texto, Variante(receptor)); });
        EXPECT_EQ(f.numero, c.sucesso ? 0 : ErroPlataforma::ExecucaoFalhou) << c.texto << " " << f.descricao.toStdString();
        if (c.sucesso) {
            EXPECT_TRUE(Erros(ligacao).empty()) << c.texto;
            EXPECT_EQ(receptor->resultados, c.resultados) << c.texto;
        }
        EXPECT_EQ(guardado(), c.guardado) << c.texto;
        Chama(ligacao, "Close");
    }
}

// A receiver that takes no more rows after the first, by answering False or
// by raising: the rest of the text still runs, and its error is nobody's.
void ConfirmaReceptorQueDesiste(const Variante& ligacao, const std::function<QString()>& guardado,
                                const QString& texto, const QString& esperado)
{
    for (const bool levanta : {false, true}) {
        const auto receptor = std::make_shared<ReceptorTeste>(1, levanta);
        LimpaErroActual();
        EXPECT_NO_THROW(Chama(ligacao, "ExecuteRows", texto, Variante(receptor))) << levanta;
        EXPECT_EQ(receptor->linhas, 1) << levanta;
        EXPECT_EQ(ErroActual().Numero, 0) << levanta;
        EXPECT_TRUE(Erros(ligacao).empty()) << levanta;
        EXPECT_EQ(guardado(), esperado) << levanta;
        Chama(ligacao, "Execute", QString("DELETE FROM t"));
    }
}

}  // namespace

TEST_F(Sqlite, ExecuteRowsHandsOverEveryResultWithColumns)
{
    const auto guardado = [&] { return ConsultaSqlite(mFicheiro, "SELECT group_concat(n) FROM (SELECT n FROM t ORDER BY n)"); };
    ConfirmaCasos([&] { return Abre(); }, [&] { Executa(Abre(), "DELETE FROM t"); }, guardado, true, false);
    // A blob as its bytes, an empty one apart from NULL.
    const auto receptor = std::make_shared<ReceptorTeste>();
    Chama(Abre(), "ExecuteRows", QString("SELECT x'00ff10' AS b, x'' AS e, 2.5 AS r"), Variante(receptor));
    EXPECT_EQ(receptor->resultados, (std::vector<ResultadoRecebido>{{{"b", "e", "r"}, {{"bytes:00ff10", "bytes:", "2.5"}}}}));
}

TEST_F(Sqlite, ExecuteRowsGoesOnWhenTheReceiverStopsTakingRows)
{
    ConfirmaReceptorQueDesiste(
        Abre(), [&] { return ConsultaSqlite(mFicheiro, "SELECT group_concat(n) FROM (SELECT n FROM t ORDER BY n)"); },
        "INSERT INTO t VALUES (1), (2), (3); SELECT n FROM t; INSERT INTO t VALUES (4); SELECT n FROM t", "1,2,3,4");
}

TEST_F(Sqlite, ExecuteRowsChecksItsArguments)
{
    const Variante ligacao = Abre();
    struct Caso {
        std::function<void()> chamada;
        int32_t numero;
    } casos[] = {
        {[&] { Chama(ligacao, "ExecuteRows", QString("SELECT 1")); }, CodigoErro::NumeroArgumentos},
        {[&] { Chama(ligacao, "ExecuteRows", QString("SELECT 1"), Variante(RefObjecto())); }, CodigoErro::ObjectoNaoDefinido},
        {[&] { Chama(ligacao, "ExecuteRows", QString("SELECT 1"), QString("receiver")); }, CodigoErro::TiposIncompativeis},
        {[&] { Chama(ligacao, "ExecuteRows", int32_t{1}, Variante(std::make_shared<ReceptorTeste>())); },
         CodigoErro::TiposIncompativeis},
    };
    for (const Caso& c : casos) EXPECT_EQ(FalhaDe(c.chamada).numero, c.numero);
    // A receiver without the members is a receiver that takes nothing.
    const auto mudo = std::make_shared<ColecaoValores>("Mute");
    Chama(ligacao, "ExecuteRows", QString("INSERT INTO t VALUES (1); SELECT n FROM t"), Variante(mudo));
    EXPECT_EQ(ConsultaSqlite(mFicheiro, "SELECT group_concat(n) FROM t"), "1");
}

TEST_F(Postgres, ExecuteRowsHandsOverEveryResultWithColumns)
{
    Administra("CREATE TABLE t (n int PRIMARY KEY)", mBases[0]);
    const auto guardado = [&] { return Consulta("SELECT string_agg(n::text, ',' ORDER BY n) FROM t", mBases[0]); };
    ConfirmaCasos([&] { return Abre(mBases[0]); }, [&] { Administra("DELETE FROM t", mBases[0]); }, guardado, true, true);
    // Rows come one at a time in each statement, also in the later ones.
    const auto receptor = std::make_shared<ReceptorTeste>();
    Chama(Abre(mBases[0]), "ExecuteRows",
          QString("SELECT 1 AS um; SELECT g AS n, NULL::text AS nada FROM generate_series(1, 3) g; COPY (SELECT 1) TO STDOUT"),
          Variante(receptor));
    EXPECT_EQ(receptor->resultados, (std::vector<ResultadoRecebido>{
                                        {{"um"}, {{"1"}}}, {{"n", "nada"}, {{"1", "NULL"}, {"2", "NULL"}, {"3", "NULL"}}}}));
}

TEST_F(Postgres, ExecuteRowsGoesOnWhenTheReceiverStopsTakingRows)
{
    Administra("CREATE TABLE t (n int PRIMARY KEY)", mBases[0]);
    ConfirmaReceptorQueDesiste(
        Abre(mBases[0]), [&] { return Consulta("SELECT string_agg(n::text, ',' ORDER BY n) FROM t", mBases[0]); },
        "INSERT INTO t VALUES (1), (2), (3); SELECT n FROM t; INSERT INTO t VALUES (4); SELECT n FROM t", "1,2,3,4");
}

TEST_F(OdbcPostgres, ExecuteRowsHandsOverEveryResultWithColumns)
{
    ConfirmaCasos([&] { return AbreOdbc(mBases[0]); }, [&] { Administra("DELETE FROM t", mBases[0]); },
                  [&] { return Guardado(); }, true, true);
    // A value longer than one piece of SQLGetData comes whole.
    const auto receptor = std::make_shared<ReceptorTeste>();
    Chama(AbreOdbc(mBases[0]), "ExecuteRows", QString("SELECT repeat('ç', 5000) AS longo"), Variante(receptor));
    ASSERT_EQ(receptor->resultados.size(), 1u);
    EXPECT_EQ(receptor->resultados[0].linhas, (std::vector<QStringList>{{QString(5000, QChar(u'ç'))}}));    // A receiver that is not told of the columns psqlODBC alters (it has no
    // Altered) takes their rows all the same.
    const auto semAlteradas = std::make_shared<ReceptorTeste>();
    Chama(AbreOdbc(mBases[0]), "ExecuteRows", QString("SELECT true AS b, '\\x00'::bytea AS x"), Variante(semAlteradas));
    EXPECT_EQ(semAlteradas->resultados, (std::vector<ResultadoRecebido>{{{"b", "x"}, {{"1", "bytes:00"}}}}));
}

TEST_F(OdbcPostgres, ExecuteRowsGoesOnWhenTheReceiverStopsTakingRows)
{
    ConfirmaReceptorQueDesiste(
        AbreOdbc(mBases[0]), [&] { return Guardado(); },
        "INSERT INTO t VALUES (1), (2), (3); SELECT n FROM t; INSERT INTO t VALUES (4); SELECT n FROM t", "1,2,3,4");
}

TEST_F(OdbcSqlite, ExecuteRowsHandsOverEveryResultWithColumns)
{
    // The driver takes narrow texts: in UTF-8 they reach SQLite as it keeps them.
    const Localidade utf8("C.UTF-8");
    ASSERT_TRUE(utf8.Posta());
    ConfirmaCasos([&] { return AbreOdbc(); }, [&] { Executa(AbreOdbc(), "DELETE FROM t"); }, [&] { return Guardado(); },
                  false, false);
}
