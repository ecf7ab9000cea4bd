// One run end to end against the PostgreSQL server that the test script
// starts: two company databases on the server, one succeeding, one whose
// text raises a warning and then an error.
#include "AssistenteTeste.h"
#include "ParagemJanela.h"
#include "PostgresTeste.h"
#include "RegistoEsperado.h"
#include "ServicoVigiado.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <libpq-fe.h>

namespace {

// One libpq connection that lasts as long as the object. A temporary such as Pg(bd).Exec(...) is
// therefore closed at the end of its statement, which matters because PostgreSQL refuses to drop a
// database while a session is connected to it.
struct Pg {
    PGconn* c;
    explicit Pg(const QString& bd)
    {
        // These arrays need names of their own: v only holds pointers into them, and they must
        // stay alive until PQconnectdbParams returns.
        const QByteArray host = qgetenv("TESSALY_PG_HOST"), porta = qgetenv("TESSALY_PG_PORT"), user = qgetenv("TESSALY_PG_USER"),
                         nome = bd.toUtf8();
        const char* k[] = {"host", "port", "user", "dbname", nullptr};
        const char* v[] = {host.constData(), porta.constData(), user.constData(), nome.constData(), nullptr};
        // The zero makes libpq take dbname literally instead of parsing it as a connection string.
        // A failed connection still gives an object here: SetUp tests the status itself, and
        // elsewhere Exec throws.
        c = PQconnectdbParams(k, v, 0);
    }
    ~Pg() { PQfinish(c); }
    // Gives the first column of the first row, or a null string for a command or an empty result.
    // Several statements in one text run as one implicit transaction, and only the last result
    // comes back. A server error becomes a std::runtime_error.
    QString Exec(const QString& sql)
    {
        PGresult* r = PQexec(c, sql.toUtf8().constData());
        QString valor = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        // Value and message are both copied before PQclear, which frees the memory they point
        // into, and the throw waits until after it so that a failure doesn't leak the result.
        const QString erro = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
        if (!ok) throw std::runtime_error(erro.toStdString());
        return valor;
    }
};

}  // namespace

using namespace RegistoEsperado;

class ExecucaoPostgres : public AssistenteTeste {
protected:
    void SetUp() override
    {
        // Skipping comes before the base SetUp, because googletest calls TearDown even for a
        // skipped test and TearDown uses mInstalacao to tell whether there is anything to undo.
        if (qEnvironmentVariableIsEmpty("TESSALY_PG_HOST"))
            GTEST_SKIP() << "no PostgreSQL server: run eval \"$(bash scripts/pg-start.sh)\" first";
        AssistenteTeste::SetUp();
        Pg admin("postgres");
        ASSERT_EQ(PQstatus(admin.c), CONNECTION_OK) << PQerrorMessage(admin.c);
        for (const QString& bd : mBases) {
            // DROP DATABASE and CREATE DATABASE can't run inside a transaction block, so each gets
            // its own Exec rather than sharing one text.
            admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(bd));
            admin.Exec(QStringLiteral("CREATE DATABASE \"%1\"").arg(bd));
            // Each database starts with exactly one row, 'a'; the tests compare against that name
            // and that count to see whether a run changed anything.
            Pg(bd).Exec("CREATE TABLE clientes(id serial PRIMARY KEY, nome text); INSERT INTO clientes(nome) VALUES ('a');");
        }
        orv::Instancia i;
        i.versao = "A6";
        i.linha = 1;
        i.nome = "SERVIDOR";
        i.tipo = orv::Instancia::Tipo::Postgres;
        i.servidor = qEnvironmentVariable("TESSALY_PG_HOST");
        i.porta = qEnvironmentVariable("TESSALY_PG_PORT").toInt();
        i.utilizadorBd = qEnvironmentVariable("TESSALY_PG_USER");
        mServidor = mInstalacao->Catalogo().AdicionaInstancia(i);
        // Index 0 gives company PG1 on mBases[0], and index 1 gives PG2 on mBases[1]. The tests
        // rely on this pairing when they read a company's database directly.
        for (int i = 0; i < 2; ++i) {
            const QString codigo = QStringLiteral("PG%1").arg(i + 1);
            mInstalacao->Catalogo().AdicionaEmpresa(mServidor, orv::Empresa{codigo, "Empresa " + codigo, mBases[i], 0});
        }
    }
    void TearDown() override
    {
        if (!mInstalacao) return;
        AssistenteTeste::TearDown();
        Pg admin("postgres");
        for (const QString& bd : mBases) admin.Exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(bd));
    }
    // Page 1 to Finish over the server's two companies, with these ticks
    // and this text: the log the run wrote.
    QByteArray Executa(const std::vector<bool>& marcas, const QString& sql)
    {
        frmWizard2000& j = Abre("/I SERVIDOR");
        j.AvancaPasso();
        EscolheVersao(1);
        EXPECT_TRUE(AvancaAte(4));
        // Both ticks are set explicitly, so marcas needs two entries, PG1's first.
        for (int i = 0; i < 2; ++i) j.lvEmpresas->topLevelItem(i)->setCheckState(0, marcas[i] ? Qt::Checked : Qt::Unchecked);
        EXPECT_TRUE(AvancaAte(5));
        j.txtQuerySQL->setPlainText(sql);
        EXPECT_TRUE(AvancaAte(6));
        j.AvancaPasso();
        EXPECT_EQ(j.result(), QDialog::Accepted);
        QFile f(mTemporaria.filePath("Tessaly.txt"));
        // The placeholder makes a missing log show up as such in the failed comparison.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no log)");
    }

    orv::Instancia mServidor;
    // The companies' databases, named for this process: the tests run side by side on one server.
    const QString mBases[2] = {QStringLiteral("ORVPG1_%1").arg(QCoreApplication::applicationPid()),
                               QStringLiteral("ORVPG2_%1").arg(QCoreApplication::applicationPid())};
};

TEST_F(ExecucaoPostgres, TheRunLogsEachServerDatabaseWithAllItsErrors)
{
    // Both texts warn; PG1's then succeeds, keeping its warning, and PG2's
    // fails: two error items, the warning first.
    Pg(mBases[1]).Exec("ALTER TABLE clientes RENAME TO antigos;");
    const QString aviso = QString::number(NativoSqlstate("01000")) + ": WARNING: SQLSTATE 01000: cuidado\r\n";
    EXPECT_EQ(Executa({true, true}, "DO $$ BEGIN RAISE WARNING 'cuidado'; END $$;\nUPDATE clientes SET nome = 'feito';"),
              Cabecalho() + Bloco("PG1 - Empresa PG1") + Sucesso(aviso) + Bloco("PG2 - Empresa PG2") +
                  Falha(aviso + QString::number(NativoSqlstate("42P01")) +
                        ": SQLSTATE 42P01: relation \"clientes\" does not exist (line 2)\r\n"));
    EXPECT_EQ(Pg(mBases[0]).Exec("SELECT nome FROM clientes"), "feito");
    EXPECT_EQ(Pg(mBases[1]).Exec("SELECT nome FROM antigos"), "a");
    // The window's report beside the log says the same, item by item.
    QFile f(mTemporaria.filePath("Tessaly.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonArray empresas = QJsonDocument::fromJson(f.readAll())["companies"].toArray();
    ASSERT_EQ(empresas.size(), 2);
    // The warning has a null line here, just as its log entry has no "(line n)" suffix.
    const QJsonObject cuidado{{"native", NativoSqlstate("01000")}, {"sqlstate", "01000"}, {"severity", "warning"},
                              {"description", "cuidado"}, {"line", QJsonValue::Null}};
    EXPECT_EQ(empresas[0]["outcome"].toString(), "succeeded");
    EXPECT_EQ(empresas[0]["errors"].toArray(), QJsonArray{cuidado});
    EXPECT_EQ(empresas[1]["outcome"].toString(), "failed");
    EXPECT_EQ(empresas[1]["errors"].toArray(),
              (QJsonArray{cuidado, QJsonObject{{"native", NativoSqlstate("42P01")}, {"sqlstate", "42P01"}, {"severity", "error"},
                                               {"description", "relation \"clientes\" does not exist"}, {"line", 2}}}));
}

TEST_F(ExecucaoPostgres, AServerMessageOfSeveralLinesKeepsEveryLogLineInCrLf)
{
    // The doubled backslash sends \n to the server, where the E string turns it into a real line
    // feed; the log must show it as CR LF. PG2 is unticked and leaves no block at all.
    EXPECT_EQ(Executa({true, false}, "DO $$ BEGIN RAISE EXCEPTION E'primeira\\nsegunda'; END $$;"),
              Cabecalho() + Bloco("PG1 - Empresa PG1") +
                  Falha(QString::number(NativoSqlstate("P0001")) + ": SQLSTATE P0001: primeira\r\nsegunda\r\n"));
}

TEST_F(ExecucaoPostgres, ASecondYesCancelsTheStatementOnTheServer)
{
    // PG1's text sleeps for ten minutes on the server: a statement never
    // cancelled fails the test by its length.
    auto ganchos = std::make_shared<GanchosServico>();
    // The hook is filled in before the click that starts the run, so the cancel clicks are armed
    // only once execution is reached.
    ServicoVigiado servico("DovraneA6.Dovrane", ganchos);
    ChegaAoFim({true, true}, "INSERT INTO clientes(nome) VALUES ('x');\nSELECT pg_sleep(600);", 1, "/I SERVIDOR");
    ASSERT_FALSE(HasFatalFailure());
    // Every question is answered yes, both the first one and the one that leads to the cancel.
    mResposta = [](const QString&) { return true; };
    CliquesCancelar cliques(mJanela->Botao[2]);
    ganchos->execute = [&] { cliques.Arma(); };
    QTest::mouseClick(mJanela->findChild<QPushButton*>("Botao_1"), Qt::LeftButton);
    // More than two questions are accepted, but the first and last are fixed. The assertion also
    // protects the indexing below.
    ASSERT_GE(mPerguntas.size(), 2u);
    EXPECT_EQ(mPerguntas[0], Texto(8134));
    EXPECT_EQ(mPerguntas.back(), Texto(8135));
    EXPECT_FALSE(mJanela->isVisible());
    QFile f(mTemporaria.filePath("Tessaly.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray log = f.readAll();
    // Only the start, the end and one phrase are compared, since the rest of the cancel error is
    // the server's own wording.
    EXPECT_TRUE(log.startsWith(Cabecalho() + Bloco("PG1 - Empresa PG1") + L(Texto(8119)))) << log.toStdString();
    EXPECT_TRUE(log.contains("canceling statement")) << log.toStdString();
    EXPECT_TRUE(log.endsWith(Bloco(Texto(8138)) + L("PG2 - Empresa PG2"))) << log.toStdString();
    // One implicit transaction: the insert before the sleep is undone.
    EXPECT_EQ(Pg(mBases[0]).Exec("SELECT count(*) FROM clientes"), "1");
    // PG2 still has its single row because the stop came before its turn.
    EXPECT_EQ(Pg(mBases[1]).Exec("SELECT count(*) FROM clientes"), "1");
    const QJsonObject r = RelatorioJanela(mTemporaria.path());
    EXPECT_EQ(Desfechos(r), (std::map<QString, QString>{{"PG1", "failed"}, {"PG2", "not_run"}}));
    // 57014 is PostgreSQL's query_canceled, so PG1 failed through the cancel and not through an
    // error in its text.
    EXPECT_EQ(r["companies"][0]["errors"][0]["native"].toInt(), NativoSqlstate("57014"));
    EXPECT_EQ(r["stopped"]["by"].toString(), "user");
}
