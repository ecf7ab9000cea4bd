// A run stopped from the window: Cancel, Esc or closing ask; Yes stops after
// the current company, a second Yes interrupts its text through the engine;
// the report beside the log; the counts of a run with failures; the company
// list's command that ticks again what the last run left undone.
#include "AssistenteTeste.h"
#include "ParagemJanela.h"
#include "RegistoEsperado.h"
#include "ServicoVigiado.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"
#include "tessaly/core/report/RelatorioDoRun.h"
#include "tessaly/core/run/ChaveEmpresa.h"
#include "tessaly/core/run/TabelaVersoes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTreeWidget>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace tessaly;
using namespace RegistoEsperado;

namespace {

QString Formata(const QString& texto, std::initializer_list<int32_t> valores)
{
    std::vector<orv::Variante> v(valores.begin(), valores.end());
    return StdGlobalizacao::FormataTexto(texto, v);
}

}  // namespace

class ParagemJanela : public AssistenteTeste {
protected:
    void SetUp() override
    {
        AssistenteTeste::SetUp();
        // Line 1 has no users: page 2 leads straight to the companies.
        mInstalacao->Empresa(mSemUtilizadores, "P3", "Zeta");
        for (const char* bd : {"ORVP1", "ORVP2", "ORVP3"}) mBd.push_back(mInstalacao->FicheiroBd(mSemUtilizadores, bd));
        mServico = std::make_unique<ServicoVigiado>("DovraneA6.Dovrane", mGanchos);
        Reinicia();
    }
    // Every database with its counter at 0 and its table `lento` empty, no
    // hooks, questions, boxes or viewer started, no log or report.
    void Reinicia()
    {
        for (const QString& f : mBd)
            ExecutaSqlite(f, "DROP TABLE IF EXISTS contador; CREATE TABLE contador(n INTEGER); INSERT INTO contador VALUES (0);"
                             "DROP TABLE IF EXISTS lento; CREATE TABLE lento(x INTEGER);");
        *mGanchos = GanchosServico{};
        mCaixas->Limpa();
        mLancamentos.clear();
        mPerguntas.clear();
        mResposta = nullptr;
        QFile::remove(mTemporaria.filePath("Tessaly.txt"));
        QFile::remove(mTemporaria.filePath("Tessaly.json"));
    }
    // The hook runs at the `n`-th company's text, on the run's thread.
    void NoTexto(int n, std::function<void()> accao)
    {
        mGanchos->execute = [conta = std::make_shared<int>(0), n, accao = std::move(accao)] {
            if (++*conta == n) accao();
        };
    }
    void Termina()
    {
        QTest::mouseClick(mJanela->findChild<QPushButton*>("Botao_1"), Qt::LeftButton);
    }
    // Each database's counter; "-" where the table is gone.
    std::vector<QString> Contadores() const
    {
        std::vector<QString> n;
        for (const QString& f : mBd) n.push_back(ConsultaSqlite(f, "SELECT count(*) FROM sqlite_master WHERE name = 'contador'") == "1"
                                                     ? ConsultaSqlite(f, "SELECT n FROM contador")
                                                     : QStringLiteral("-"));
        return n;
    }
    QByteArray Log() const
    {
        QFile f(mTemporaria.filePath("Tessaly.txt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no log)");
    }
    QJsonObject RelatorioEscrito() const { return RelatorioJanela(mTemporaria.path()); }
    // The end of the log of a run the user stopped: the companies not run.
    static QByteArray FimParado(const QStringList& naoExecutadas)
    {
        QByteArray fim = Bloco(Texto(8138));
        for (const QString& l : naoExecutadas) fim += L(l);
        return fim;
    }

    static constexpr const char* kConta = "UPDATE contador SET n = n + 1;";
    std::vector<QString> mBd;
    std::shared_ptr<GanchosServico> mGanchos = std::make_shared<GanchosServico>();
    std::unique_ptr<ServicoVigiado> mServico;
};

TEST_F(ParagemJanela, YesStopsAfterTheCurrentCompanyAndTheLogAndReportNameTheRest)
{
    struct Caso {
        const char* nome;
        std::function<void(frmWizard2000&)> pede;
    } casos[] = {
        {"Cancel", [](frmWizard2000& j) { QTest::mouseClick(j.Botao[2], Qt::LeftButton); }},
        {"Esc", [](frmWizard2000& j) { QTest::keyClick(&j, Qt::Key_Escape); }},
        {"closing the window", [](frmWizard2000& j) { j.close(); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Reinicia();
        ChegaAoFim({true, true, true}, kConta);
        ASSERT_FALSE(HasFatalFailure());
        mResposta = [](const QString&) { return true; };
        // While P1's text is sent: the text finishes there, and nothing more runs.
        NoTexto(1, [&] { NaJanela(mJanela.get(), [&] { c.pede(*mJanela); }); });
        Termina();
        EXPECT_EQ(mPerguntas, std::vector<QString>{Texto(8134)});
        EXPECT_EQ(mLegendasPergunta, (QStringList{Texto(8136), Texto(8137)}));
        EXPECT_FALSE(mJanela->isVisible()) << "the run ended as a finished one: the window closes";
        EXPECT_EQ(mJanela->result(), QDialog::Accepted);
        EXPECT_EQ(Log(), Cabecalho() + Bloco("P1 - Delta") + Sucesso() + FimParado({"P2 - Epsilon", "P3 - Zeta"}));
        EXPECT_EQ(mLancamentos.size(), 1u) << "the log is opened";
        EXPECT_EQ(Contadores(), (std::vector<QString>{"1", "0", "0"}));
        EXPECT_TRUE(mCaixas->Caixas().empty()) << "no failure, no counts to tell";

        const QJsonObject r = RelatorioEscrito();
        EXPECT_EQ(r["release"].toString(), "A6");
        EXPECT_EQ(r["line"].toInt(), 1);
        EXPECT_EQ(r["instance"].toString(), "DEFAULT");
        EXPECT_EQ(r["entry"].toString(), Texto(12215));
        EXPECT_FALSE(r["dry_run"].toBool());
        EXPECT_EQ(r["stopped"]["by"].toString(), "user");
        EXPECT_EQ(Desfechos(r), (std::map<QString, QString>{{"P1", "succeeded"}, {"P2", "not_run"}, {"P3", "not_run"}}));
        const QJsonArray empresas = r["companies"].toArray();
        EXPECT_EQ(empresas[0]["database"].toString(), "ORVP1");
        EXPECT_TRUE(empresas[1]["database"].isNull()) << "never named";
        EXPECT_EQ(r["totals"].toObject(), (QJsonObject{{"companies", 3}, {"succeeded", 1}, {"failed", 0}, {"not_run", 2}, {"unknown", 0}}));
    }
}

// Yes while the last company's text runs: nothing was left to skip, but the
// run ends as the user's stop all the same, in the log and the report.
TEST_F(ParagemJanela, YesDuringTheLastCompanyIsRecordedAsTheUsersStop)
{
    ChegaAoFim({true, true, true}, kConta);
    ASSERT_FALSE(HasFatalFailure());
    mResposta = [](const QString&) { return true; };
    NoTexto(3, [&] { NaJanela(mJanela.get(), [&] { QTest::mouseClick(mJanela->Botao[2], Qt::LeftButton); }); });
    Termina();
    EXPECT_EQ(mPerguntas, std::vector<QString>{Texto(8134)});
    EXPECT_FALSE(mJanela->isVisible()) << "the window closes, as after any stop the user asked";
    EXPECT_EQ(Contadores(), (std::vector<QString>{"1", "1", "1"}));
    EXPECT_EQ(Log(), Cabecalho() + Bloco("P1 - Delta") + Sucesso() + Bloco("P2 - Epsilon") + Sucesso() +
                         Bloco("P3 - Zeta") + Sucesso() + Bloco(Texto(8162)));
    const QJsonObject r = RelatorioEscrito();
    EXPECT_EQ(r["stopped"]["by"].toString(), "user");
    EXPECT_EQ(Desfechos(r), (std::map<QString, QString>{{"P1", "succeeded"}, {"P2", "succeeded"}, {"P3", "succeeded"}}));
    EXPECT_TRUE(mCaixas->Caixas().empty()) << "no failure, no counts to tell";
}

TEST_F(ParagemJanela, NoLetsTheRunFinishAndAsksAgainNextTime)
{
    ChegaAoFim({true, true, true}, kConta);
    ASSERT_FALSE(HasFatalFailure());
    NoTexto(1, [&] {
        NaJanela(mJanela.get(), [&] {
            QTest::mouseClick(mJanela->Botao[2], Qt::LeftButton);
            QTest::mouseClick(mJanela->Botao[2], Qt::LeftButton);
        });
    });
    Termina();
    EXPECT_EQ(mPerguntas, std::vector<QString>(2, Texto(8134))) << "No asked nothing: the next request is a first one";
    EXPECT_FALSE(mJanela->isVisible());
    EXPECT_EQ(Contadores(), (std::vector<QString>{"1", "1", "1"}));
    EXPECT_EQ(Log(), Cabecalho() + Bloco("P1 - Delta") + Sucesso() + Bloco("P2 - Epsilon") + Sucesso() + Bloco("P3 - Zeta") + Sucesso());
    const QJsonObject r = RelatorioEscrito();
    EXPECT_TRUE(r["stopped"].isNull());
    EXPECT_EQ(Desfechos(r), (std::map<QString, QString>{{"P1", "succeeded"}, {"P2", "succeeded"}, {"P3", "succeeded"}}));
}

TEST_F(ParagemJanela, ASecondYesInterruptsTheSlowTextThroughSqlite)
{
    // Ends at once where lento is empty; where it holds a row, after minutes:
    // a text never interrupted fails the test rather than hanging it.
    ExecutaSqlite(mBd[1], "INSERT INTO lento VALUES (1);");
    ChegaAoFim({true, true, true},
               QString(kConta) + "\nWITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 500000000 AND "
                                 "EXISTS (SELECT 1 FROM lento))\nSELECT count(*) FROM c;");
    ASSERT_FALSE(HasFatalFailure());
    mResposta = [](const QString&) { return true; };
    CliquesCancelar cliques(mJanela->Botao[2]);
    NoTexto(2, [&] { cliques.Arma(); });
    Termina();
    ASSERT_GE(mPerguntas.size(), 2u);
    EXPECT_EQ(mPerguntas[0], Texto(8134));
    for (std::size_t i = 1; i < mPerguntas.size(); ++i) EXPECT_EQ(mPerguntas[i], Texto(8135)) << i;
    EXPECT_FALSE(mJanela->isVisible());
    const QByteArray log = Log();
    EXPECT_TRUE(log.startsWith(Cabecalho() + Bloco("P1 - Delta") + Sucesso() + Bloco("P2 - Epsilon") + L(Texto(8119))))
        << log.toStdString();
    EXPECT_TRUE(log.contains("interrupted")) << log.toStdString();
    EXPECT_TRUE(log.endsWith(FimParado({"P3 - Zeta"}))) << log.toStdString();
    // SQLite keeps each statement as it completes: P2's counter went up before the slow one.
    EXPECT_EQ(Contadores(), (std::vector<QString>{"1", "1", "0"}));
    const QJsonObject r = RelatorioEscrito();
    EXPECT_EQ(Desfechos(r), (std::map<QString, QString>{{"P1", "succeeded"}, {"P2", "failed"}, {"P3", "not_run"}}));
    EXPECT_EQ(r["companies"][1]["errors"][0]["native"].toInt(), SQLITE_INTERRUPT);
    EXPECT_EQ(r["stopped"]["by"].toString(), "user");
    // The interruption is a failure: the counts are told.
    EXPECT_EQ(mCaixas->Textos(), std::vector<QString>{Formata(Texto(8139), {1, 1}) + "\r\n" + Formata(Texto(8140), {1})});
}

TEST_F(ParagemJanela, ARunWithFailuresEndsWithItsCountsAsTheDatabasesShowThem)
{
    ExecutaSqlite(mBd[1], "DROP TABLE contador;");
    ChegaAoFim({true, true, true}, kConta);
    ASSERT_FALSE(HasFatalFailure());
    Termina();
    EXPECT_FALSE(mJanela->isVisible());
    const std::vector<QString> contadores = Contadores();
    const int32_t feitas = static_cast<int32_t>(std::count(contadores.begin(), contadores.end(), "1"));
    const int32_t falhadas = static_cast<int32_t>(std::count(contadores.begin(), contadores.end(), "-"));
    EXPECT_EQ(contadores, (std::vector<QString>{"1", "-", "1"}));
    ASSERT_EQ(mCaixas->Caixas().size(), 1u);
    EXPECT_EQ(mCaixas->Caixas()[0].tipo, basSubs::TipoCaixa::Informacao);
    EXPECT_EQ(mCaixas->Textos()[0], Formata(Texto(8139), {feitas, falhadas}));
    EXPECT_EQ(RelatorioEscrito()["totals"].toObject(), (QJsonObject{{"companies", 3}, {"succeeded", 2}, {"failed", 1}, {"not_run", 0}, {"unknown", 0}}));
    EXPECT_EQ(mLancamentos.size(), 1u) << "the log opened too";
}

TEST_F(ParagemJanela, TheReportIsReplacedAsTheLogIsAndStaysWhenNoLogIsWritten)
{
    ChegaAoFim({true, false, false}, kConta);
    ASSERT_FALSE(HasFatalFailure());
    Termina();
    EXPECT_EQ(Desfechos(RelatorioEscrito()), (std::map<QString, QString>{{"P1", "succeeded"}}));
    // The first company's database gone and no log written (a folder where
    // it goes): the report of the run before stays.
    QFile::remove(mBd[1]);
    const QString log = mTemporaria.filePath("Tessaly.txt");
    QFile::remove(log);
    ASSERT_TRUE(QDir().mkdir(log));
    ChegaAoFim({false, true, true}, kConta);
    ASSERT_FALSE(HasFatalFailure());
    Termina();
    EXPECT_TRUE(mJanela->isVisible());
    EXPECT_EQ(Desfechos(RelatorioEscrito()), (std::map<QString, QString>{{"P1", "succeeded"}}));
    ASSERT_TRUE(QDir().rmdir(log));
    // A stop part-way (P3's database gone): the log and the report both tell it.
    ExecutaSqlite(mBd[1], QString(InstalacaoTeste::kEsquemaEmpresa) + "CREATE TABLE contador(n INTEGER); INSERT INTO contador VALUES (0);");
    QFile::remove(mBd[2]);
    ChegaAoFim({true, true, true}, kConta);
    ASSERT_FALSE(HasFatalFailure());
    Termina();
    EXPECT_TRUE(mJanela->isVisible());
    const QJsonObject r = RelatorioEscrito();
    EXPECT_EQ(Desfechos(r), (std::map<QString, QString>{{"P1", "succeeded"}, {"P2", "succeeded"}, {"P3", "not_run"}}));
    EXPECT_EQ(r["stopped"]["by"].toString(), "error");
}

TEST_F(ParagemJanela, ACompanyWhoseConnectionFailsToCloseKeepsItsTextsOutcomeInTheReport)
{
    // P2's text completed before its connection failed to close: the report
    // says so, as the log does, so that running the failed ones again never
    // runs it there twice; the run stopped on that error.
    mGanchos->close = [conta = std::make_shared<int>(0)] {
        if (++*conta == 2) orv::Levanta(-2147217871, "Teste", "Close failed");
    };
    ChegaAoFim({true, true, true}, kConta);
    ASSERT_FALSE(HasFatalFailure());
    Termina();
    EXPECT_TRUE(mJanela->isVisible());
    const QJsonObject r = RelatorioEscrito();
    EXPECT_EQ(Desfechos(r), (std::map<QString, QString>{{"P1", "succeeded"}, {"P2", "succeeded"}, {"P3", "not_run"}}));
    EXPECT_FALSE(r["companies"][1]["database"].toString().isEmpty());
    EXPECT_EQ(r["stopped"]["by"].toString(), "error");
    EXPECT_EQ(r["stopped"]["description"].toString(), "Close failed");
    EXPECT_EQ(r["stopped"]["number"].toInt(), -2147217871);
    EXPECT_EQ(Contadores(), (std::vector<QString>{"1", "1", "0"}));
}

TEST_F(ParagemJanela, AReportThatCannotBeWrittenIsSaidAndTheRunStillEnds)
{
    // A folder put where the report goes while the run lasts, after Finish checked the name.
    NoTexto(1, [this] { QDir(mTemporaria.path()).mkdir("Tessaly.json"); });
    ChegaAoFim({true, false, false}, kConta);
    ASSERT_FALSE(HasFatalFailure());
    Termina();
    EXPECT_FALSE(mJanela->isVisible());
    EXPECT_EQ(Log(), Cabecalho() + Bloco("P1 - Delta") + Sucesso());
    ASSERT_EQ(mCaixas->Caixas().size(), 1u);
    EXPECT_EQ(mCaixas->Caixas()[0].tipo, basSubs::TipoCaixa::Aviso);
    EXPECT_TRUE(mCaixas->Textos()[0].startsWith(Texto(8142) + "\r\n\r\n")) << mCaixas->Textos()[0].toStdString();
}

TEST_F(ParagemJanela, WhileAStopWaitsTheProgressSaysSoAndALongNameEndsInAnEllipsis)
{
    const QString longo = "Companhia Geral de Comercio e Industria de Produtos Alimentares do Norte e Centro, S.A.";
    mBd.push_back(mInstalacao->Empresa(mSemUtilizadores, "P4", longo));
    const QString modelo = Texto(8143);
    const QString antes = modelo.left(modelo.indexOf("@1@"));
    struct Caso {
        const char* nome;
        bool sim;
        std::vector<bool> marcas;
        QString linha;
        bool cabe;  // the line fits whole
    } casos[] = {
        {"No: the company's line alone, ending in an ellipsis", false, {false, false, false, true}, "P4 - " + longo, false},
        {"Yes: the stop around a short line", true, {true, false, false, false}, "P1 - Delta", true},
        {"Yes: the stop around a long line, ending in an ellipsis", true, {false, false, false, true}, "P4 - " + longo, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Reinicia();
        ChegaAoFim(c.marcas, kConta);
        ASSERT_FALSE(HasFatalFailure());
        mResposta = [&](const QString&) { return c.sim; };
        const QString inicio = (c.sim ? antes : QString()) + c.linha.left(5);
        QString visto;
        NoTexto(1, [&] {
            NaJanela(mJanela.get(), [&] { QTest::mouseClick(mJanela->Botao[2], Qt::LeftButton); });
            visto = EsperaRotulo(mJanela->lblProgresso, [&](const QString& t) { return t.startsWith(inicio); });
        });
        Termina();
        ASSERT_EQ(mPerguntas.size(), 1u);
        if (c.cabe) {
            const orv::Variante linha[] = {c.linha};
            EXPECT_EQ(visto, StdGlobalizacao::FormataTexto(modelo, linha));
        } else {
            EXPECT_TRUE(visto.startsWith(inicio) && visto.endsWith(QChar(0x2026))) << visto.toStdString();
            EXPECT_EQ(visto.contains(antes), c.sim) << visto.toStdString();
        }
        EXPECT_LE(QFontMetrics(mJanela->lblProgresso->font()).horizontalAdvance(visto),
                  mJanela->lblProgresso->contentsRect().width())
            << visto.toStdString();
        EXPECT_FALSE(mJanela->isVisible());
        EXPECT_TRUE(Log().contains(Bloco(c.linha))) << "the log's line is whole";
        std::vector<QString> contadores(4, "0");
        contadores[c.marcas[0] ? 0 : 3] = "1";
        EXPECT_EQ(Contadores(), contadores) << "the text ran whole in the company the stop waited for";
    }
}

TEST_F(ParagemJanela, AQuestionStillOpenWhenTheRunEndsIsClosedBeforeTheLogIsOpened)
{
    // The system's question, a real box: it must go without the test's help.
    mPerguntador.reset();
    struct Caso {
        const char* nome;
        std::vector<bool> marcas;
        bool paragemPrimeiro;  // the stop is asked (Yes) before the question left open
        QString pergunta;
        std::map<QString, QString> desfechos;
    } casos[] = {
        {"the stop's question as the only company's text ends", {true, false, false}, false, Texto(8134),
         {{"P1", "succeeded"}}},
        {"the interruption's question as the company a stop waits for ends", {true, true, true}, true, Texto(8135),
         {{"P1", "succeeded"}, {"P2", "not_run"}, {"P3", "not_run"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Reinicia();
        ChegaAoFim(c.marcas, kConta);
        ASSERT_FALSE(HasFatalFailure());
        frmWizard2000& j = *mJanela;
        // From the run's thread: Cancel, then the question it opens.
        const auto pergunta = [&] {
            QMetaObject::invokeMethod(&j, [&] { QTest::mouseClick(j.Botao[2], Qt::LeftButton); }, Qt::QueuedConnection);
            return EsperaPergunta(&j);
        };
        QString aberta = "(none)";
        NoTexto(1, [&] {
            QMessageBox* caixa = pergunta();
            if (caixa && c.paragemPrimeiro) {
                NaJanela(&j, [&] { caixa->button(QMessageBox::Yes)->click(); });
                caixa = pergunta();
            }
            if (caixa) NaJanela(&j, [&] { aberta = caixa->text(); });
        });
        // What is open when the log is opened, on the run's thread.
        bool abertaAoAbrirLog = true;
        mLancador.reset();
        mLancador.emplace([&](const QString&, const QStringList&, QString*) {
            NaJanela(&j, [&] { abertaAoAbrirLog = QApplication::activeModalWidget() != nullptr; });
            mLancamentos.push_back({});
            return true;
        });
        // Should the question stay, the test fails rather than hangs.
        bool salvaguarda = false;
        QTimer vigia;
        vigia.setSingleShot(true);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            if (auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                salvaguarda = true;
                caixa->button(QMessageBox::No)->click();
            }
        });
        vigia.start(30000);
        Termina();
        EXPECT_FALSE(salvaguarda) << "the question stayed open after the run";
        EXPECT_EQ(aberta, c.pergunta);
        EXPECT_EQ(mLancamentos.size(), 1u);
        EXPECT_FALSE(abertaAoAbrirLog);
        EXPECT_FALSE(j.isVisible());
        EXPECT_EQ(Desfechos(RelatorioEscrito()), c.desfechos);
        EXPECT_EQ(RelatorioEscrito()["stopped"].isNull(), !c.paragemPrimeiro);
        EXPECT_EQ(Contadores()[0], "1") << "the text ran whole where it was running";
    }
}

// The company list's command, opened as the user opens it: a right-click.
class MenuFalhadas : public ParagemJanela {
protected:
    // Opens the window on page 4 of `linhaComando`'s instance (list position
    // `posicao`) and the company list's menu; the command's state.
    QAction* AbreMenuNaPagina4(const QString& linhaComando = QString(), int posicao = 1)
    {
        frmWizard2000& j = Abre(linhaComando);
        j.AbreMenu = [](QMenu*) {};
        j.AvancaPasso();
        EscolheVersao(posicao);
        if (!AvancaAte(4)) return nullptr;
        QTest::mouseClick(j.lvEmpresas->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        return j.PopEmpresas->findChild<QAction*>("mnuSelectFailed");
    }
};

// A FIFO planted where the report is read, in a temporary folder others may
// write to: opening the menu never waits on it, and the command is greyed as
// when no report is there; so is a device, or a report whose fields are not
// of their types.
TEST_F(MenuFalhadas, AFifoOrAnythingElseThatIsNoReportGreysTheCommandWithoutWaiting)
{
    const QString relatorio = mTemporaria.filePath("Tessaly.json");
    ASSERT_EQ(::mkfifo(QFile::encodeName(relatorio).constData(), 0600), 0);
    QAction* comando = AbreMenuNaPagina4();
    ASSERT_TRUE(comando);
    EXPECT_FALSE(comando->isEnabled());
    struct stat s{};
    EXPECT_TRUE(::lstat(QFile::encodeName(relatorio).constData(), &s) == 0 && S_ISFIFO(s.st_mode)) << "left as it was";
}

TEST_F(MenuFalhadas, TicksExactlyWhatTheLastRunOfThisInstanceLeftUndone)
{
    QAction* comando = AbreMenuNaPagina4();
    ASSERT_TRUE(comando);
    EXPECT_FALSE(comando->isEnabled()) << "no report yet";
    EXPECT_EQ(comando->text(), Texto(8141));

    // P2 fails and the user stops while it runs: P3 is not run.
    ExecutaSqlite(mBd[1], "DROP TABLE contador;");
    ChegaAoFim({true, true, true}, kConta);
    ASSERT_FALSE(HasFatalFailure());
    mResposta = [](const QString&) { return true; };
    NoTexto(2, [&] { NaJanela(mJanela.get(), [&] { QTest::mouseClick(mJanela->Botao[2], Qt::LeftButton); }); });
    Termina();
    ASSERT_EQ(Desfechos(RelatorioEscrito()), (std::map<QString, QString>{{"P1", "succeeded"}, {"P2", "failed"}, {"P3", "not_run"}}));

    comando = AbreMenuNaPagina4();
    ASSERT_TRUE(comando);
    EXPECT_TRUE(comando->isEnabled());
    EXPECT_EQ(Marcas(), (std::vector<bool>{true, true, true}));
    comando->trigger();
    EXPECT_EQ(Marcas(), (std::vector<bool>{false, true, true}));
    mJanela->lvEmpresas->topLevelItem(0)->setCheckState(0, Qt::Checked);
    mJanela->lvEmpresas->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    comando->trigger();
    EXPECT_EQ(Marcas(), (std::vector<bool>{false, true, true})) << "only those, whatever was ticked";

    // Another instance of the same release and line, with companies of the same codes.
    const orv::Instancia outra = mInstalacao->Instancia("A6", 1, "OUTRA");
    mInstalacao->Empresa(outra, "P2", "Epsilon");
    comando = AbreMenuNaPagina4("/I OUTRA");
    ASSERT_TRUE(comando);
    EXPECT_FALSE(comando->isEnabled()) << "the report is of another instance";
    comando = AbreMenuNaPagina4("/I default");
    ASSERT_TRUE(comando);
    EXPECT_TRUE(comando->isEnabled()) << "instance names ignore letter case";
}

// A run made from a terminal with the default log is the last run the
// command sees: tessaly-run keeps the same record beside that log.
TEST_F(MenuFalhadas, ARunFromATerminalIsTheLastRunItSees)
{
    ExecutaSqlite(mBd[1], "DROP TABLE contador;");
    const QString texto = mTemporaria.filePath("conta.sql");
    {
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kConta);
    }
    QProcess linha;
    linha.start(TESSALY_RUN, {"--release", "A6", "--line", "1", "--instance", "DEFAULT", "--sql", texto, "--quiet"});
    ASSERT_TRUE(linha.waitForFinished(60000));
    ASSERT_EQ(linha.exitCode(), 1) << linha.readAllStandardError().toStdString();
    EXPECT_EQ(Contadores(), (std::vector<QString>{"1", "-", "1"}));

    QAction* comando = AbreMenuNaPagina4();
    ASSERT_TRUE(comando);
    EXPECT_TRUE(comando->isEnabled());
    comando->trigger();
    EXPECT_EQ(Marcas(), (std::vector<bool>{false, true, false}));
}

TEST_F(MenuFalhadas, InTheThirdLineACompanysYearIsPartOfWhatFailed)
{
    const orv::Instancia contab = mInstalacao->Instancia("C", 1, "CONTAB");
    mInstalacao->Exercicio(contab, "ABC", "Alfa Contabilidade", 2025);
    mInstalacao->Exercicio(contab, "ABC", "Alfa Contabilidade", 2026);
    mInstalacao->Exercicio(contab, "XYZ", "Xis", 2025);
    // The report as a run of both years of ABC would leave it: 2025 failed.
    const std::vector<EmpresaMarcada> corridas{{ChaveEmpresa("ABC", 2025), "2025", "Alfa Contabilidade"},
                                              {ChaveEmpresa("ABC", 2026), "2026", "Alfa Contabilidade"}};
    RelatorioDoRun relatorio(*EntradaDoNumero(kEntradaTerceiraLinha), "CONTAB", false, corridas);
    const auto regista = [&](std::size_t indice, Desfecho desfecho, std::vector<ErroEmpresa> erros) {
        DesfechoEmpresa d = DesfechoPorExecutar(corridas[indice], true, indice);
        d.baseDados = "QVXABC" + QString::number(*d.ano);
        d.desfecho = desfecho;
        d.erros = std::move(erros);
        relatorio.Regista(d);
    };
    regista(0, Desfecho::Falha, {ErroEmpresa(1, "no such table")});
    regista(1, Desfecho::Sucesso, {});
    GravaRelatorio(mTemporaria.filePath("Tessaly.json"), relatorio.Termina());

    QAction* comando = AbreMenuNaPagina4("/I CONTAB", 14);
    ASSERT_TRUE(comando);
    ASSERT_TRUE(comando->isEnabled());
    comando->trigger();
    std::vector<QString> marcadas;
    for (int i = 0; i < mJanela->lvEmpresas->topLevelItemCount(); ++i)
        if (mJanela->lvEmpresas->topLevelItem(i)->checkState(0) == Qt::Checked)
            marcadas.push_back(TextoLinha(i, 0) + "/" + TextoLinha(i, 1));
    EXPECT_EQ(marcadas, std::vector<QString>{"ABC/2025"});
}

TEST_F(ParagemJanela, TheStopsTextsAreThereInEveryLanguage)
{
    const int32_t idioma = basSubs::lngIdioma;
    for (const int32_t lcid : {1033, 2057, 1036, 1046, 2070, 3082}) {
        SCOPED_TRACE(lcid);
        basSubs::lngIdioma = lcid;
        for (int32_t numero = 8134; numero <= 8143; ++numero) EXPECT_FALSE(Texto(numero).isEmpty()) << numero;
        EXPECT_EQ(Texto(8143).count("@1@"), 1) << "the progress names the company a stop waits for";
        // Buttons and the menu command each carry one access key.
        for (const int32_t numero : {8136, 8137, 8141}) EXPECT_EQ(Texto(numero).count('&'), 1) << numero;
        const QString resumo = Formata(Texto(8139), {7, 3}) + Formata(Texto(8140), {5});
        EXPECT_TRUE(resumo.contains('7') && resumo.contains('3') && resumo.contains('5') && !resumo.contains('@'))
            << resumo.toStdString();
    }
    basSubs::lngIdioma = idioma;
}
