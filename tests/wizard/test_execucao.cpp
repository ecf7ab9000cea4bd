// The run, end to end: the window from page 1 to Finish over real company
// databases, then the log file byte for byte and every database read back.
#include "AssistenteTeste.h"
#include "contract/Objecto.h"
#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"
#include "tessaly/core/log/clsLog.h"
#include "tessaly/core/run/ExecucaoEmMassa.h"

#include "RegistoEsperado.h"
#include "ServicoVigiado.h"
#include "platform/base/ErrosPlataforma.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QThread>
#include <mutex>

using namespace tessaly;

using namespace RegistoEsperado;

class ExecucaoTeste : public AssistenteTeste {
protected:
    void SetUp() override
    {
        // Comes first: the installation used below is the base fixture's.
        AssistenteTeste::SetUp();
        // Line 1 has no users: page 2 leads straight to the companies.
        mP3 = mInstalacao->Empresa(mSemUtilizadores, "P3", "Zeta");
        // P1 and P2 are in the installation already, so only their files are looked up; P3 alone
        // is added here.
        mP1 = mInstalacao->FicheiroBd(mSemUtilizadores, "ORVP1");
        mP2 = mInstalacao->FicheiroBd(mSemUtilizadores, "ORVP2");
        for (const QString& f : {mP1, mP2, mP3}) ExecutaSqlite(f, "INSERT INTO clientes(nome) VALUES ('a');");
    }

    // Page 1 to page 6 with the given ticks and text, then Finish.
    void Executa(const std::vector<bool>& marcas, const QString& sql, int posicao = 1)
    {
        ChegaAoFim(marcas, sql, posicao);
        // A fatal assertion inside ChegaAoFim leaves only that function, so it is checked here;
        // otherwise Finish would be pressed on whatever page was reached. The tests read the
        // result and the databases straight after this, so they count on AvancaPasso returning
        // only when the run is over.
        if (!HasFatalFailure()) mJanela->AvancaPasso();
    }

    QByteArray Log() const
    {
        QFile f(mTemporaria.filePath("Tessaly.txt"));
        // A missing file gives a text no real log holds, so a failed comparison tells it from an
        // empty log.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no log)");
    }

    QString mP1, mP2, mP3;
};

TEST_F(ExecucaoTeste, OneTickedOfManyRunsThereAloneAndOpensTheLog)
{
    Executa({false, true, false}, "UPDATE clientes SET nome = 'feito';");
    EXPECT_FALSE(mJanela->isVisible());
    EXPECT_EQ(mJanela->result(), QDialog::Accepted);
    EXPECT_EQ(Log(), Cabecalho() + Bloco("P2 - Epsilon") + Sucesso());
    EXPECT_EQ(ConsultaSqlite(mP2, "SELECT nome FROM clientes"), "feito");
    EXPECT_EQ(ConsultaSqlite(mP1, "SELECT nome FROM clientes"), "a") << "unticked rows are not touched";
    EXPECT_EQ(ConsultaSqlite(mP3, "SELECT nome FROM clientes"), "a");
    // One entry for each viewer started: its first item is the program, and the rest are the
    // arguments compared below.
    ASSERT_EQ(mLancamentos.size(), 1u);
    EXPECT_EQ(mLancamentos[0].mid(1), QStringList{mTemporaria.filePath("Tessaly.txt")}) << "the path as one argument";
    EXPECT_TRUE(mCaixas->Caixas().empty());
}

TEST_F(ExecucaoTeste, AFailureInTheSecondOfThreeIsLoggedAndTheRunGoesOn)
{
    // Without its table the text fails in P2 alone, between two companies where it succeeds.
    ExecutaSqlite(mP2, "DROP TABLE clientes;");
    // Two statements in one text: the whole text is one command in each company.
    Executa({true, true, true}, "UPDATE clientes SET nome = 'um'; UPDATE clientes SET nome = nome || ' dois';");
    EXPECT_EQ(mJanela->result(), QDialog::Accepted);
    // The item's line brings its own CR LF and Falha adds another, so an empty line follows it
    // before the next heading.
    EXPECT_EQ(Log(), Cabecalho() + Bloco("P1 - Delta") + Sucesso() + Bloco("P2 - Epsilon") +
                         Falha("1: no such table: clientes (line 1)\r\n") + Bloco("P3 - Zeta") + Sucesso());
    // The value needs both statements, in order: the first alone would leave "um", the second
    // alone "a dois".
    EXPECT_EQ(ConsultaSqlite(mP1, "SELECT nome FROM clientes"), "um dois");
    EXPECT_EQ(ConsultaSqlite(mP3, "SELECT nome FROM clientes"), "um dois");
    EXPECT_EQ(mLancamentos.size(), 1u);
}

TEST_F(ExecucaoTeste, APlatformThatCannotBeOpenedTouchesNothingAndWritesNoLog)
{
    // The earlier log must come through unchanged: a run that never opened the platform may not
    // replace it.
    QFile antigo(mTemporaria.filePath("Tessaly.txt"));
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("log of an earlier run");
    antigo.close();
    frmWizard2000& j = Abre();
    j.AvancaPasso();
    EscolheVersao(1);
    ASSERT_TRUE(AvancaAte(5));
    j.txtQuerySQL->setPlainText("UPDATE clientes SET nome = 'x';");
    ASSERT_TRUE(AvancaAte(6));
    // The release goes only once page 6 is reached, because the earlier pages need it to list the
    // companies; what fails is then Finish opening the platform.
    mInstalacao->RemoveVersao("A6");
    j.AvancaPasso();
    EXPECT_TRUE(j.isVisible());
    EXPECT_EQ(Log(), "log of an earlier run");
    for (const QString& f : {mP1, mP2, mP3}) EXPECT_EQ(ConsultaSqlite(f, "SELECT nome FROM clientes"), "a");
    EXPECT_TRUE(mLancamentos.empty());
    ASSERT_EQ(mCaixas->Caixas().size(), 1u);
    EXPECT_TRUE(mCaixas->Textos()[0].startsWith(Texto(8121) + "\r\n\r\n429 - ")) << mCaixas->Textos()[0].toStdString();
}

TEST_F(ExecucaoTeste, AViewerThatCannotStartIsReportedAndTheRunStillFinishes)
{
    // Only the starting of the viewer fails; the text has run and the log is written by then, so
    // the dialog still ends as accepted.
    mLancadorFalha = true;
    Executa({true, false, false}, "SELECT 1;");
    EXPECT_EQ(mJanela->result(), QDialog::Accepted);
    EXPECT_EQ(Log(), Cabecalho() + Bloco("P1 - Delta") + Sucesso());
    ASSERT_EQ(mCaixas->Caixas().size(), 1u);
    // The box opens with the log's path, so the user can still find the file by hand, and also
    // holds the launcher's own error.
    EXPECT_TRUE(mCaixas->Textos()[0].startsWith(mTemporaria.filePath("Tessaly.txt")));
    EXPECT_TRUE(mCaixas->Textos()[0].contains("no viewer here"));
}

TEST_F(ExecucaoTeste, ALogThatCannotBeWrittenEndsTheRunWithoutViewer)
{
    // A folder put where the log goes while the run lasts, after Finish checked the name.
    auto ganchos = std::make_shared<GanchosServico>();
    ServicoVigiado servico("DovraneA6.Dovrane", ganchos);
    // The hook fires just before the text is sent. A folder of that name then keeps the log file
    // from being created at the end of the run.
    ganchos->execute = [this] { QDir(mTemporaria.path()).mkdir("Tessaly.txt"); };
    Executa({true, false, false}, "SELECT 1;");
    EXPECT_EQ(mJanela->result(), QDialog::Accepted) << "the run itself finished";
    EXPECT_TRUE(mLancamentos.empty());
    // The first box is the log's own warning; the second is the closing message, still shown
    // because every text ran.
    ASSERT_EQ(mCaixas->Caixas().size(), 2u);
    EXPECT_TRUE(mCaixas->Textos()[0].startsWith(Texto(8128)));
    EXPECT_EQ(mCaixas->Textos()[1], Texto(8120));
}

TEST_F(ExecucaoTeste, TheThirdLineNamesTheYearsDatabaseAndJoinsCodeAndYear)
{
    const orv::Instancia contab = mInstalacao->Instancia("C", 1, "CONTAB");
    // Two years of one company code make two rows and two databases, so the code alone cannot say
    // which one is meant.
    const QString a2025 = mInstalacao->Exercicio(contab, "ABC", "Alfa Contabilidade", 2025);
    const QString a2026 = mInstalacao->Exercicio(contab, "ABC", "Alfa Contabilidade", 2026);
    mJanela.reset();
    frmWizard2000& j = Abre("/I CONTAB");
    j.AvancaPasso();
    EscolheVersao(14);
    ASSERT_TRUE(AvancaAte(4));
    // Row 0 is the year 2025, so 2026 alone stays ticked; the heading then joins "ABC" and 2026
    // into "ABC2026".
    j.lvEmpresas->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    ASSERT_TRUE(AvancaAte(5));
    j.txtQuerySQL->setPlainText("INSERT INTO lancamentos(valor) VALUES (10.5);");
    ASSERT_TRUE(AvancaAte(6));
    j.AvancaPasso();
    EXPECT_EQ(j.result(), QDialog::Accepted);
    // The counts below prove that the text went to the ticked year's database and not to the other
    // year's.
    EXPECT_EQ(Log(), Cabecalho() + Bloco("ABC2026 - Alfa Contabilidade") + Sucesso());
    EXPECT_EQ(ConsultaSqlite(a2026, "SELECT count(*) FROM lancamentos"), "1");
    EXPECT_EQ(ConsultaSqlite(a2025, "SELECT count(*) FROM lancamentos"), "0");
}

// The run without a window: its progress figures and error texts.
TEST_F(ExecucaoTeste, ProgressGoesByWholePercentagesOfTheTickedCompanies)
{
    AdaptadoresVersao versoes;
    versoes.Cria();
    // The generic lambda is compiled for each type of line, SemLinha included, so `if constexpr`
    // is needed to drop the Inicializa call there. The adapter has to be initialised before
    // ExecutaEmMassa uses it under the same number.
    versoes.Com(7, [](auto& a, auto linha) {
        if constexpr (!std::is_same_v<decltype(linha), SemLinha>) a.Inicializa("DEFAULT", linha);
    });
    std::vector<std::pair<QString, int16_t>> visto;
    // The codes are given with a leading E, as in "EP1", while the progress text shows "P1 -
    // Delta", without that letter.
    const std::vector<EmpresaMarcada> tres{{"EP1", "Delta", ""}, {"EP2", "Epsilon", ""}, {"EP3", "Zeta", ""}};
    ExecutaEmMassa(versoes, 7, "SELECT 1;", tres, [&](const QString& t, int16_t p) { visto.emplace_back(t, p); });
    // Each company is reported twice, before its text with the companies done so far and after it
    // with one more. The figure is cut, not rounded: 1 of 3 gives 33, 2 of 3 gives 66 where
    // rounding would give 67, and 3 of 3 gives 100.
    const std::vector<std::pair<QString, int16_t>> esperado{
        {"", 0}, {"P1 - Delta", 0}, {"P1 - Delta", 33}, {"P2 - Epsilon", 33},
        {"P2 - Epsilon", 66}, {"P3 - Zeta", 66}, {"P3 - Zeta", 100}};
    EXPECT_EQ(visto, esperado);

    visto.clear();
    // With one company the figure is a share of the ticked ones alone, so it goes from 0 straight
    // to 100.
    ExecutaEmMassa(versoes, 7, "SELECT 1;", {tres[1]}, [&](const QString& t, int16_t p) { visto.emplace_back(t, p); });
    EXPECT_EQ(visto, (std::vector<std::pair<QString, int16_t>>{{"", 0}, {"P2 - Epsilon", 0}, {"P2 - Epsilon", 100}}));
}

namespace {
// A connection whose Execute succeeds or fails as a test says, leaving the
// error items it gives, or whose error collection cannot be read.
class LigacaoFalsa : public orv::ObjectoComMembros {
public:
    LigacaoFalsa(std::vector<orv::ItemErro> erros, bool errosFalham, bool executaFalha)
    {
        // The lambdas hold copies of the constructor's arguments, so the members keep answering
        // after the constructor has returned.
        Membro("Execute", [executaFalha](orv::Argumentos&) -> orv::Variante {
            if (executaFalha) orv::Levanta(-2147217900, "Provider", "Execution failed");
            return orv::Variante();
        });
        Membro("Errors", [erros, errosFalham](orv::Argumentos&) {
            // Raised with another number and text than Execute's, so a log that told this failure
            // instead of the text's own would show up in the comparison.
            if (errosFalham) orv::Levanta(-2147467259, "Provider", "Errors unavailable");
            std::vector<orv::Variante> itens;
            // Each item goes out as an object with named members, so the run has to read the
            // fields one by one and format them itself.
            for (const orv::ItemErro& e : erros) itens.emplace_back(orv::RefObjecto(std::make_shared<Item>(e)));
            return orv::Variante(std::make_shared<orv::ColecaoValores>("Errors", std::move(itens), 0));
        });
    }
    QString NomeClasse() const override { return "Teste.Ligacao"; }

private:
    class Item : public orv::Objecto {
    public:
        explicit Item(orv::ItemErro e) : mErro(std::move(e)) {}
        QString NomeClasse() const override { return "Teste.Erro"; }
        orv::Variante Chama(const QString& membro, orv::Argumentos& a) override
        {
            // The names are compared with their case here, unlike in ServicoVigiado.cpp, so the
            // code that reads an item must spell them as below; other names go to the base class.
            if (membro == "NativeError") return mErro.nativo;
            if (membro == "Description") return mErro.descricao;
            if (membro == "SQLState") return mErro.sqlState;
            if (membro == "Severity") return mErro.gravidade;
            // An item without a line answers with an empty value, not 0, and the log then leaves
            // out the "(line N)" ending.
            if (membro == "Line") return mErro.linha ? orv::Variante(int32_t(*mErro.linha)) : orv::Variante();
            return Objecto::Chama(membro, a);
        }

    private:
        orv::ItemErro mErro;
    };
};
}  // namespace

// The log of one company's text from its connection's items, formatted
// from their fields; a success keeps what the engine said, and a collection
// that cannot be read changes no outcome.
TEST_F(ExecucaoTeste, TheLogTellsEveryItemFromItsFieldsOrTheCurrentError)
{
    const orv::ItemErro semLinha(1, "no such table: x"), comLinha(19, "constraint failed", "", "ERROR", 3),
        aviso(-1, "careful", "01000", "WARNING"), nota(0, "inside", "00000", "NOTICE"),
        fatal(7, "terminating connection", "57P01", "FATAL", 2);
    const struct Caso {
        const char* nome;
        std::vector<orv::ItemErro> erros;
        bool errosFalham, executaFalha;
        QByteArray esperado;
        std::vector<orv::ItemErro> lidos;  // what the run is told
    } casos[] = {
        {"every item, in order", {semLinha, comLinha}, false, true,
         Falha("1: no such table: x\r\n19: constraint failed (line 3)\r\n"), {semLinha, comLinha}},
        {"severity where it is not a plain error, SQLSTATE where there is one", {nota, aviso, fatal}, false, true,
         Falha("0: NOTICE: SQLSTATE 00000: inside\r\n-1: WARNING: SQLSTATE 01000: careful\r\n"
               "7: FATAL: SQLSTATE 57P01: terminating connection (line 2)\r\n"),
         {nota, aviso, fatal}},
        {"no item: the current error", {}, false, true, Falha("-2147217900 - Execution failed"),
         {orv::ItemErro(-2147217900, "Execution failed")}},
        // The text failed all the same: that is what the log says.
        {"items that cannot be read", {semLinha}, true, true, Falha("-2147217900 - Execution failed"),
         {orv::ItemErro(-2147217900, "Execution failed")}},
        {"a success keeps its notice and warning", {nota, aviso}, false, false,
         Sucesso("0: NOTICE: SQLSTATE 00000: inside\r\n-1: WARNING: SQLSTATE 01000: careful\r\n"), {nota, aviso}},
        {"a success whose items cannot be read is a success", {aviso}, true, false, Sucesso(), {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The current error outlives a case, and a failing case leaves its own there. Cleared
        // first, it lets the check for 0 below prove that a success, even one whose items cannot
        // be read, sets none.
        orv::ErroActual() = orv::EstadoErro{};
        clsLog log;
        log.Inicializa();
        std::vector<ErroEmpresa> lidos;
        // Called directly with the false connection, with no window or service between, so the log
        // holds the header and this one result without a company heading.
        const bool sucesso = ExecutaNaEmpresa(
            orv::Variante(std::make_shared<LigacaoFalsa>(c.erros, c.errosFalham, c.executaFalha)), "SELECT 1;", log,
            TextosResultado::DoIdioma(), &lidos);
        EXPECT_EQ(sucesso, !c.executaFalha);
        // When the text fails and no item can be had, the run is still told one, made from the
        // current error's number and description.
        EXPECT_EQ(lidos, c.lidos);
        if (sucesso) {
            EXPECT_EQ(orv::ErroActual().Numero, 0) << "the current error stays as it was";
        }
        const QString caminho = log.GeraFicheiroLog();
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), Cabecalho() + c.esperado);
    }
    EXPECT_EQ(DaTextoErro(orv::Variante(orv::RefObjecto())), QString("%1 - %2").arg(orv::ErroActual().Numero).arg(orv::ErroActual().Descricao))
        << "without a connection, the current error";
}

TEST_F(ExecucaoTeste, EveryLineOfTheLogEndsInCrLfWhenAnErrorHoldsLineBreaks)
{
    // A trigger's message of two lines, then one with a lone CR.
    ExecutaSqlite(mP1, "CREATE TRIGGER recusa BEFORE UPDATE ON clientes BEGIN SELECT RAISE(ABORT, 'primeira\nsegunda'); END;");
    // The escapes are C++ ones, so the triggers hold a real LF in P1 and a real CR in P3. P2 has
    // no trigger and succeeds.
    ExecutaSqlite(mP3, "CREATE TRIGGER recusa BEFORE UPDATE ON clientes BEGIN SELECT RAISE(ABORT, 'um\rdois'); END;");
    Executa({true, true, true}, "UPDATE clientes SET nome = 'x';");
    const QByteArray log = Log();
    // Both kinds of break come out as CR LF. 1811 is SQLite's extended code for a constraint
    // raised by a trigger.
    EXPECT_EQ(log, Cabecalho() + Bloco("P1 - Delta") + Falha("1811: primeira\r\nsegunda (line 1)\r\n") + Bloco("P2 - Epsilon") +
                       Sucesso() + Bloco("P3 - Zeta") + Falha("1811: um\r\ndois (line 1)\r\n"));
    // Looks at each byte from both sides, an LF for the CR before it and a CR for the LF after it,
    // so a failure names the byte's position. The bounds tests keep the first and last bytes from
    // reading outside the log.
    for (qsizetype i = 0; i < log.size(); ++i) {
        if (log[i] == '\n') {
            EXPECT_TRUE(i > 0 && log[i - 1] == '\r') << "a bare LF at byte " << i;
        }
        if (log[i] == '\r') {
            EXPECT_TRUE(i + 1 < log.size() && log[i + 1] == '\n') << "a lone CR at byte " << i;
        }
    }
}

namespace {
// What the progress label and bar held when each was last painted: what the
// screen shows.
class UltimaPintura : public QObject {
public:
    // Watches the two widgets without owning them. The filter goes on the window's thread, before
    // the run starts, so the first paint of the run is not missed.
    UltimaPintura(QLabel* rotulo, QProgressBar* barra) : mRotulo(rotulo), mBarra(barra)
    {
        rotulo->installEventFilter(this);
        barra->installEventFilter(this);
    }
    // On the window's thread: what the label and the bar last painted.
    bool eventFilter(QObject* objecto, QEvent* evento) override
    {
        // A filter sees the event just before the widget does and on the same thread, so the value
        // read here is the one about to be drawn.
        if (evento->type() == QEvent::Paint) {
            // The window's thread writes these values while the run's thread reads them.
            const std::lock_guard fecho(mFecho);
            if (objecto == mRotulo) mTexto = mRotulo->text();
            if (objecto == mBarra) mValor = mBarra->value();
        }
        // False lets the event go on to the widget; true would stop it from painting.
        return false;
    }
    // From any thread.
    std::pair<QString, int> Visto() const
    {
        // Both values are copied under one lock, yet the label and the bar paint separately, so
        // for a moment the pair may join a new text with an old figure. EsperaPor therefore waits
        // for the whole pair.
        const std::lock_guard fecho(mFecho);
        return {mTexto, mValor};
    }
    // From the run's thread: waits until the window has painted `esperado`,
    // or a generous while has passed, and gives what was painted last.
    std::pair<QString, int> EsperaPor(const std::pair<QString, int>& esperado) const
    {
        // At most ten seconds, so a window that never paints the pair fails the comparison instead
        // of hanging the run. The lock is not held while sleeping, which leaves the window free to
        // paint.
        QDeadlineTimer prazo(10000);
        while (Visto() != esperado && !prazo.hasExpired()) QThread::msleep(1);
        return Visto();
    }

private:
    QLabel* mRotulo;
    QProgressBar* mBarra;
    mutable std::mutex mFecho;
    // Neither this text nor -1 is among the expected pairs, so a widget that never painted cannot
    // pass for one that did.
    QString mTexto = QStringLiteral("(never painted)");
    int mValor = -1;
};
}  // namespace

TEST_F(ExecucaoTeste, WhileACompanysTextRunsTheWindowShowsThatCompanyAndItsFigure)
{
    // The run goes on a thread of its own and the window keeps painting:
    // while a company's text runs, however long, the window comes to show
    // that company and its figure. Each text here waits for it.
    auto ganchos = std::make_shared<GanchosServico>();
    ServicoVigiado servico("DovraneA6.Dovrane", ganchos);
    ChegaAoFim({true, true, true}, "UPDATE clientes SET nome = 'x';");
    ASSERT_FALSE(HasFatalFailure());
    UltimaPintura pintura(mJanela->lblProgresso, mJanela->pbarProgresso);
    const std::vector<std::pair<QString, int>> esperados{{"P1 - Delta", 0}, {"P2 - Epsilon", 33}, {"P3 - Zeta", 66}};
    std::vector<std::pair<QString, int>> vistos;
    // The number of pairs already seen picks the next one expected: the first text waits for {"P1
    // - Delta", 0}, the second for {"P2 - Epsilon", 33}. The hook runs on the run's thread, and
    // `vistos` is read here only after AvancaPasso returns.
    ganchos->execute = [&] { vistos.push_back(pintura.EsperaPor(esperados.at(vistos.size()))); };
    mJanela->AvancaPasso();
    EXPECT_EQ(mJanela->result(), QDialog::Accepted);
    EXPECT_EQ(vistos, esperados);
    EXPECT_EQ(pintura.Visto().second, 100) << "the end shows too";
}

// A run that stops part-way: the record of what it changed, the ticks of
// the companies it reached, and Finish again over the rest.
class ParagemTeste : public ExecucaoTeste {
protected:
    void SetUp() override
    {
        ExecucaoTeste::SetUp();
        // Over the real service, now that the fixture has registered it.
        mServico = std::make_unique<ServicoVigiado>("DovraneA6.Dovrane", mGanchos);
        // Gives the first run the same start that a test with several cases asks for again before
        // each.
        Reinicia();
    }
    // Every company's database there with its counter at 0, no hooks, no
    // boxes, no viewer started, and an earlier run's log in place.
    void Reinicia()
    {
        for (const QString& f : {mP1, mP2, mP3}) {
            // A case may have deleted a database file, so the schema is put back before the
            // counter is made.
            if (!QFile::exists(f)) ExecutaSqlite(f, InstalacaoTeste::kEsquemaEmpresa);
            ExecutaSqlite(f, "DROP TABLE IF EXISTS contador; CREATE TABLE contador(n INTEGER); INSERT INTO contador VALUES (0);");
        }
        *mGanchos = GanchosServico{};
        mCaixas->Limpa();
        mLancamentos.clear();
        QFile antigo(mTemporaria.filePath("Tessaly.txt"));
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        // A stop that wrote no log would leave this text to be read, which matches no expected
        // log.
        antigo.write("log of an earlier run");
    }
    std::vector<QString> Contadores() const
    {
        std::vector<QString> n;
        // Always in the order P1, P2, P3, with "(none)" for a database that is not there.
        for (const QString& f : {mP1, mP2, mP3})
            n.push_back(QFile::exists(f) ? ConsultaSqlite(f, "SELECT n FROM contador") : QStringLiteral("(none)"));
        return n;
    }

    // Adds one instead of setting a value, so a text run twice in a company shows as 2.
    static constexpr const char* kConta = "UPDATE contador SET n = n + 1;";
    // The watched service keeps this same pointer, so hooks are changed through *mGanchos;
    // pointing mGanchos at a new object would leave the service with the old hooks.
    std::shared_ptr<GanchosServico> mGanchos = std::make_shared<GanchosServico>();
    std::unique_ptr<ServicoVigiado> mServico;
};

TEST_F(ParagemTeste, EachWayARunStopsLeavesATruthfulRecordAndTicks)
{
    // Makes a hook that raises in place of the real call. falha("Close") gives "-2147217871 -
    // Close failed" in the log.
    const auto falha = [](const char* membro) {
        return [membro] { orv::Levanta(-2147217871, "Teste", QString("%1 failed").arg(membro)); };
    };
    // The platform says it in the window's language.
    const auto semFicheiro = [](const QString& f) {
        const orv::Variante valores[] = {f};
        return QStringLiteral("%1 - %2")
            .arg(orv::ErroPlataforma::BaseDadosInexistente)
            .arg(StdGlobalizacao::FormataTexto(Texto(8210), valores));
    };
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        QByteArray log;
        // What stays ticked after the stop: the companies the text never reached. One that got the
        // text is unticked even if its connection then failed to close.
        std::vector<bool> marcas;
        std::vector<QString> contadores;
        // The number of the text that opens the warning: 8121 when no company was reached, 8130
        // when at least one was.
        int32_t aviso;
        bool finalizar;  // Finish enabled after the stop
    } casos[] = {
        {"a database missing: the text never reached it nor those after",
         [&] { QFile::remove(mP2); },
         Cabecalho() + Bloco("P1 - Delta") + Sucesso() + Paragem("P2 - Epsilon", semFicheiro(mP2), {"P2 - Epsilon", "P3 - Zeta"}),
         {false, true, true}, {"1", "(none)", "0"}, 8130, true},
        {"a connection that fails to close got the text",
         [&] {
             // The hook runs once per connection closed, so the second call is P2's. The count is
             // behind a shared pointer so that copies of the std::function go on with one count.
             mGanchos->close = [conta = std::make_shared<int>(0), f = falha("Close")] {
                 if (++*conta == 2) f();
             };
         },
         Cabecalho() + Bloco("P1 - Delta") + Sucesso() + Bloco("P2 - Epsilon") + Sucesso() +
             Paragem("P2 - Epsilon", "-2147217871 - Close failed", {"P3 - Zeta"}),
         {false, false, true}, {"1", "1", "0"}, 8130, true},
        {"the platform fails to close after every company ran",
         [&] { mGanchos->fechaPlataforma = falha("FechaPlataforma"); },
         Cabecalho() + Bloco("P1 - Delta") + Sucesso() + Bloco("P2 - Epsilon") + Sucesso() + Bloco("P3 - Zeta") + Sucesso() +
             Paragem("", "-2147217871 - FechaPlataforma failed", {}),
         {false, false, false}, {"1", "1", "1"}, 8130, false},
        {"the first company's database missing: nothing changed, the log says where it stopped",
         [&] { QFile::remove(mP1); },
         Cabecalho() + Paragem("P1 - Delta", semFicheiro(mP1), {"P1 - Delta", "P2 - Epsilon", "P3 - Zeta"}),
         {true, true, true}, {"(none)", "0", "0"}, 8121, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Must come before `prepara`, since it restores deleted databases and clears the hooks
        // that the case is about to set.
        Reinicia();
        c.prepara();
        Executa({true, true, true}, kConta);
        ASSERT_TRUE(mJanela->isVisible()) << "the run stopped: the window stays";
        EXPECT_EQ(mJanela->PassoActual, 6);
        EXPECT_EQ(Log(), c.log);
        // The viewer opens on a stopped run as well, as long as its log was written.
        EXPECT_EQ(mLancamentos.size(), 1u) << "a written log is shown";
        EXPECT_EQ(Marcas(), c.marcas);
        EXPECT_EQ(Contadores(), c.contadores);
        ASSERT_EQ(mCaixas->Caixas().size(), 1u);
        EXPECT_TRUE(mCaixas->Textos()[0].startsWith(Texto(c.aviso) + "\r\n\r\n")) << mCaixas->Textos()[0].toStdString();
        EXPECT_TRUE(mJanela->Botao[0]->isEnabled());
        EXPECT_EQ(mJanela->Botao[1]->isEnabled(), c.finalizar) << "Finish only while a company is ticked";
        EXPECT_TRUE(mJanela->Botao[2]->isEnabled());
    }
}

TEST_F(ParagemTeste, FinishAgainRunsTheTextOnlyWhereItHasNotRun)
{
    QFile::remove(mP2);
    Executa({true, true, true}, kConta);
    ASSERT_TRUE(mJanela->isVisible());
    // The new file needs the counter table as well as the schema, since both went with the deleted
    // one.
    ExecutaSqlite(mP2, QString(InstalacaoTeste::kEsquemaEmpresa) + "CREATE TABLE contador(n INTEGER); INSERT INTO contador VALUES (0);");
    mJanela->AvancaPasso();  // Finish again, the database back
    EXPECT_EQ(mJanela->result(), QDialog::Accepted);
    EXPECT_EQ(Contadores(), (std::vector<QString>{"1", "1", "1"})) << "once in each company";
    // The second run's log replaces the first, so P1, which ran before the stop, is not in it.
    EXPECT_EQ(Log(), Cabecalho() + Bloco("P2 - Epsilon") + Sucesso() + Bloco("P3 - Zeta") + Sucesso());
    EXPECT_EQ(mLancamentos.size(), 2u);
}

TEST_F(ParagemTeste, TheStoppedRunsTextsAreThereInEveryLanguage)
{
    // The language is shared by the whole process, so it is put back at the end. The checks in the
    // loop are EXPECTs, which do not leave the test before that.
    const int32_t idioma = basSubs::lngIdioma;
    for (const int32_t lcid : {1033, 2057, 1036, 1046, 2070, 3082}) {
        SCOPED_TRACE(lcid);
        basSubs::lngIdioma = lcid;
        for (const int32_t numero : {8130, 8132, 8133}) EXPECT_FALSE(Texto(numero).isEmpty()) << numero;
        const orv::Variante linha[] = {QStringLiteral("P2 - Epsilon")};
        const QString titulo = StdGlobalizacao::FormataTexto(Texto(8131), linha);
        // No "@" left means that the placeholder @1@ was found and filled in.
        EXPECT_TRUE(titulo.contains("P2 - Epsilon") && !titulo.contains('@')) << titulo.toStdString();
    }
    basSubs::lngIdioma = idioma;
}

TEST_F(ParagemTeste, AStoppedRunWhoseLogCannotBeWrittenSaysSoAndStillUnticks)
{
    // Reinicia left a log file there, and mkdir cannot make a folder while a file has that name.
    QFile::remove(mTemporaria.filePath("Tessaly.txt"));
    // A folder put where the log goes while the run lasts, after Finish checked the name.
    mGanchos->execute = [this] { QDir(mTemporaria.path()).mkdir("Tessaly.txt"); };
    // P1 and P2 get the text and the run stops at P3, so the stop and the unwritable log meet in
    // one run.
    QFile::remove(mP3);
    Executa({true, true, true}, kConta);
    ASSERT_TRUE(mJanela->isVisible());
    EXPECT_TRUE(mLancamentos.empty());
    // The log's own warning, then the stop's: never "the run has finished".
    ASSERT_EQ(mCaixas->Caixas().size(), 2u);
    EXPECT_TRUE(mCaixas->Textos()[0].startsWith(Texto(8128)));
    EXPECT_TRUE(mCaixas->Textos()[1].startsWith(Texto(8130) + "\r\n\r\n" +
                                                 QString::number(orv::ErroPlataforma::BaseDadosInexistente) + " - "))
        << mCaixas->Textos()[1].toStdString();
    // The ticks follow what ran, not what could be logged, so Finish again would not repeat the
    // text in P1 and P2.
    EXPECT_EQ(Marcas(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(Contadores(), (std::vector<QString>{"1", "1", "(none)"}));
}

TEST_F(ParagemTeste, AfterAnyStopBackAndTickingMakeNextAndFinishUsableAgain)
{
    const auto falha = [](const char* membro) {
        return [membro] { orv::Levanta(-2147217871, "Teste", QString("%1 failed").arg(membro)); };
    };
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        std::vector<bool> marcas;          // after the stop
        // Counts both runs. Where the stop came after P3 had its text, P3 ends at 2; where it came
        // earlier, at 1. A database made anew starts again at 0.
        std::vector<QString> contadores;   // after Finish again, in P3 alone
    } casos[] = {
        {"at the first company, reaching none", [&] { QFile::remove(mP1); }, {true, true, true}, {"0", "0", "1"}},
        {"at the second company", [&] { QFile::remove(mP2); }, {false, true, true}, {"1", "0", "1"}},
        {"at the last company, its connection failing to close",
         [&] {
             mGanchos->close = [conta = std::make_shared<int>(0), f = falha("Close")] {
                 // The third connection closed is P3's, so by then all three companies have had
                 // the text.
                 if (++*conta == 3) f();
             };
         },
         {false, false, false}, {"1", "1", "2"}},
        {"closing the platform after every company", [&] { mGanchos->fechaPlataforma = falha("FechaPlataforma"); },
         {false, false, false}, {"1", "1", "2"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Reinicia();
        c.prepara();
        Executa({true, true, true}, kConta);
        ASSERT_TRUE(mJanela->isVisible());
        frmWizard2000& j = *mJanela;
        EXPECT_EQ(Marcas(), c.marcas);
        // The cause put right, the counters as the stop left them.
        *mGanchos = GanchosServico{};
        // Only missing files are made anew. Reinicia would also set the other counters to 0 and
        // hide what the stopped run did.
        for (const QString& f : {mP1, mP2, mP3})
            if (!QFile::exists(f))
                ExecutaSqlite(f, QString(InstalacaoTeste::kEsquemaEmpresa) +
                                     "CREATE TABLE contador(n INTEGER); INSERT INTO contador VALUES (0);");
        // Back to page 1: Next usable on every page on the way (line 1 has no login page).
        for (const int16_t pagina : {5, 4, 2, 1}) {
            // Real clicks, because a disabled button ignores them, whereas calling the window's
            // method would not show that the user can get there.
            QTest::mouseClick(j.Botao[0], Qt::LeftButton);
            ASSERT_EQ(j.PassoActual, pagina);
            EXPECT_TRUE(j.Botao[1]->isEnabled()) << "Next on page " << pagina;
        }
        // And forward again: the list filled anew, P3 alone ticked, Finish runs it.
        ASSERT_TRUE(AvancaAte(4));
        for (int i = 0; i < 2; ++i) j.lvEmpresas->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        ASSERT_TRUE(AvancaAte(6));
        ASSERT_TRUE(j.Botao[1]->isEnabled()) << "Finish";
        QTest::mouseClick(j.Botao[1], Qt::LeftButton);
        EXPECT_FALSE(j.isVisible());
        EXPECT_EQ(j.result(), QDialog::Accepted);
        EXPECT_EQ(Contadores(), c.contadores);
        // The whole log is that of the second run, with nothing carried over from the stopped one.
        EXPECT_EQ(Log(), Cabecalho() + Bloco("P3 - Zeta") + Sucesso());
    }
}
