// tessaly-run left while a company's text is stuck: the company's backend
// on the test server is stopped (SIGSTOP), so neither the text nor its
// cancel is ever answered; real signals leave the run. Skipped without a
// server (scripts/pg-start.sh starts one).
#include "InstanciaPgTeste.h"

#include <QDir>

namespace {

// An instance PG of A6 line 1 on the test server with an administrator and
// three companies, each with a database of its own holding `clientes`.
class TessalyRunAbandono : public ExecutavelPgTeste {
protected:
    void SetUp() override
    {
        ExecutavelPgTeste::SetUp();
        if (!Preparado()) return;
        mAmbiente["LC_ALL"] = "en_US.UTF-8";  // the log's texts as the test reads them
        for (const char* codigo : {"AB1", "AB2", "AB3"})
            Empresa(codigo, "orvab", "CREATE TABLE clientes(id serial PRIMARY KEY, nome text)");
        mInstalacao.Fecha();
    }
    void TearDown() override
    {
        // The stopped backend goes on, finds its client gone and ends.
        if (mParado > 0) kill(mParado, SIGCONT);
        ExecutavelPgTeste::TearDown();
    }

    // Stops the backend running `marca` in the company's database, once it
    // runs; false when it never did.
    bool ParaBackend(const QString& codigo, const QString& marca)
    {
        mParado = mPg.BackendQueCorre(mBd.at(codigo), marca);
        return mParado > 0 && kill(mParado, SIGSTOP) == 0;
    }
    QString Clientes(const QString& codigo) const { return mPg.Consulta("SELECT count(*) FROM clientes", mBd.at(codigo)); }
    QStringList Base() const
    {
        return {"--release", "A6", "--line", "1", "--instance", "PG", "--user", "ana", "--password-stdin",
                "--report", Caminho("r.json"), "--log", Caminho("log.txt")};
    }

    pid_t mParado = 0;  // the backend stopped by the test
};

// Ctrl-C, Ctrl-C (the cancel is never answered), then SIGTERM until it ends:
// once the engine has not answered for a while, the run is left with its log
// and report, AB1 unknown, the rest not run; --only-failed then runs only the
// rest, and says why AB1 is not among them.
TEST_F(TessalyRunAbandono, ASignalLeavesARunWhoseEngineNeverAnswers)
{
    Escreve("dorme.sql", "INSERT INTO clientes(nome) VALUES ('x');\nSELECT pg_sleep(600) AS abandono_marca;\n");
    // What stands at the gathering's name is left as it was.
    Escreve("linhas.csv", "antes\n");
    QProcess p;
    Inicia(p, Base() + QStringList{"--sql", Caminho("dorme.sql"), "--collect", Caminho("linhas.csv")});
    if (HasFatalFailure()) return;
    QByteArray erros;
    ASSERT_TRUE(EsperaErro(p, erros, "[1/3]")) << erros.toStdString();
    ASSERT_TRUE(ParaBackend("AB1", "abandono_marca")) << "the text never ran on the server";
    ASSERT_TRUE(PedeParagem(p, erros)) << erros.toStdString();
    kill(static_cast<pid_t>(p.processId()), SIGINT);
    ASSERT_TRUE(EsperaErro(p, erros, "interrupting")) << erros.toStdString();
    // Every signal before the wait is over interrupts again; the first after it
    // leaves, SIGTERM as Ctrl-C.
    ASSERT_TRUE(InterrompeAteAcabar(p, SIGTERM)) << "the run was never left";
    erros += p.readAllStandardError();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 3) << erros.toStdString();
    EXPECT_TRUE(erros.contains("left the run: the outcome in AB1 - Empresa AB1 cannot be known")) << erros.toStdString();

    const QJsonObject rel = Relatorio();
    EXPECT_EQ(Desfechos(rel), (std::map<QString, QString>{{"AB1", "unknown"}, {"AB2", "not_run"}, {"AB3", "not_run"}}));
    EXPECT_EQ(rel["totals"].toObject(),
              (QJsonObject{{"companies", 3}, {"succeeded", 0}, {"failed", 0}, {"not_run", 2}, {"unknown", 1}}));
    EXPECT_EQ(rel["stopped"]["by"].toString(), "user");
    EXPECT_EQ(rel["companies"][0]["database"].toString(), mBd["AB1"]);
    EXPECT_FALSE(rel["collect"]["written"].toBool());
    EXPECT_EQ(Le(Caminho("linhas.csv")), "antes\n");
    EXPECT_EQ(QDir(mTemporaria.path()).entryList({".linhas.csv.*"}, QDir::Files | QDir::Hidden), QStringList())
        << "the gathering's unfinished file is left behind";
    const QByteArray log = Le(Caminho("log.txt"));
    const QByteArray desconhecido =
        "The run was left while the statements were still running in this company: their outcome cannot be known. "
        "Check its database.\r\n";
    const QByteArray separador = QByteArray(69, '-') + "\r\n";
    // Under AB1's heading, where its outcome would be; then the rest, not run.
    EXPECT_TRUE(log.contains("AB1 - Empresa AB1\r\n" + separador + "\r\n" + desconhecido)) << log.toStdString();
    EXPECT_TRUE(log.endsWith("The run was stopped by the user. The statements were not run in these companies:\r\n" + separador +
                             "\r\nAB2 - Empresa AB2\r\nAB3 - Empresa AB3\r\n"))
        << log.toStdString();
    EXPECT_EQ(Clientes("AB2"), "0");
    EXPECT_EQ(Clientes("AB3"), "0");

    // AB1 may have completed its text: it is not run again.
    Escreve("insere.sql", "INSERT INTO clientes(nome) VALUES ('y');\n");
    const Resultado r = Corre({"--release", "A6", "--line", "1", "--instance", "PG", "--user", "ana", "--password-stdin",
                               "--only-failed", Caminho("r.json"), "--report", Caminho("r2.json"), "--sql", Caminho("insere.sql")});
    EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_TRUE(r.erros.contains("--only-failed: AB1 is not run again: its outcome in that run cannot be known")) << r.erros.toStdString();
    EXPECT_EQ(Desfechos(Relatorio("r2.json")), (std::map<QString, QString>{{"AB2", "succeeded"}, {"AB3", "succeeded"}}));
    EXPECT_EQ(Clientes("AB2"), "1");
    EXPECT_EQ(Clientes("AB3"), "1");
}

}  // namespace
