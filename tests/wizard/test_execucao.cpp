// The run, end to end: the window from page 1 to Finish over real company
// databases, then the log file byte for byte and every database read back.
#include "AssistenteTeste.h"
#include "ExecucaoEmMassa.h"
#include "Objecto.h"
#include "StdGlobalizacao.h"
#include "basSubs.h"
#include "clsLog.h"

#include "ServicoVigiado.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>

namespace {

const QByteArray kRegua(69, '=');
const QByteArray kSeparador(69, '-');

QByteArray L(const QString& texto)
{
    return texto.toUtf8() + "\r\n";
}

QByteArray Cabecalho()
{
    return L(StdGlobalizacao::DaTextoRecurso("ADM", 8127, basSubs::lngIdioma)) + kRegua + "\r\n";
}

QByteArray Bloco(const QString& linha)
{
    return "\r\n" + kSeparador + "\r\n" + L(linha) + kSeparador + "\r\n\r\n";
}

QByteArray Sucesso()
{
    return L(StdGlobalizacao::DaTextoRecurso("ADM", 8118, basSubs::lngIdioma));
}

QByteArray Falha(const QString& textoErro)
{
    return L(StdGlobalizacao::DaTextoRecurso("ADM", 8119, basSubs::lngIdioma)) + "\r\n" + L(textoErro);
}

}  // namespace

class ExecucaoTeste : public AssistenteTeste {
protected:
    void SetUp() override
    {
        AssistenteTeste::SetUp();
        // Line 1 has no users: page 2 leads straight to the companies.
        mP3 = mInstalacao->Empresa(mSemUtilizadores, "P3", "Zeta");
        mP1 = mInstalacao->FicheiroBd(mSemUtilizadores, "ORVP1");
        mP2 = mInstalacao->FicheiroBd(mSemUtilizadores, "ORVP2");
        for (const QString& f : {mP1, mP2, mP3}) ExecutaSqlite(f, "INSERT INTO clientes(nome) VALUES ('a');");
    }

    // Page 1 to page 6 with the given ticks and text.
    void ChegaAoFim(const std::vector<bool>& marcas, const QString& sql, int posicao = 1)
    {
        frmWizard2000& j = Abre();
        j.AvancaPasso();
        EscolheVersao(posicao);
        ASSERT_TRUE(AvancaAte(4));
        ASSERT_EQ(j.lvEmpresas->topLevelItemCount(), static_cast<int>(marcas.size()));
        for (size_t i = 0; i < marcas.size(); ++i)
            j.lvEmpresas->topLevelItem(static_cast<int>(i))->setCheckState(0, marcas[i] ? Qt::Checked : Qt::Unchecked);
        ASSERT_TRUE(AvancaAte(5));
        j.txtQuerySQL->setPlainText(sql);
        ASSERT_TRUE(AvancaAte(6));
    }
    // The same, then Finish.
    void Executa(const std::vector<bool>& marcas, const QString& sql, int posicao = 1)
    {
        ChegaAoFim(marcas, sql, posicao);
        if (!HasFatalFailure()) mJanela->AvancaPasso();
    }

    QByteArray Log() const
    {
        QFile f(mTemporaria.filePath("Tessaly.txt"));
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
    ASSERT_EQ(mLancamentos.size(), 1u);
    EXPECT_EQ(mLancamentos[0].mid(1), QStringList{mTemporaria.filePath("Tessaly.txt")}) << "the path as one argument";
    EXPECT_TRUE(mCaixas->Caixas().empty());
}

TEST_F(ExecucaoTeste, AFailureInTheSecondOfThreeIsLoggedAndTheRunGoesOn)
{
    ExecutaSqlite(mP2, "DROP TABLE clientes;");
    // Two statements in one text: the whole text is one command in each company.
    Executa({true, true, true}, "UPDATE clientes SET nome = 'um'; UPDATE clientes SET nome = nome || ' dois';");
    EXPECT_EQ(mJanela->result(), QDialog::Accepted);
    EXPECT_EQ(Log(), Cabecalho() + Bloco("P1 - Delta") + Sucesso() + Bloco("P2 - Epsilon") +
                         Falha("1: no such table: clientes\r\n") + Bloco("P3 - Zeta") + Sucesso());
    EXPECT_EQ(ConsultaSqlite(mP1, "SELECT nome FROM clientes"), "um dois");
    EXPECT_EQ(ConsultaSqlite(mP3, "SELECT nome FROM clientes"), "um dois");
    EXPECT_EQ(mLancamentos.size(), 1u);
}

TEST_F(ExecucaoTeste, APlatformThatCannotBeOpenedTouchesNothingAndWritesNoLog)
{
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
    mLancadorFalha = true;
    Executa({true, false, false}, "SELECT 1;");
    EXPECT_EQ(mJanela->result(), QDialog::Accepted);
    EXPECT_EQ(Log(), Cabecalho() + Bloco("P1 - Delta") + Sucesso());
    ASSERT_EQ(mCaixas->Caixas().size(), 1u);
    EXPECT_TRUE(mCaixas->Textos()[0].startsWith(mTemporaria.filePath("Tessaly.txt")));
    EXPECT_TRUE(mCaixas->Textos()[0].contains("no viewer here"));
}

TEST_F(ExecucaoTeste, ALogThatCannotBeWrittenEndsTheRunWithoutViewer)
{
    QDir(mTemporaria.path()).mkdir("Tessaly.txt");  // a folder where the log goes
    Executa({true, false, false}, "SELECT 1;");
    EXPECT_EQ(mJanela->result(), QDialog::Accepted) << "the run itself finished";
    EXPECT_TRUE(mLancamentos.empty());
    ASSERT_EQ(mCaixas->Caixas().size(), 2u);
    EXPECT_TRUE(mCaixas->Textos()[0].startsWith(Texto(8128)));
    EXPECT_EQ(mCaixas->Textos()[1], Texto(8120));
}

TEST_F(ExecucaoTeste, TheThirdLineNamesTheYearsDatabaseAndJoinsCodeAndYear)
{
    const orv::Instancia contab = mInstalacao->Instancia("C", 1, "CONTAB");
    const QString a2025 = mInstalacao->Exercicio(contab, "ABC", "Alfa Contabilidade", 2025);
    const QString a2026 = mInstalacao->Exercicio(contab, "ABC", "Alfa Contabilidade", 2026);
    mJanela.reset();
    frmWizard2000& j = Abre("/I CONTAB");
    j.AvancaPasso();
    EscolheVersao(14);
    ASSERT_TRUE(AvancaAte(4));
    j.lvEmpresas->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    ASSERT_TRUE(AvancaAte(5));
    j.txtQuerySQL->setPlainText("INSERT INTO lancamentos(valor) VALUES (10.5);");
    ASSERT_TRUE(AvancaAte(6));
    j.AvancaPasso();
    EXPECT_EQ(j.result(), QDialog::Accepted);
    EXPECT_EQ(Log(), Cabecalho() + Bloco("ABC2026 - Alfa Contabilidade") + Sucesso());
    EXPECT_EQ(ConsultaSqlite(a2026, "SELECT count(*) FROM lancamentos"), "1");
    EXPECT_EQ(ConsultaSqlite(a2025, "SELECT count(*) FROM lancamentos"), "0");
}

// The run without a window: its progress figures and error texts.
TEST_F(ExecucaoTeste, ProgressGoesByWholePercentagesOfTheTickedCompanies)
{
    AdaptadoresVersao versoes;
    versoes.Cria();
    versoes.Com(7, [](auto& a, auto linha) {
        if constexpr (!std::is_same_v<decltype(linha), SemLinha>) a.Inicializa("DEFAULT", linha);
    });
    std::vector<std::pair<QString, int16_t>> visto;
    const std::vector<EmpresaMarcada> tres{{"EP1", "Delta", ""}, {"EP2", "Epsilon", ""}, {"EP3", "Zeta", ""}};
    ExecutaEmMassa(versoes, 7, "SELECT 1;", tres, [&](const QString& t, int16_t p) { visto.emplace_back(t, p); });
    const std::vector<std::pair<QString, int16_t>> esperado{
        {"", 0}, {"P1 - Delta", 0}, {"P1 - Delta", 33}, {"P2 - Epsilon", 33},
        {"P2 - Epsilon", 66}, {"P3 - Zeta", 66}, {"P3 - Zeta", 100}};
    EXPECT_EQ(visto, esperado);

    visto.clear();
    ExecutaEmMassa(versoes, 7, "SELECT 1;", {tres[1]}, [&](const QString& t, int16_t p) { visto.emplace_back(t, p); });
    EXPECT_EQ(visto, (std::vector<std::pair<QString, int16_t>>{{"", 0}, {"P2 - Epsilon", 0}, {"P2 - Epsilon", 100}}));
}

namespace {
// A connection whose Execute fails with the errors a test gives it.
class LigacaoFalsa : public orv::ObjectoComMembros {
public:
    explicit LigacaoFalsa(std::vector<std::pair<int32_t, QString>> erros)
    {
        Membro("Execute", [](orv::Argumentos&) -> orv::Variante {
            orv::Levanta(-2147217900, "Provider", "Execution failed");
        });
        Membro("Errors", [erros](orv::Argumentos&) {
            std::vector<orv::Variante> itens;
            for (const auto& [numero, texto] : erros) {
                auto item = std::make_shared<ItemErro>(numero, texto);
                itens.emplace_back(orv::RefObjecto(item));
            }
            return orv::Variante(std::make_shared<orv::ColecaoValores>("Errors", std::move(itens), 0));
        });
    }
    QString NomeClasse() const override { return "Teste.Ligacao"; }

private:
    class ItemErro : public orv::Objecto {
    public:
        ItemErro(int32_t n, QString d) : mNumero(n), mTexto(std::move(d)) {}
        QString NomeClasse() const override { return "Teste.Erro"; }
        orv::Variante Chama(const QString& membro, orv::Argumentos& a) override
        {
            if (membro == "NativeError") return mNumero;
            if (membro == "Description") return mTexto;
            return Objecto::Chama(membro, a);
        }

    private:
        int32_t mNumero;
        QString mTexto;
    };
};
}  // namespace

TEST_F(ExecucaoTeste, TheErrorTextListsEveryItemOrTheCurrentError)
{
    struct Caso {
        std::vector<std::pair<int32_t, QString>> erros;
        QByteArray esperado;
    } casos[] = {
        {{{1, "no such table: x"}, {19, "constraint failed"}}, "1: no such table: x\r\n19: constraint failed\r\n"},
        {{}, "-2147217900 - Execution failed"},
    };
    for (const auto& c : casos) {
        clsLog log;
        log.Inicializa();
        ExecutaNaEmpresa(orv::Variante(std::make_shared<LigacaoFalsa>(c.erros)), "SELECT 1;", log);
        const QString caminho = log.GeraFicheiroLog();
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), Cabecalho() + Falha(QString::fromUtf8(c.esperado)));
    }
    EXPECT_EQ(DaTextoErro(orv::Variante(orv::RefObjecto())), QString("%1 - %2").arg(orv::ErroActual().Numero).arg(orv::ErroActual().Descricao))
        << "without a connection, the current error";
}

TEST_F(ExecucaoTeste, EveryLineOfTheLogEndsInCrLfWhenAnErrorHoldsLineBreaks)
{
    // A trigger's message of two lines, then one with a lone CR.
    ExecutaSqlite(mP1, "CREATE TRIGGER recusa BEFORE UPDATE ON clientes BEGIN SELECT RAISE(ABORT, 'primeira\nsegunda'); END;");
    ExecutaSqlite(mP3, "CREATE TRIGGER recusa BEFORE UPDATE ON clientes BEGIN SELECT RAISE(ABORT, 'um\rdois'); END;");
    Executa({true, true, true}, "UPDATE clientes SET nome = 'x';");
    const QByteArray log = Log();
    EXPECT_EQ(log, Cabecalho() + Bloco("P1 - Delta") + Falha("1811: primeira\r\nsegunda\r\n") + Bloco("P2 - Epsilon") +
                       Sucesso() + Bloco("P3 - Zeta") + Falha("1811: um\r\ndois\r\n"));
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
    UltimaPintura(QLabel* rotulo, QProgressBar* barra) : mRotulo(rotulo), mBarra(barra)
    {
        rotulo->installEventFilter(this);
        barra->installEventFilter(this);
    }
    bool eventFilter(QObject* objecto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint) {
            if (objecto == mRotulo) texto = mRotulo->text();
            if (objecto == mBarra) valor = mBarra->value();
        }
        return false;
    }
    QString texto = QStringLiteral("(never painted)");
    int valor = -1;

private:
    QLabel* mRotulo;
    QProgressBar* mBarra;
};
}  // namespace

TEST_F(ExecucaoTeste, WhileACompanysTextRunsTheWindowShowsThatCompanyAndItsFigure)
{
    // Nothing repaints while a text runs, however long it takes: what the
    // screen shows as Execute is called is what it shows throughout.
    auto ganchos = std::make_shared<GanchosServico>();
    ServicoVigiado servico("DovraneA6.Dovrane", ganchos);
    ChegaAoFim({true, true, true}, "UPDATE clientes SET nome = 'x';");
    ASSERT_FALSE(HasFatalFailure());
    UltimaPintura pintura(mJanela->lblProgresso, mJanela->pbarProgresso);
    std::vector<std::pair<QString, int>> vistos;
    ganchos->execute = [&] { vistos.emplace_back(pintura.texto, pintura.valor); };
    mJanela->AvancaPasso();
    EXPECT_EQ(mJanela->result(), QDialog::Accepted);
    EXPECT_EQ(vistos, (std::vector<std::pair<QString, int>>{{"P1 - Delta", 0}, {"P2 - Epsilon", 33}, {"P3 - Zeta", 66}}));
    EXPECT_EQ(pintura.valor, 100) << "the end shows too";
}
