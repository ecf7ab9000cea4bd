// One run end to end on an ODBC instance: two company databases on the test
// server, reached through psqlODBC registered in a temporary odbcinst.ini;
// both warn, one succeeds, the other's text fails at its last statement.
#include "AssistenteTeste.h"
#include "OdbcTeste.h"
#include "RegistoEsperado.h"

#include <QCoreApplication>
#include <QFile>
#include <libpq-fe.h>
#include <memory>

namespace {

// Lets a unique_ptr own the connection, so every return path closes it. libpq hands back an object
// even when connecting fails, and that object needs PQfinish too.
struct FechaPg {
    void operator()(PGconn* c) const { PQfinish(c); }
};

// One command (or query) with the bare library; the first value read.
QString Pg(const QString& base, const QString& sql)
{
    const QByteArray host = qgetenv("TESSALY_PG_HOST"), porta = qgetenv("TESSALY_PG_PORT"), user = qgetenv("TESSALY_PG_USER"),
                     nome = base.toUtf8();
    // Both arrays run in parallel and end in a null pointer, which is how libpq finds their end.
    // The values point into the QByteArrays above, which must therefore live until the connect
    // call.
    const char* k[] = {"host", "port", "user", "dbname", nullptr};
    const char* v[] = {host.constData(), porta.constData(), user.constData(), nome.constData(), nullptr};
    const std::unique_ptr<PGconn, FechaPg> c(PQconnectdbParams(k, v, 0));
    // A text with several statements goes as one simple query, and only the last statement's
    // result comes back.
    PGresult* r = PQexec(c.get(), sql.toUtf8().constData());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    const QString valor = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
    // The message belongs to the result, so it is read before PQclear. A failure marks the test as
    // failed but does not stop it; the caller gets an empty string.
    EXPECT_TRUE(ok) << PQresultErrorMessage(r) << PQerrorMessage(c.get());
    PQclear(r);
    return valor;
}

}  // namespace

using namespace RegistoEsperado;

class ExecucaoOdbc : public AssistenteTeste {
protected:
    void SetUp() override
    {
        // A skip returns before the base SetUp has run, yet gtest still calls TearDown, which is
        // why that method tests mInstalacao first.
        if (LigacaoOdbcPostgres().isEmpty()) GTEST_SKIP() << "no PostgreSQL server: run eval \"$(bash scripts/pg-start.sh)\" first";
        if (const QString falta = RegistaControladoresOdbc(); !falta.isEmpty()) GTEST_SKIP() << falta.toStdString();
        AssistenteTeste::SetUp();
        for (const QString& bd : mBases) {
            // Each statement has its own call because PostgreSQL refuses DROP and CREATE DATABASE
            // inside a transaction, and several statements in one call form one. The quotes keep
            // the capitals of the name.
            Pg("postgres", QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(bd));
            Pg("postgres", QStringLiteral("CREATE DATABASE \"%1\"").arg(bd));
            Pg(bd, "CREATE TABLE clientes (id int PRIMARY KEY, nome text); INSERT INTO clientes VALUES (1, 'a')");
        }
        const orv::Instancia fonte = mInstalacao->Catalogo().AdicionaInstancia(InstanciaOdbcPostgres("FONTE", 1));
        for (int n = 0; n < 2; ++n) {
            const QString codigo = QStringLiteral("OD%1").arg(n + 1);
            // Company OD1 gets mBases[0] and OD2 gets mBases[1]; the tests rely on this pairing.
            mInstalacao->Catalogo().AdicionaEmpresa(fonte, orv::Empresa{codigo, "Empresa " + codigo, mBases[n], 0});
        }
    }
    void TearDown() override
    {
        if (!mInstalacao) return;
        AssistenteTeste::TearDown();
        for (const QString& bd : mBases) Pg("postgres", QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(bd));
    }

    // The process id keeps runs that share a server from dropping each other's databases.
    const QString mBases[2] = {QStringLiteral("ORVOD1_%1").arg(QCoreApplication::applicationPid()),
                               QStringLiteral("ORVOD2_%1").arg(QCoreApplication::applicationPid())};
};

TEST_F(ExecucaoOdbc, TheRunLogsEachDatabaseThroughTheDriver)
{
    // The text warns, then its next statement touches no rows in either
    // database; OD2 has no table clientes, so its last fails there.
    Pg(mBases[0], "CREATE TABLE antigos (id int, nome text)");
    Pg(mBases[1], "ALTER TABLE clientes RENAME TO antigos");
    frmWizard2000& j = Abre("/I FONTE");
    j.AvancaPasso();
    EscolheVersao(1);
    ASSERT_TRUE(AvancaAte(4));
    ASSERT_EQ(j.lvEmpresas->topLevelItemCount(), 2);
    ASSERT_TRUE(AvancaAte(5));
    j.txtQuerySQL->setPlainText("DO $$ BEGIN RAISE WARNING 'cuidado'; END $$;\n"
                                "UPDATE antigos SET nome = 'feito' WHERE false;\nUPDATE clientes SET nome = 'feito';");
    ASSERT_TRUE(AvancaAte(6));
    j.AvancaPasso();
    EXPECT_EQ(j.result(), QDialog::Accepted);
    QFile f(mTemporaria.filePath("Tessaly.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The warning the driver returned with its success is kept; where the
    // text fails, psqlODBC gives the error alone.
    const QString aviso = "-1: WARNING: SQLSTATE 01000: WARNING: cuidado\r\n";
    EXPECT_EQ(f.readAll(), Cabecalho() + Bloco("OD1 - Empresa OD1") + Sucesso(aviso) + Bloco("OD2 - Empresa OD2") +
                               Falha("1: SQLSTATE 42P01: ERROR: relation \"clientes\" does not exist;\r\nError while "
                                     "executing the query\r\n"));
    EXPECT_EQ(Pg(mBases[0], "SELECT nome FROM clientes"), "feito");
    EXPECT_EQ(Pg(mBases[1], "SELECT nome FROM antigos"), "a");
}
