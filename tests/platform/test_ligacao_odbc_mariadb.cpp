// Company databases on the MariaDB test server through MariaDB Connector/ODBC,
// registered in the tests' own odbcinst.ini. Each case reads the database
// back with the engine's own client: a success must mean the work is there,
// a failure must say what was kept.
#include "Falha.h"
#include "LigacaoTeste.h"
#include "MariaDbTeste.h"
#include "OdbcTeste.h"
#include "platform/base/ErrosPlataforma.h"
#include "platform/connection/LigacaoOdbc.h"

#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

using namespace orv;

namespace {

const Item kTransaccaoDeixada{
    0, QStringLiteral("The text left a transaction open; it was rolled back, and nothing done in that transaction was kept")};

// The driver's option that lets one text hold several statements.
const QString kVariasInstrucoes = QStringLiteral(";OPTION=67108864");

// One text, what its Execute must answer, and what the table holds after;
// the driver's messages lead with its own and the server's versions, so an
// item is its native number and how its description ends.
struct DesfechoMariaDb {
    QString texto;
    bool sucesso;
    std::vector<Item> itens;
    QString guardado;
};

// A database of its own on the test server, with an empty table t, dropped at the end.
class OdbcMariaDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QString falta = FaltaMariaDbOdbc(); !falta.isEmpty()) GTEST_SKIP() << falta.toStdString();
        mServidor = *ServidorMariaDbDoAmbiente();
        mBase = QStringLiteral("tessaly_%1").arg(QRandomGenerator::global()->generate64(), 0, 36);
        mServidor.Administra("CREATE DATABASE " + mBase + "; CREATE TABLE " + mBase +
                             ".t (n int PRIMARY KEY) ENGINE=InnoDB");
    }
    void TearDown() override
    {
        if (!mBase.isEmpty()) mServidor.Administra("DROP DATABASE IF EXISTS " + mBase);
    }
    Variante AbreOdbc(const QString& mais = kVariasInstrucoes)
    {
        return Variante(AbreLigacaoOdbc({LigacaoOdbcMariaDb() + mais, mBase}));
    }
    // What the table holds, read by the engine's own client.
    QString Guardado()
    {
        const QStringList linhas = mServidor.Consulta("SELECT GROUP_CONCAT(n ORDER BY n) FROM t", mBase);
        return linhas.value(0) == "NULL" ? QString() : linhas.value(0);
    }
    void Confirma(const Variante& ligacao, const DesfechoMariaDb& c)
    {
        SCOPED_TRACE(c.texto.toStdString());
        mServidor.Administra("DELETE FROM t", mBase);
        const Falha f = FalhaDe([&] { Executa(ligacao, c.texto); });
        EXPECT_EQ(f.numero, c.sucesso ? 0 : ErroPlataforma::ExecucaoFalhou);
        const std::vector<Item> erros = Erros(ligacao);
        ASSERT_EQ(erros.size(), c.itens.size()) << ::testing::PrintToString(erros);
        for (size_t i = 0; i < erros.size(); ++i) {
            EXPECT_EQ(erros[i].nativo, c.itens[i].nativo) << erros[i];
            EXPECT_TRUE(erros[i].descricao.endsWith(c.itens[i].descricao)) << erros[i];
        }
        EXPECT_EQ(Guardado(), c.guardado);
    }

    ServidorMariaDbTeste mServidor;
    QString mBase;
};

}  // namespace

TEST_F(OdbcMariaDb, TextOutcomesAreToldAsTheServerKeptThem)
{
    const Variante ligacao = AbreOdbc();
    const DesfechoMariaDb casos[] = {
        {"INSERT INTO t VALUES (1);\nINSERT INTO t VALUES (2);\nSELECT * FROM t", true, {}, "1,2"},
        {"INSERT INTO nada VALUES (1)", false, {{1146, "Table '" + mBase + ".nada' doesn't exist"}}, ""},
        // Each statement commits by itself: what ran before the failure is
        // kept, and the rest does not run.
        {"INSERT INTO t VALUES (3);\nSELECT * FROM nada;\nINSERT INTO t VALUES (4)",
         false,
         {{1146, "Table '" + mBase + ".nada' doesn't exist"}},
         "3"},
        // A statement after the first that fails while it runs has native
        // number 0 from the driver, whatever the server's number.
        {"INSERT INTO t VALUES (3);\nINSERT INTO t VALUES (3);\nINSERT INTO t VALUES (4)",
         false,
         {{0, "Duplicate entry '3' for key 'PRIMARY'"}},
         "3"},
        {"START TRANSACTION; INSERT INTO t VALUES (9); COMMIT", true, {}, "9"},
        // MariaDB would throw the work away at closing; the text must not
        // be told as a success.
        {"START TRANSACTION; INSERT INTO t VALUES (6)", false, {kTransaccaoDeixada}, ""},
        {"INSERT INTO t VALUES (7); COMMIT; BEGIN; INSERT INTO t VALUES (8)", false, {kTransaccaoDeixada}, "7"},
        // Autocommit turned off by the text leaves its work uncommitted.
        {"INSERT INTO t VALUES (7); SET autocommit = 0; INSERT INTO t VALUES (8)", false, {kTransaccaoDeixada}, "7"},
        {"SET autocommit = 0", false, {kTransaccaoDeixada}, ""},
        // A failure inside the transaction does not end it on MariaDB.
        {"START TRANSACTION; INSERT INTO t VALUES (5); INSERT INTO t VALUES (5)",
         false,
         {{0, "Duplicate entry '5' for key 'PRIMARY'"}, kTransaccaoDeixada},
         ""},
    };
    for (const DesfechoMariaDb& c : casos) Confirma(ligacao, c);
    // Whatever the texts left, the connection is back in autocommit.
    mServidor.Administra("DELETE FROM t", mBase);
    Executa(ligacao, "INSERT INTO t VALUES (10)");
    EXPECT_EQ(Guardado(), "10");
}

// Without the driver's multi-statement option the server refuses a text of
// several statements whole: nothing of it runs, and it is the company's failure.
TEST_F(OdbcMariaDb, SeveralStatementsWithoutTheDriversOptionAreATruthfulFailure)
{
    const Variante ligacao = AbreOdbc(QString());
    const QString sintaxe = QStringLiteral("You have an error in your SQL syntax; check the manual that corresponds to "
                                           "your MariaDB server version for the right syntax to use near 'INSERT INTO t "
                                           "VALUES (2)' at line 2");
    const DesfechoMariaDb casos[] = {
        {"INSERT INTO t VALUES (1)", true, {}, "1"},
        {"INSERT INTO t VALUES (1);\nINSERT INTO t VALUES (2)", false, {{1064, sintaxe}}, ""},
        {"START TRANSACTION", false, {kTransaccaoDeixada}, ""},
    };
    for (const DesfechoMariaDb& c : casos) Confirma(ligacao, c);
}

// MariaDB Connector/ODBC reads a data source's user name as `UID` or
// `User`. Who logged in is read from the server's list of its connections.
TEST_F(OdbcMariaDb, ADataSourceLogsInAsItsUidOrUser)
{
    const QString papel = "dsn_" + mBase.mid(8);
    mServidor.Administra("CREATE USER '" + papel + "'@'127.0.0.1'; GRANT SELECT ON " + mBase + ".* TO '" + papel + "'@'127.0.0.1'");
    const auto apaga = qScopeGuard([&] { mServidor.Administra("DROP USER '" + papel + "'@'127.0.0.1'"); });
    QFile ini(qEnvironmentVariable("ODBCINI"));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    for (const char* chave : {"UID", "User"})
        ini.write(QStringLiteral("[tessaly_maria_%1]\nDriver=%2\nServer=%3\nPort=%4\n%1=%5\n\n")
                      .arg(QLatin1String(chave), kControladorMariaDb, mServidor.servidor, QString::number(mServidor.porta), papel)
                      .toUtf8());
    ini.close();
    for (const char* chave : {"UID", "User"}) {
        const Variante ligacao(AbreLigacaoOdbc({QStringLiteral("DSN=tessaly_maria_%1").arg(QLatin1String(chave)), mBase}));
        EXPECT_EQ(mServidor.Consulta("SELECT DISTINCT user FROM information_schema.processlist WHERE db = '" + mBase + "'", {}),
                  QStringList{papel})
            << chave;
    }
}

// A statement the driver cancels from another thread fails as interrupted,
// and the connection goes on. (A text of several statements is not
// cancelled here: the driver crashes when a later statement that gives rows
// is interrupted, as it does when one fails while its rows come.)
TEST_F(OdbcMariaDb, CancelFromAnotherThreadInterruptsTheRunningStatement)
{
    const Variante ligacao = AbreOdbc();
    // Cancelled once the server runs it: a cancel that reaches the driver
    // before the statement does is answered by the driver alone, with an
    // empty diagnostic, which is a failure too but not the server's.
    std::atomic<bool> falhou{false};
    std::thread fio([&] {
        try {
            Executa(ligacao, "SELECT 1 + SLEEP(100000)");
        } catch (const Erro&) {
            falhou = true;
        }
    });
    const QString correndo = "SELECT COUNT(*) FROM information_schema.processlist WHERE db = '" + mBase +
                             "' AND info LIKE 'SELECT 1 + SLEEP%'";
    while (mServidor.Consulta(correndo, {}) != QStringList{"1"}) std::this_thread::yield();
    Chama(ligacao, "Cancel");
    fio.join();
    const std::vector<Item> erros = Erros(ligacao);
    EXPECT_TRUE(falhou);
    ASSERT_EQ(erros.size(), 1u) << ::testing::PrintToString(erros);
    EXPECT_EQ(erros[0].nativo, 1317);
    EXPECT_TRUE(erros[0].descricao.endsWith("Query execution was interrupted")) << erros[0].descricao.toStdString();
    Executa(ligacao, "INSERT INTO t VALUES (3)");
    EXPECT_EQ(Guardado(), "3");
}
