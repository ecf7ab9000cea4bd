// A run left from the window while a company's text is stuck: its backend on
// the test server is stopped (SIGSTOP), so neither the text nor its cancel
// is ever answered. Leaving ends the window's process, so the run goes in a
// child of the test (a death test), which shares the test's installation,
// databases and temporary folder; the test then reads back what it left.
// Skipped without a server (scripts/pg-start.sh starts one).
#include "AssistenteTeste.h"
#include "ParagemJanela.h"
#include "PostgresTeste.h"
#include "RegistoEsperado.h"
#include "ServicoVigiado.h"

#include <QCoreApplication>
#include <QFile>
#include <csignal>
#include <cstdio>
#include <thread>
#include <unistd.h>

using namespace RegistoEsperado;

namespace {

// A PostgreSQL instance SERVIDOR with three companies, each with a
// database of its own holding an empty `clientes`.
class AbandonoJanela : public AssistenteTeste {
protected:
    void SetUp() override
    {
        const std::optional<ServidorPgTeste> servidor = ServidorPgDoAmbiente();
        if (!servidor) GTEST_SKIP() << kSemServidorPg;
        mPg = *servidor;
        AssistenteTeste::SetUp();
        const orv::Instancia instancia = AdicionaInstanciaPg(mInstalacao->Catalogo(), mPg, "SERVIDOR");
        for (const char* codigo : {"AB1", "AB2", "AB3"}) {
            const QString base = QStringLiteral("orvjab_%1_%2").arg(codigo).arg(QCoreApplication::applicationPid()).toLower();
            mBd[codigo] = base;
            mPg.Administra("DROP DATABASE IF EXISTS " + base + "; CREATE DATABASE " + base);
            mPg.Administra("CREATE TABLE clientes(id serial PRIMARY KEY, nome text)", base);
            mInstalacao->Catalogo().AdicionaEmpresa(instancia, orv::Empresa{codigo, QStringLiteral("Empresa %1").arg(codigo), base, 0});
        }
    }
    void TearDown() override
    {
        if (!mInstalacao) return;
        // The stopped backend goes on, finds its client gone and ends.
        if (const pid_t parado = BackendParado(); parado > 0) kill(parado, SIGCONT);
        AssistenteTeste::TearDown();
        for (const auto& [codigo, base] : mBd) mPg.Administra("DROP DATABASE IF EXISTS " + base + " WITH (FORCE)");
    }

    // Where the child writes the pid of the backend it stopped.
    QString FicheiroParado() const { return mTemporaria.filePath("parado.pid"); }
    pid_t BackendParado() const
    {
        QFile f(FicheiroParado());
        return f.open(QIODevice::ReadOnly) ? f.readAll().toInt() : 0;
    }
    // In the child: stops the backend running `marca` in AB1's database once
    // it runs, writes its pid down, then arms the clicks.
    void ParaBackendEClica(const QString& marca, CliquesCancelar& cliques) const
    {
        const pid_t pid = mPg.BackendQueCorre(mBd.at("AB1"), marca);
        if (pid <= 0 || kill(pid, SIGSTOP) != 0) return;
        QFile f(FicheiroParado());
        if (f.open(QIODevice::WriteOnly)) f.write(QByteArray::number(pid));
        f.close();
        cliques.Arma();
    }
    QString Clientes(const QString& codigo) const { return mPg.Consulta("SELECT count(*) FROM clientes", mBd.at(codigo)); }

    ServidorPgTeste mPg;
    std::map<QString, QString> mBd;
};

}  // namespace

// Cancel, Yes (stop after it), Cancel, Yes (interrupt), then Cancel until
// the window offers to leave, Yes: the log and the report are written, the
// rest not run, and the process ends with 3. A company whose text had not
// ended is unknown, and the company list's command does not tick it again;
// one whose text had ended (its connection's Close is what never returns)
// keeps its outcome.
TEST_F(AbandonoJanela, CancelLeavesARunWhoseEngineNeverAnswers)
{
    const QString marca = "abandono_janela";
    const QString abandona = Texto(8171);
    const struct Caso {
        const char* nome;
        bool congela;  // AB1's backend stopped, and the cancel never returns either, as on a frozen server
        bool fechoPreso;  // AB1's connection's Close never returns
        const char* desfecho;
        QByteArray depoisDoTitulo;  // what the log says under AB1's heading
        const char* erro;           // in AB1's failure; none: no failure
        std::vector<bool> marcasDepois;  // the ticks the company list's command gives
    } casos[] = {
        {"the text and its cancel never answer", true, false, "unknown", L(Texto(8170)), nullptr, {false, true, true}},
        {"the text is cancelled, closing its connection never returns", false, true, "failed", L(Texto(8119)),
         "canceling statement", {true, true, true}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (const pid_t parado = BackendParado(); parado > 0) kill(parado, SIGCONT);
        QFile::remove(FicheiroParado());
        QFile::remove(mTemporaria.filePath("Tessaly.txt"));
        QFile::remove(mTemporaria.filePath("Tessaly.json"));
        ChegaAoFim({true, true, true}, "INSERT INTO clientes(nome) VALUES ('x');\nSELECT pg_sleep(600) AS " + marca + ";", 1,
                   "/I SERVIDOR");
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EXIT(
            {
                // Bounded: a run never left fails the test (killed by SIGALRM) rather than hanging it.
                alarm(120);
                auto ganchos = std::make_shared<GanchosServico>();
                const ServicoVigiado servico("DovraneA6.Dovrane", ganchos);
                // Yes to every question; the questions, as asked, to the test's standard error.
                mResposta = [&](const QString& pergunta) {
                    std::fprintf(stderr, "%s\n", pergunta == abandona        ? "asked: leave"
                                                 : pergunta == Texto(8135)   ? "asked: interrupt"
                                                 : pergunta == Texto(8134)   ? "asked: stop after"
                                                                             : "asked: other");
                    return true;
                };
                CliquesCancelar cliques(mJanela->Botao[2]);
                std::jthread congela;
                ganchos->execute = [&] {
                    if (c.congela) congela = std::jthread([&] { ParaBackendEClica(marca, cliques); });
                    else cliques.Arma();
                };
                if (c.congela) ganchos->cancel = [] { std::this_thread::sleep_for(std::chrono::hours(1)); };
                if (c.fechoPreso) ganchos->close = [] { std::this_thread::sleep_for(std::chrono::hours(1)); };
                QTest::mouseClick(mJanela->findChild<QPushButton*>("Botao_1"), Qt::LeftButton);
                std::fprintf(stderr, "the run ended by itself\n");
            },
            ::testing::ExitedWithCode(3), "asked: stop after\n(asked: interrupt\n)+asked: leave\n");
        if (c.congela) {
            ASSERT_GT(BackendParado(), 0) << "the text never ran on the server";
        }

        const QJsonObject r = RelatorioJanela(mTemporaria.path());
        EXPECT_EQ(Desfechos(r), (std::map<QString, QString>{{"AB1", c.desfecho}, {"AB2", "not_run"}, {"AB3", "not_run"}}));
        const bool desconhecido = QByteArray(c.desfecho) == "unknown";
        EXPECT_EQ(r["totals"].toObject(), (QJsonObject{{"companies", 3},
                                                       {"succeeded", 0},
                                                       {"failed", desconhecido ? 0 : 1},
                                                       {"not_run", 2},
                                                       {"unknown", desconhecido ? 1 : 0}}));
        EXPECT_EQ(r["stopped"]["by"].toString(), "user");
        EXPECT_EQ(r["companies"][0]["database"].toString(), mBd["AB1"]);
        QFile f(mTemporaria.filePath("Tessaly.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray log = f.readAll();
        EXPECT_TRUE(log.startsWith(Cabecalho() + Bloco("AB1 - Empresa AB1") + c.depoisDoTitulo)) << log.toStdString();
        EXPECT_TRUE(log.endsWith(Bloco(Texto(8138)) + L("AB2 - Empresa AB2") + L("AB3 - Empresa AB3"))) << log.toStdString();
        EXPECT_EQ(log.contains(L(Texto(8170))), desconhecido) << log.toStdString();
        if (c.erro) {
            EXPECT_TRUE(log.contains(c.erro)) << log.toStdString();
            EXPECT_TRUE(r["companies"][0]["errors"][0]["description"].toString().contains(c.erro));
            EXPECT_EQ(Clientes("AB1"), "0") << "the cancelled text undone";
        }
        EXPECT_EQ(Clientes("AB2"), "0");
        EXPECT_EQ(Clientes("AB3"), "0");

        // The last run's failed and not run: an unknown company may have completed its text.
        frmWizard2000& j = Abre("/I SERVIDOR");
        j.AbreMenu = [](QMenu*) {};
        j.AvancaPasso();
        EscolheVersao(1);
        ASSERT_TRUE(AvancaAte(4));
        QTest::mouseClick(j.lvEmpresas->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        QAction* comando = j.PopEmpresas->findChild<QAction*>("mnuSelectFailed");
        ASSERT_TRUE(comando);
        ASSERT_TRUE(comando->isEnabled());
        j.lvEmpresas->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        comando->trigger();
        EXPECT_EQ(Marcas(), c.marcasDepois);
    }
}
