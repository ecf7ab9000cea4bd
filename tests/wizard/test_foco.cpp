// Where the focus goes, driven by real keys: entering a page puts it on the
// page's first control, or on the default button where there is none, so
// that Enter does on every page what the page is for; after a run that
// stopped, Enter never closes the window.
#include "AssistenteTeste.h"
#include "ServicoVigiado.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

class FocoTeste : public AssistenteTeste {
protected:
    // The window open, active, its focus where start-up left it.
    frmWizard2000& AbreActiva()
    {
        frmWizard2000& j = Abre();
        j.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&j));
        return j;
    }
    static std::string Focado()
    {
        const QWidget* f = QApplication::focusWidget();
        return f ? f->objectName().toStdString() : std::string("(none)");
    }
    // The button's access key (Alt and its letter) pressed where the focus
    // is, as a user presses it; true once the window has left page `de`.
    bool TeclaDeAcesso(QPushButton* botao, int16_t de)
    {
        const QKeySequence tecla = QKeySequence::mnemonic(botao->text());
        if (tecla.isEmpty() || !QApplication::focusWidget()) return false;
        QTest::keyClick(QApplication::focusWidget(), tecla[0].key(), tecla[0].keyboardModifiers());
        // The button takes the key as a click it shows pressed for a moment.
        return QTest::qWaitFor([&] { return mJanela->PassoActual != de; });
    }
    QString BaseDados(const char* nome) { return mInstalacao->FicheiroBd(mSemUtilizadores, nome); }
};

}  // namespace

TEST_F(FocoTeste, EachPageEntersOnItsFirstControlByNextAndByBackAlike)
{
    frmWizard2000& j = AbreActiva();
    EXPECT_EQ(Focado(), "Botao_1") << "page 1 has no control: the default button";
    // Release A6 line 0: an instance with users, so the login page is on the way.
    const char* adiante[] = {"cbVersao", "txtPassword", "lvEmpresas", "txtQuerySQL", "chkRecolha"};
    for (int16_t pagina = 1; pagina <= 5; ++pagina) {
        SCOPED_TRACE(pagina);
        if (pagina == 3) QTest::keyClicks(j.txtPassword, "segredo");
        if (pagina == 5) QTest::keyClicks(j.txtQuerySQL, "SELECT 1;");
        ASSERT_TRUE(TeclaDeAcesso(j.Botao[1], pagina)) << Focado();
        EXPECT_EQ(j.PassoActual, pagina == 2 ? 3 : pagina + 1);
        EXPECT_EQ(Focado(), adiante[pagina - 1]);
    }
    const char* atras[] = {"Botao_1", "cbVersao", "txtPassword", "lvEmpresas", "txtQuerySQL"};
    for (int16_t pagina = 6; pagina >= 2; --pagina) {
        SCOPED_TRACE(pagina);
        ASSERT_TRUE(TeclaDeAcesso(j.Botao[0], pagina)) << Focado();
        EXPECT_EQ(Focado(), atras[pagina - 2]);
    }
    EXPECT_EQ(j.PassoActual, 1);
    EXPECT_TRUE(mCaixas->Caixas().empty());
}

TEST_F(FocoTeste, EnterOnTheCompletionPageReachedFromTheSqlBoxRunsTheText)
{
    frmWizard2000& j = AbreActiva();
    ASSERT_TRUE(TeclaDeAcesso(j.Botao[1], 1));
    EscolheVersao(1);
    ASSERT_TRUE(TeclaDeAcesso(j.Botao[1], 2));
    ASSERT_TRUE(TeclaDeAcesso(j.Botao[1], 4));
    QTest::keyClicks(j.txtQuerySQL, "INSERT INTO clientes(nome) VALUES ('feito');");
    ASSERT_EQ(Focado(), "txtQuerySQL");
    ASSERT_TRUE(TeclaDeAcesso(j.Botao[1], 5));
    ASSERT_EQ(j.PassoActual, 6);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(j.isVisible());
    EXPECT_EQ(j.result(), QDialog::Accepted) << "Finish, not Back";
    EXPECT_EQ(mLancamentos.size(), 1u);
    for (const char* bd : {"ORVP1", "ORVP2"})
        EXPECT_EQ(ConsultaSqlite(BaseDados(bd), "SELECT count(*) FROM clientes WHERE nome = 'feito'"), "1") << bd;
}

TEST_F(FocoTeste, AfterARunStoppedByAnErrorEnterNeverClosesTheWindow)
{
    auto ganchos = std::make_shared<GanchosServico>();
    const ServicoVigiado servico("DovraneA6.Dovrane", ganchos);
    const auto falha = [] { orv::Levanta(-2147217871, "Teste", "FechaPlataforma failed"); };
    struct Caso {
        const char* nome;
        bool outraVez;  // Finish is usable again: Enter runs the rest
    } casos[] = {
        {"P2's database missing: P2 stays ticked", true},
        {"the platform fails to close after both companies: none is left ticked", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        mCaixas->Limpa();
        mLancamentos.clear();
        const QString p2 = BaseDados("ORVP2");
        if (c.outraVez) {
            ASSERT_TRUE(QFile::rename(p2, p2 + ".fora"));
        } else {
            ganchos->fechaPlataforma = falha;
        }
        ChegaAoFim({true, true}, "INSERT INTO clientes(nome) VALUES ('feito');");
        ASSERT_FALSE(HasFatalFailure());
        frmWizard2000& j = *mJanela;
        j.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&j));
        QTest::keyClick(j.Botao[1], Qt::Key_Return);  // Finish
        ASSERT_TRUE(j.isVisible());
        ASSERT_EQ(mCaixas->Caixas().size(), 1u) << "the stop's warning";
        EXPECT_EQ(Focado(), "chkRecolha") << "the page's first control, as on entering it";
        EXPECT_EQ(j.Botao[1]->isEnabled(), c.outraVez);

        ganchos->fechaPlataforma = nullptr;
        if (c.outraVez) {
            ASSERT_TRUE(QFile::rename(p2 + ".fora", p2));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (c.outraVez) {
            EXPECT_FALSE(j.isVisible());
            EXPECT_EQ(j.result(), QDialog::Accepted) << "Enter is Finish, over the company still ticked";
        } else {
            EXPECT_TRUE(j.isVisible()) << "Enter is not Cancel, and Finish has nothing to run";
        }
        // Read back: the text ran once in each company either way.
        for (const char* bd : {"ORVP1", "ORVP2"})
            EXPECT_EQ(ConsultaSqlite(BaseDados(bd), "SELECT count(*) FROM clientes WHERE nome = 'feito'"), "1") << bd;
        for (const char* bd : {"ORVP1", "ORVP2"}) ExecutaSqlite(BaseDados(bd), "DELETE FROM clientes WHERE nome = 'feito';");
    }
}
