// How tessaly-run ends at the run's edges, the real executable over SQLite
// companies: a signal while the last company runs, and a stop at the first
// company. Exit code, log, report and databases read back.
#include "platform/components/Componentes.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"

#include "ExecutavelTeste.h"
#include "InstalacaoTeste.h"

#include <csignal>
#include <sqlite3.h>

namespace {

QString Texto(int32_t numero)
{
    return StdGlobalizacao::DaTextoRecurso("ADM", numero, 1033);
}

// An instance FIM of A6 line 1, without users, and three companies.
class FimTessalyRun : public ExecutavelTeste {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mTemporaria.isValid());
        orv::RegistaComponentes();
        const orv::Instancia instancia = mInstalacao.Instancia("A6", 1, "FIM");
        for (const auto& [codigo, nome] : {std::pair{"001", "Alfa"}, {"002", "Beta"}, {"003", "Gama"}})
            mBd[codigo] = mInstalacao.Empresa(instancia, codigo, nome);
        mInstalacao.Fecha();
        mAmbiente["LC_ALL"] = "en_US.UTF-8";
        Escreve("insere.sql", "INSERT INTO clientes(nome) VALUES ('x');\n");
    }
    QStringList Base() const
    {
        return {"--release", "A6", "--line", "1", "--instance", "FIM", "--sql", Caminho("insere.sql"),
                "--report", Caminho("r.json"), "--log", Caminho("log.txt")};
    }
    QString Clientes(const char* codigo) const { return ConsultaSqlite(mBd.at(codigo), "SELECT count(*) FROM clientes"); }

    InstalacaoTeste mInstalacao;
    std::map<QString, QString> mBd;
};

}  // namespace

// A SIGINT or SIGTERM while the last company's text runs: nothing was left
// to skip, but the stop was asked, and the run ends as the user's stop.
TEST_F(FimTessalyRun, ASignalDuringTheLastCompanyIsTheUsersStop)
{
    for (const int sinal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(sinal == SIGINT ? "SIGINT" : "SIGTERM");
        for (const auto& [codigo, bd] : mBd) ExecutaSqlite(bd, "DELETE FROM clientes;", false);
        QFile::remove(Caminho("r.json"));
        // 003 is locked by the test, so its text waits while the signal comes.
        sqlite3* bloqueio = nullptr;
        ASSERT_EQ(sqlite3_open(mBd["003"].toUtf8().constData(), &bloqueio), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(bloqueio, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        QProcess p;
        Inicia(p, Base(), "");
        if (HasFatalFailure()) return;
        QByteArray erros;
        ASSERT_TRUE(EsperaErro(p, erros, "[3/3]")) << erros.toStdString();
        ASSERT_TRUE(PedeParagem(p, erros, sinal)) << erros.toStdString();
        sqlite3_exec(bloqueio, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(bloqueio);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 3) << erros.toStdString() << p.readAllStandardError().toStdString();
        const QJsonObject r = Relatorio();
        EXPECT_EQ(r["stopped"].toObject()["by"].toString(), "user");
        // The lock held past the wait lets 003's text fail or succeed: the
        // report says which, as its database does.
        const auto d = Desfechos(r);
        EXPECT_EQ(d.at("001"), "succeeded");
        EXPECT_EQ(d.at("002"), "succeeded");
        EXPECT_EQ(Clientes("003"), d.at("003") == "succeeded" ? "1" : "0");
        EXPECT_EQ(r["totals"].toObject()["not_run"].toInt(), 0);
        const QByteArray log = Le(Caminho("log.txt"));
        EXPECT_TRUE(log.contains(Texto(8162).toUtf8())) << log.toStdString();
        EXPECT_FALSE(log.contains(Texto(8138).toUtf8())) << log.toStdString();
    }
}

// The first company's database is missing: nothing ran anywhere, and the
// run still writes its log and its report; the message says that no company
// was changed.
TEST_F(FimTessalyRun, AStopAtTheFirstCompanyWritesTheLogAndTheReport)
{
    ASSERT_TRUE(QFile::remove(mBd["001"]));
    const Resultado r = Corre(Base(), "");
    EXPECT_EQ(r.codigo, 2) << r.erros.toStdString();
    EXPECT_TRUE(r.erros.contains(Texto(8121).split("\r\n").last().toUtf8())) << r.erros.toStdString();
    EXPECT_EQ(Clientes("002"), "0");
    EXPECT_EQ(Clientes("003"), "0");
    const QByteArray log = Le(Caminho("log.txt"));
    EXPECT_TRUE(log.endsWith("001 - Alfa\r\n002 - Beta\r\n003 - Gama\r\n")) << log.toStdString();
    const QJsonObject rel = Relatorio();
    EXPECT_EQ(Desfechos(rel), (std::map<QString, QString>{{"001", "not_run"}, {"002", "not_run"}, {"003", "not_run"}}));
    EXPECT_EQ(rel["stopped"].toObject()["by"].toString(), "error");
    EXPECT_FALSE(rel["companies"].toArray()[0].toObject()["database"].toString().isEmpty());
}
