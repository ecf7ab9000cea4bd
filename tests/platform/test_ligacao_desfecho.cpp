// A text's outcome at the edges, on SQLite files and on a PostgreSQL server:
// a NUL in the text, a transaction the text leaves open, COPY, a database
// locked by another program, the line of a failure, notices told apart from
// the error, a large result, a connection lost mid-text. Each case reads the
// database back: a success must mean the work is there, a failure must say
// what was kept.
#include "Falha.h"
#include "LigacaoTeste.h"
#include "SqliteTeste.h"
#include "platform/base/ErrosPlataforma.h"
#include "platform/connection/LigacaoPostgres.h"
#include "platform/connection/LigacaoSqlite.h"

#include <QFile>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace orv;

namespace {

const QString kNul = QStringLiteral("The text holds a NUL character (U+0000) on line %1; nothing of it was sent to the database");
const Item kTransaccaoDeixada{
    0, QStringLiteral("The text left a transaction open; it was rolled back, and nothing done in that transaction was kept")};
const Item kTransaccaoDesfeita{0, QStringLiteral("The failure ended the text's own transaction: the database rolled it "
                                                 "back, and nothing done in that transaction was kept")};

QString ComNul(const char* antes, const char* depois)
{
    return QString::fromUtf8(antes) + QChar(u'\0') + QString::fromUtf8(depois);
}

}  // namespace

// ---- SQLite ---------------------------------------------------------------

TEST_F(Sqlite, TextOutcomesAreToldAsTheDatabaseKeptThem)
{
    const Variante ligacao = Abre();
    const Desfecho casos[] = {
        // Whatever follows a NUL would be cut off: the text is refused whole.
        {ComNul("INSERT INTO t VALUES (1);\n", "INSERT INTO t VALUES (2)"), false, {{0, kNul.arg(2)}}, ""},
        {ComNul("INSERT INTO t VALUES (1);\r\n\r\nINSERT INTO t VALUES (2); -- x", ""), false, {{0, kNul.arg(3)}}, ""},
        {ComNul("", "INSERT INTO t VALUES (1)"), false, {{0, kNul.arg(1)}}, ""},
        // A transaction left open is rolled back, never committed at closing.
        {"INSERT INTO t VALUES (1); BEGIN; INSERT INTO t VALUES (2)", false, {kTransaccaoDeixada}, "1"},
        {"SAVEPOINT s; INSERT INTO t VALUES (3)", false, {kTransaccaoDeixada}, ""},
        // A failure inside the text's own transaction stops the text there:
        // its COMMIT never runs.
        {"INSERT INTO t VALUES (1);\nBEGIN;\nINSERT INTO t VALUES (2);\nINSERT INTO t VALUES (1);\nCOMMIT",
         false,
         {{SQLITE_CONSTRAINT_PRIMARYKEY, "UNIQUE constraint failed: t.n (line 4)"}, kTransaccaoDeixada},
         "1"},
        // A failure that rolls the transaction back itself.
        {"BEGIN; INSERT INTO t VALUES (5); INSERT OR ROLLBACK INTO t VALUES (5); INSERT INTO t VALUES (6)",
         false,
         {{SQLITE_CONSTRAINT_PRIMARYKEY, "UNIQUE constraint failed: t.n (line 1)"}, kTransaccaoDesfeita},
         ""},
        // Statements before the failing one stay done outside a transaction.
        {"INSERT INTO t VALUES (7);\nINSERT INTO nenhuma VALUES (8);\nINSERT INTO t VALUES (9)",
         false,
         {{SQLITE_ERROR, "no such table: nenhuma (line 2)"}},
         "7"},
        {"BEGIN; INSERT INTO t VALUES (4); COMMIT; SELECT * FROM t", true, {}, "4"},
        // Comments and blanks after the last statement are no statement.
        {"INSERT INTO t VALUES (1); -- done\n/* the end */\n  ", true, {}, "1"},
    };
    for (const Desfecho& c : casos) {
        ExecutaSqlite(mFicheiro, "DELETE FROM t", false);
        Confirma(ligacao, c, [&] { return ConsultaSqlite(mFicheiro, "SELECT group_concat(n) FROM (SELECT n FROM t ORDER BY n)"); });
    }
    // Whatever the texts left, the connection is back in autocommit.
    Executa(ligacao, "INSERT INTO t VALUES (10)");
    EXPECT_EQ(ConsultaSqlite(mFicheiro, "SELECT max(n) FROM t"), "10");
}

TEST_F(Sqlite, FailureSaysOnWhichLineOfTheTextItHappened)
{
    const Variante ligacao = Abre();
    struct Caso {
        const char* texto;
        Item item;
    } casos[] = {
        // The token the engine names.
        {"SELECT 1;\n\n  SELEC 1", {SQLITE_ERROR, "near \"SELEC\": syntax error (line 3)"}},
        {"SELECT\n  1,\n  nenhuma\nFROM t", {SQLITE_ERROR, "no such column: nenhuma (line 3)"}},
        // Lines end in LF, CR LF or a lone CR; characters before count as one.
        {"SELECT 'çé';\r-- c\r\n/* a\nb */ SELECT nenhuma FROM t", {SQLITE_ERROR, "no such column: nenhuma (line 4)"}},
        // No token named: the line where the failing statement begins, past
        // the comments before it.
        {"-- first\nINSERT INTO t\nVALUES (1);\n-- again\n\n  INSERT INTO t\n VALUES (1)",
         {SQLITE_CONSTRAINT_PRIMARYKEY, "UNIQUE constraint failed: t.n (line 6)"}},
        {"SELECT 1;\r\n/* x */ UPDATE nenhuma SET x = 1", {SQLITE_ERROR, "no such table: nenhuma (line 2)"}},
        {"SELECT 1;\nSELECT (", {SQLITE_ERROR, "incomplete input (line 2)"}},
    };
    for (const Caso& c : casos) {
        ExecutaSqlite(mFicheiro, "DELETE FROM t", false);
        EXPECT_THROW(Executa(ligacao, c.texto), Erro) << c.texto;
        EXPECT_EQ(Erros(ligacao), std::vector<Item>{c.item}) << c.texto;
    }
}

TEST_F(Sqlite, DatabaseLockedByAnotherProgramOpensAndFailsOnlyWhatNeedsTheLock)
{
    struct Caso {
        const char* bloqueio;
        int linha;  // of the text's first statement that needs the lock
    } casos[] = {
        {"BEGIN IMMEDIATE; INSERT INTO t VALUES (9)", 2},  // a writer: reading goes on, writing waits
        {"BEGIN EXCLUSIVE; INSERT INTO t VALUES (9)", 1},  // nobody else reads either
    };
    const QString texto = "SELECT count(*) FROM t;\nINSERT INTO t VALUES (1)";
    for (const Caso& c : casos) {
        sqlite3* outro = nullptr;
        ASSERT_EQ(sqlite3_open(mFicheiro.toUtf8().constData(), &outro), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(outro, c.bloqueio, nullptr, nullptr, nullptr), SQLITE_OK);
        Variante ligacao;
        ASSERT_NO_THROW(ligacao = Abre(std::chrono::milliseconds(100))) << c.bloqueio;
        const Falha f = FalhaDe([&] { Executa(ligacao, texto); });
        EXPECT_EQ(f.numero, ErroPlataforma::ExecucaoFalhou) << c.bloqueio;
        const std::vector<Item> esperados{
            {SQLITE_BUSY, QStringLiteral("database is locked (another connection holds a lock on %1; "
                                         "waited at most 100 ms) (line %2)")
                              .arg(mFicheiro)
                              .arg(c.linha)}};
        EXPECT_EQ(Erros(ligacao), esperados) << c.bloqueio;
        ASSERT_EQ(sqlite3_exec(outro, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(outro);
        EXPECT_NO_THROW(Executa(ligacao, texto)) << "the lock gone, the text runs";
        EXPECT_EQ(ConsultaSqlite(mFicheiro, "SELECT group_concat(n) FROM t"), "1");
        ExecutaSqlite(mFicheiro, "DELETE FROM t", false);
    }
}

TEST_F(Sqlite, OnlyAFileWithoutSqlitesHeaderIsRefusedAtOpening)
{
    struct Caso {
        QByteArray conteudo;
        bool abre;
    } casos[] = {
        {QByteArray(), true},  // SQLite takes an empty file for an empty database
        {QByteArray("SQLite format 3"), false},
        {QByteArray("SQLite format 2\0", 16) + QByteArray(4080, '\0'), false},
        {QByteArray(4096, 'z'), false},
    };
    for (const Caso& c : casos) {
        QFile f(mFicheiro);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.conteudo);
        f.close();
        const Falha falha = FalhaDe([&] { AbreLigacaoSqlite(mFicheiro); });
        EXPECT_EQ(falha.numero, c.abre ? 0 : ErroPlataforma::LigacaoFalhou) << c.conteudo.left(16).toStdString();
        if (!c.abre) {
            EXPECT_TRUE(falha.descricao.contains("not a database")) << falha.descricao.toStdString();
        }
    }
}

// ---- PostgreSQL -----------------------------------------------------------

namespace {

class PostgresDesfecho : public Postgres {
protected:
    void SetUp() override
    {
        Postgres::SetUp();
        if (IsSkipped()) return;
        Administra("CREATE TABLE t (n int)", mBases[0]);
    }
    QString Guardado() { return Consulta("SELECT string_agg(n::text, ',' ORDER BY n) FROM t", mBases[0]); }
    void Esvazia() { Administra("DELETE FROM t", mBases[0]); }
};

}  // namespace

TEST_F(PostgresDesfecho, TextOutcomesAreToldAsTheServerKeptThem)
{
    const Variante ligacao = Abre(mBases[0]);
    const int32_t copiaFalhou = NumeroSqlState("57014"), naoExiste = NumeroSqlState("42P01");
    const QString semDados = "SQLSTATE 57014: COPY from stdin failed: the text brings no data for COPY FROM STDIN";
    const QString tabelaNx = "SQLSTATE 42P01: relation \"nx\" does not exist (line %1)";
    const Desfecho casos[] = {
        {ComNul("INSERT INTO t VALUES (1);\n", "INSERT INTO t VALUES (2)"), false, {{0, kNul.arg(2)}}, ""},
        // A COPY's output is read to its end and dropped; what follows runs.
        {"COPY (SELECT generate_series(1, 5000)) TO STDOUT;\nINSERT INTO t VALUES (1)", true, {}, "1"},
        {"COPY t TO STDOUT; COPY (SELECT 1) TO STDOUT (FORMAT binary); INSERT INTO t VALUES (2)", true, {}, "2"},
        // COPY FROM STDIN gets no data from a text: it fails, and with it the
        // text's one implicit transaction.
        {"INSERT INTO t VALUES (1);\nCOPY t FROM STDIN;\nINSERT INTO t VALUES (2)", false, {{copiaFalhou, semDados}}, ""},
        {"BEGIN; INSERT INTO t VALUES (1); COPY t FROM STDIN; COMMIT",
         false,
         {{copiaFalhou, semDados}, kTransaccaoDeixada},
         ""},
        // A transaction left open is rolled back, never committed at closing;
        // BEGIN takes in the statements before it.
        {"INSERT INTO t VALUES (1); BEGIN; INSERT INTO t VALUES (2)", false, {kTransaccaoDeixada}, ""},
        {"BEGIN;\nINSERT INTO t VALUES (1);\nSELECT * FROM nx;\nCOMMIT",
         false,
         {{naoExiste, tabelaNx.arg(3)}, kTransaccaoDeixada},
         ""},
        {"BEGIN; DO $$ BEGIN RAISE NOTICE 'inside'; END $$",
         false,
         {{0, "NOTICE: SQLSTATE 00000: inside"}, kTransaccaoDeixada},
         ""},
        // What a COMMIT in the middle of the text committed stays.
        {"INSERT INTO t VALUES (1); COMMIT; INSERT INTO t VALUES (2);\nSELECT * FROM nx",
         false,
         {{NumeroSqlState("25P01"), "WARNING: SQLSTATE 25P01: there is no transaction in progress"}, {naoExiste, tabelaNx.arg(2)}},
         "1"},
        {"INSERT INTO t VALUES (1); BEGIN; INSERT INTO t VALUES (2); COMMIT; INSERT INTO t VALUES (3);\nSELECT * FROM nx",
         false,
         {{naoExiste, tabelaNx.arg(2)}},
         "1,2"},
        {"BEGIN; INSERT INTO t VALUES (5); COMMIT", true, {}, "5"},
        // A result far larger than one row passes through and is dropped.
        {"SELECT i, repeat('x', 1000) FROM generate_series(1, 20000) AS i;\nINSERT INTO t VALUES (6)", true, {}, "6"},
    };
    for (const Desfecho& c : casos) {
        Esvazia();
        Confirma(ligacao, c, [&] { return Guardado(); });
    }
}

TEST_F(PostgresDesfecho, FailureSaysOnWhichLineOfTheTextItHappened)
{
    const Variante ligacao = Abre(mBases[0]);
    struct Caso {
        const char* texto;
        Item item;
    } casos[] = {
        {"SELECT 1;\n\nSELECT * FROM nx", {NumeroSqlState("42P01"), "SQLSTATE 42P01: relation \"nx\" does not exist (line 3)"}},
        // The server counts characters, not bytes; lines end in LF, CR LF or a lone CR.
        {"SELECT 'ééé', '😀';\r\nSELECT 2;\rSELEC 1",
         {NumeroSqlState("42601"), "SQLSTATE 42601: syntax error at or near \"SELEC\" (line 3)"}},
        // The detail and the hint are the description's; the line is a field of its own.
        {"SELECT 1;\nSELECT nenhuma(1)",
         {NumeroSqlState("42883"), "SQLSTATE 42883: function nenhuma(integer) does not exist; HINT: No function "
                                   "matches the given name and argument types. You might need to add explicit type casts. (line 2)"}},
        // Inside a DO block: the failing statement of the block, found in the text.
        {"SELECT 1;\nDO $$\nBEGIN\n  INSERT INTO nx VALUES (1);\nEND $$",
         {NumeroSqlState("42P01"), "SQLSTATE 42P01: relation \"nx\" does not exist (line 4)"}},
        // No position from the server: no line.
        {"SELECT 1;\nSELECT 1 / 0", {NumeroSqlState("22012"), "SQLSTATE 22012: division by zero"}},
    };
    for (const Caso& c : casos) {
        EXPECT_THROW(Executa(ligacao, c.texto), Erro) << c.texto;
        EXPECT_EQ(Erros(ligacao), std::vector<Item>{c.item}) << c.texto;
    }
}

TEST_F(PostgresDesfecho, NoticesAndWarningsSayTheirSeverity)
{
    const Variante ligacao = Abre(mBases[0]);
    EXPECT_THROW(Executa(ligacao, "DO $$ BEGIN RAISE NOTICE 'n'; RAISE INFO 'i'; RAISE WARNING 'w'; END $$;\n"
                                  "SELECT * FROM nx"),
                 Erro);
    const std::vector<Item> esperados{
        {NumeroSqlState("00000"), "NOTICE: SQLSTATE 00000: n"},
        {NumeroSqlState("00000"), "INFO: SQLSTATE 00000: i"},
        {NumeroSqlState("01000"), "WARNING: SQLSTATE 01000: w"},
        {NumeroSqlState("42P01"), "SQLSTATE 42P01: relation \"nx\" does not exist (line 2)"},
    };
    EXPECT_EQ(Erros(ligacao), esperados);
    // After a success the notices are still there to read.
    Executa(ligacao, "DO $$ BEGIN RAISE WARNING 'w'; END $$");
    EXPECT_EQ(Erros(ligacao), (std::vector<Item>{{NumeroSqlState("01000"), "WARNING: SQLSTATE 01000: w"}}));
}

TEST_F(PostgresDesfecho, ConnectionLostMidTextIsAFailureThatKeepsNothing)
{
    const Variante ligacao = Abre(mBases[0]);
    const Falha f = FalhaDe([&] {
        Executa(ligacao, "INSERT INTO t VALUES (1);\nSELECT pg_terminate_backend(pg_backend_pid());\nINSERT INTO t VALUES (2)");
    });
    EXPECT_EQ(f.numero, ErroPlataforma::ExecucaoFalhou);
    const std::vector<Item> erros = Erros(ligacao);
    ASSERT_GE(erros.size(), 2u);
    EXPECT_EQ(erros.front().nativo, NumeroSqlState("57P01"));
    EXPECT_TRUE(erros.front().descricao.startsWith("FATAL: SQLSTATE 57P01: ")) << erros.front().descricao.toStdString();
    EXPECT_EQ(erros.back(), (Item{0, "The connection to the server was lost before the text ended; the server rolls "
                                     "back whatever the text had not committed"}));
    for (const Item& e : erros) EXPECT_FALSE(e.descricao.contains('\n')) << e.descricao.toStdString();
    EXPECT_EQ(Guardado(), "");
    // The next text fails at once, and says why.
    const Falha depois = FalhaDe([&] { Executa(ligacao, "INSERT INTO t VALUES (3)"); });
    EXPECT_EQ(depois.numero, ErroPlataforma::ExecucaoFalhou);
    EXPECT_FALSE(Erros(ligacao).empty());
    EXPECT_EQ(Guardado(), "");
}
