// The shell: pages, Next and Back with the page history, the Finish caption,
// the checks behind Next, and closing by Esc and Cancel.
#include "AssistenteTeste.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include "contract/Registo.h"
#include <QTreeWidget>

namespace {

// The defaulted comparison lets a test check the three buttons in one expectation.
struct EstadoBotoes {
    bool anterior, proximo, cancelar;
    bool operator==(const EstadoBotoes&) const = default;
};

// Fixes the order that the expected values use: Botao[0] is Back, Botao[1] is Next or Finish,
// Botao[2] is Cancel.
EstadoBotoes Botoes(const frmWizard2000& j)
{
    return {j.Botao[0]->isEnabled(), j.Botao[1]->isEnabled(), j.Botao[2]->isEnabled()};
}

}  // namespace

TEST_F(AssistenteTeste, StartsOnTheWelcomePageWithBackDisabled)
{
    frmWizard2000& j = Abre();
    EXPECT_EQ(j.PassoActual, 1);
    EXPECT_EQ(PaginaVisivel(), 1);
    EXPECT_TRUE(j.Header->isHidden());
    EXPECT_EQ(Botoes(j), (EstadoBotoes{false, true, true}));
    EXPECT_EQ(j.Botao[1]->text(), Texto(104));
    EXPECT_TRUE(j.Botao[1]->isDefault());
    // The history holds the pages left behind, oldest first, without the current one. The 0 stands
    // before page 1, so the list is not empty even at the start.
    EXPECT_EQ(j.HistoricoPassos, std::vector<int16_t>{0});
    EXPECT_EQ(j.windowTitle(), Texto(8094));
    EXPECT_EQ(j.NomeInstancia, "DEFAULT");
    EXPECT_TRUE(j.fraProgresso->isHidden());
    EXPECT_TRUE(j.WelcomeMsg->font().bold());
    EXPECT_EQ(j.WelcomeMsg->font().pointSizeF(), 10);
    EXPECT_EQ(j.WelcomeMsg->font().family(), "Tahoma");
    EXPECT_EQ(j.txtQuerySQL->font().family(), "Courier New");
    EXPECT_EQ(j.Introd[0]->font().family(), "Tahoma");
}

TEST_F(AssistenteTeste, NextAndBackFollowTheHistoryThroughTheLogin)
{
    frmWizard2000& j = Abre();
    j.AvancaPasso();
    EXPECT_EQ(j.PassoActual, 2);
    EXPECT_EQ(PaginaVisivel(), 2);
    EXPECT_TRUE(j.Botao[0]->isEnabled());
    EXPECT_EQ(j.HeaderTitle->text(), Texto(8086));
    EXPECT_EQ(j.HeaderSubTitle->text(), Texto(8088));
    EXPECT_EQ(j.txtInstancia->text(), "DEFAULT");

    j.RecuaPasso();
    EXPECT_EQ(j.PassoActual, 1);
    EXPECT_FALSE(j.Botao[0]->isEnabled()) << "back on page 1, Back is disabled again";

    j.AvancaPasso();
    j.AvancaPasso();  // list position 0: release A6, line 0, an instance with users
    ASSERT_EQ(j.PassoActual, 3);
    EXPECT_EQ(j.HeaderTitle->text(), Texto(3902));
    j.txtPassword->setText("segredo");
    j.AvancaPasso();
    ASSERT_EQ(j.PassoActual, 4);
    j.AvancaPasso();
    ASSERT_EQ(j.PassoActual, 5);
    // On page 5 the last entry is 4, the page that Back shows next; each Next added the page it
    // left.
    EXPECT_EQ(j.HistoricoPassos, (std::vector<int16_t>{0, 1, 2, 3, 4}));

    j.RecuaPasso();
    EXPECT_EQ(j.PassoActual, 4);
    j.RecuaPasso();
    EXPECT_EQ(j.PassoActual, 3) << "Back returns to the page left by the matching Next";
    EXPECT_EQ(j.txtPassword->text(), "segredo") << "Back undoes nothing";
    EXPECT_TRUE(mCaixas->Caixas().empty());
}

// Next goes from 2 to 4 and records only the page it left, so the history is {0, 1, 2}. Back takes
// the 2 from its end and needs no rule of its own to pass over the login.
TEST_F(AssistenteTeste, AnInstanceWithoutUsersSkipsTheLoginBothWays)
{
    frmWizard2000& j = Abre();
    j.AvancaPasso();
    EscolheVersao(1);  // release A6, line 1: DEFAULT has no users
    j.AvancaPasso();
    EXPECT_EQ(j.PassoActual, 4);
    EXPECT_EQ(PaginaVisivel(), 4);
    j.RecuaPasso();
    EXPECT_EQ(j.PassoActual, 2);
    EXPECT_EQ(j.HistoricoPassos, (std::vector<int16_t>{0, 1}));
}

TEST_F(AssistenteTeste, TheCompletionPageCarriesTheFinishCaptionUntilBack)
{
    frmWizard2000& j = Abre();
    j.AvancaPasso();
    EscolheVersao(1);
    // With the login skipped, these two steps go from 2 to 4 and from 4 to 5.
    j.AvancaPasso();
    j.AvancaPasso();
    j.txtQuerySQL->setPlainText("UPDATE clientes SET nome = nome;");
    j.AvancaPasso();
    ASSERT_EQ(j.PassoActual, 6);
    EXPECT_EQ(PaginaVisivel(), 6);
    EXPECT_EQ(j.Botao[1]->text(), Texto(141));
    EXPECT_EQ(Botoes(j), (EstadoBotoes{true, true, true}));
    EXPECT_TRUE(j.fraProgresso->isHidden());
    j.RecuaPasso();
    EXPECT_EQ(j.PassoActual, 5);
    EXPECT_EQ(j.Botao[1]->text(), Texto(104));
}

// Only the space character counts as blank. Three spaces are refused, but a lone tab or line break
// passes, so replacing the check with a trim of all white space would change the result for "\n",
// "\t" and "  \r\n  ".
TEST_F(AssistenteTeste, TheSqlPageRefusesOnlySpacesAndNothing)
{
    frmWizard2000& j = Abre();
    j.AvancaPasso();
    EscolheVersao(1);
    ASSERT_TRUE(AvancaAte(5));
    struct Caso {
        const char* texto;
        bool passa;
    } casos[] = {{"", false}, {"   ", false}, {"\n", true}, {"\t", true}, {"  \r\n  ", true}, {" x ", true}};
    for (const auto& c : casos) {
        mCaixas->Limpa();
        // The page is set directly and ValidaPasso called on its own, so an accepted text does not
        // move the window on and each case starts from page 5. The boxes are cleared as well,
        // since the refusals are checked against an exact list.
        j.PassoActual = 5;
        j.MostraPasso(5);
        j.txtQuerySQL->setPlainText(c.texto);
        EXPECT_EQ(j.ValidaPasso(5), c.passa) << '"' << c.texto << '"';
        if (!c.passa) {
            EXPECT_EQ(mCaixas->Textos(), std::vector<QString>{Texto(8107)});
            EXPECT_EQ(mCaixas->Caixas()[0].tipo, basSubs::TipoCaixa::Informacao);
        } else {
            EXPECT_TRUE(mCaixas->Caixas().empty());
        }
    }
}

TEST_F(AssistenteTeste, EscAndCancelCloseAtOnceOnAnyPage)
{
    // Each round opens a new window and walks to the page. The version stays at list position 0,
    // whose instance has users, so the login is page 3 and needs the password filled in. Odd pages
    // close by Esc and even ones by Cancel.
    for (int pagina = 1; pagina <= 4; ++pagina) {
        frmWizard2000& j = Abre();
        if (pagina > 1) j.AvancaPasso();
        if (pagina > 2) {
            j.txtPassword->setText("segredo");
            j.AvancaPasso();
        }
        if (pagina > 3) j.AvancaPasso();
        ASSERT_EQ(j.PassoActual, pagina);
        if (pagina % 2)
            QTest::keyClick(&j, Qt::Key_Escape);
        else
            j.Botao[2]->click();
        EXPECT_FALSE(j.isVisible()) << "page " << pagina;
        EXPECT_EQ(j.result(), QDialog::Rejected);
        EXPECT_EQ(j.Versoes.Objecto(3), nullptr) << "closing drops the adapters";
    }
}

// AvancaPasso does not return until the run is over, so the attempts to close must come from
// inside it. The timer is queued first and fires when the run lets events through.
TEST_F(AssistenteTeste, WhileTheRunLastsCancelEscAndClosingAskToStopItAndNoGoesOn)
{
    frmWizard2000& j = Abre();
    j.AvancaPasso();
    EscolheVersao(1);
    ASSERT_TRUE(AvancaAte(5));
    j.txtQuerySQL->setPlainText("UPDATE clientes SET nome = nome;");
    ASSERT_TRUE(AvancaAte(6));

    bool tentou = false, visivelDepois = false;
    EstadoBotoes durante{};
    // Runs inside the run, when it lets the window process its messages;
    // every question is answered No.
    QTimer::singleShot(0, &j, [&] {
        tentou = true;
        durante = Botoes(j);
        QTest::mouseClick(j.Botao[2], Qt::LeftButton);
        QTest::keyClick(&j, Qt::Key_Escape);
        j.close();
        visivelDepois = j.isVisible();
    });
    j.AvancaPasso();
    // Fails if the run never processed events, in which case the values below would be just their
    // initial ones.
    ASSERT_TRUE(tentou);
    EXPECT_EQ(durante, (EstadoBotoes{false, false, true})) << "Back and Next stay disabled, Cancel does not";
    EXPECT_TRUE(visivelDepois);
    // One question each for the click, Esc and close(), and no more: a refused attempt must not
    // ask twice or leave a stop pending.
    EXPECT_EQ(mPerguntas, std::vector<QString>(3, Texto(8134))) << "each way asks the same question";
    EXPECT_FALSE(j.isVisible()) << "the run ended without error: the window closes";
    EXPECT_EQ(j.result(), QDialog::Accepted);
}

TEST_F(AssistenteTeste, ARunThatRaisesStaysOnTheCompletionPage)
{
    frmWizard2000& j = Abre();
    j.AvancaPasso();
    EscolheVersao(1);
    ASSERT_TRUE(AvancaAte(5));
    j.txtQuerySQL->setPlainText("SELECT 1;");
    ASSERT_TRUE(AvancaAte(6));
    // Removed only once page 6 is reached, so the steps before it still find the version and the
    // failure falls inside the run.
    mInstalacao->RemoveVersao("A6");  // the platform can no longer be opened
    j.AvancaPasso();
    EXPECT_TRUE(j.isVisible());
    EXPECT_EQ(j.PassoActual, 6);
    // The buttons disabled for the run must be enabled again, or the user could neither go back
    // nor retry.
    EXPECT_EQ(Botoes(j), (EstadoBotoes{true, true, true}));
    EXPECT_TRUE(j.fraProgresso->isHidden());
    ASSERT_EQ(mCaixas->Caixas().size(), 1u);
    EXPECT_EQ(mCaixas->Caixas()[0].tipo, basSubs::TipoCaixa::Aviso);
    EXPECT_TRUE(mCaixas->Caixas()[0].texto.startsWith(Texto(8121) + "\r\n\r\n429 - "));
}

TEST_F(AssistenteTeste, AFailureInAHandlerIsShownAndLeavesThePageAsItWas)
{
    frmWizard2000& j = Abre();
    j.Botao[1]->click();
    ASSERT_EQ(j.PassoActual, 2);
    {
        // The platform's texts go away in the middle of the session.
        orv::RegistoTemporario semTextos("TarvendA6.StdGlobalFunctions", [] { return orv::RefObjecto(); });
        // The press goes through the button, so the error passes through the click's handler,
        // which shows it in a box. The replacement registration yields an empty object and lasts
        // until the closing brace.
        j.Botao[0]->click();
    }
    EXPECT_EQ(j.PassoActual, 2);
    // The history must survive the failed Back whole: had the 1 already been taken off, the second
    // press below would not return to page 1.
    EXPECT_EQ(j.HistoricoPassos, (std::vector<int16_t>{0, 1}));
    ASSERT_EQ(mCaixas->Caixas().size(), 1u);
    EXPECT_EQ(mCaixas->Caixas()[0].tipo, basSubs::TipoCaixa::Aviso);
    EXPECT_TRUE(mCaixas->Textos()[0].contains("429 - ")) << mCaixas->Textos()[0].toStdString();
    j.Botao[0]->click();
    EXPECT_EQ(j.PassoActual, 1) << "with the texts back, Back works";
}

namespace {

// What a key press did to the window.
enum class Accao { Nenhuma, Recua, Avanca, Cancela, Executa, QuebraLinha, AbreMenu };

// Turns the value into words so that a failed comparison names both actions. The switch has no
// default, which lets compilers warn when an enumerator is added without a name.
const char* NomeAccao(Accao a)
{
    switch (a) {
    case Accao::Nenhuma: return "nothing";
    case Accao::Recua: return "Back";
    case Accao::Avanca: return "Next";
    case Accao::Cancela: return "Cancel";
    case Accao::Executa: return "Finish (the run)";
    case Accao::QuebraLinha: return "a line break in the SQL box";
    case Accao::AbreMenu: return "the text menu";
    }
    return "?";
}

}  // namespace

// Enter on a focused button presses that button, and so does Space; Enter in
// a box or the list presses the default button (Next or Finish), except in
// the SQL box, where it breaks the line. Driven as a user does: the window
// active, the focus on the control, the key sent to it.
TEST_F(AssistenteTeste, EnterAndSpacePressTheFocusedButtonAndEnterElsewhereTheDefault)
{
    // One key press: the page to reach, the object name of the control that gets the focus, the
    // key and the action expected. Qt tells the main Return key from Enter on the keypad, so both
    // are listed for many controls.
    struct Caso {
        int16_t pagina;
        const char* controlo;
        Qt::Key tecla;
        Accao accao;
    } casos[] = {
        {2, "Botao_0", Qt::Key_Return, Accao::Recua},
        {2, "Botao_0", Qt::Key_Enter, Accao::Recua},
        {2, "Botao_0", Qt::Key_Space, Accao::Recua},
        {2, "Botao_1", Qt::Key_Return, Accao::Avanca},
        {2, "Botao_1", Qt::Key_Enter, Accao::Avanca},
        {2, "Botao_1", Qt::Key_Space, Accao::Avanca},
        {2, "Botao_2", Qt::Key_Return, Accao::Cancela},
        {2, "Botao_2", Qt::Key_Enter, Accao::Cancela},
        {2, "Botao_2", Qt::Key_Space, Accao::Cancela},
        {2, "cbVersao", Qt::Key_Return, Accao::Avanca},
        {2, "txtInstancia", Qt::Key_Return, Accao::Avanca},
        {2, "txtInstancia", Qt::Key_Enter, Accao::Avanca},
        {3, "txtUtilizador", Qt::Key_Return, Accao::Avanca},
        {3, "txtPassword", Qt::Key_Return, Accao::Avanca},
        {3, "txtPassword", Qt::Key_Enter, Accao::Avanca},
        {3, "Botao_0", Qt::Key_Return, Accao::Recua},
        {4, "lvEmpresas", Qt::Key_Return, Accao::Avanca},
        {4, "lvEmpresas", Qt::Key_Enter, Accao::Avanca},
        {5, "txtQuerySQL", Qt::Key_Return, Accao::QuebraLinha},
        {5, "txtQuerySQL", Qt::Key_Enter, Accao::QuebraLinha},
        {5, "cmdOpers", Qt::Key_Return, Accao::AbreMenu},
        {5, "cmdOpers", Qt::Key_Space, Accao::AbreMenu},
        {5, "Botao_2", Qt::Key_Return, Accao::Cancela},
        {6, "Botao_0", Qt::Key_Return, Accao::Recua},
        {6, "Botao_0", Qt::Key_Enter, Accao::Recua},
        {6, "Botao_0", Qt::Key_Space, Accao::Recua},
        {6, "Botao_1", Qt::Key_Return, Accao::Executa},
        {6, "Botao_1", Qt::Key_Enter, Accao::Executa},
        {6, "Botao_1", Qt::Key_Space, Accao::Executa},
        {6, "Botao_2", Qt::Key_Return, Accao::Cancela},
        {6, "Botao_2", Qt::Key_Enter, Accao::Cancela},
        {6, "Botao_2", Qt::Key_Space, Accao::Cancela},
    };
    const QString sql = QStringLiteral("SELECT 1;");
    for (const auto& c : casos) {
        const std::string nome = std::to_string(c.pagina) + " " + c.controlo + " " +
                                 QKeySequence(c.tecla).toString().toStdString();
        // Cleared for each case because a run is recognised below by exactly one launch.
        mLancamentos.clear();
        frmWizard2000& j = Abre();
        std::vector<QMenu*> menus;
        // Records the menu in place of opening it, so the key press returns and the test can see
        // which menu was asked for.
        j.AbreMenu = [&](QMenu* menu) { menus.push_back(menu); };
        // Filled in before the walk, because Next refuses an empty SQL box; with the text in
        // place, AvancaAte can reach page 6.
        j.txtPassword->setText("segredo");
        j.txtQuerySQL->setPlainText(sql);
        ASSERT_TRUE(AvancaAte(c.pagina)) << nome;
        // With the cursor at the end, a line break gives exactly sql + "\n", the text looked for
        // below.
        j.txtQuerySQL->moveCursor(QTextCursor::End);
        j.activateWindow();
        // Qt reports a focus widget only while a window of the application is active, so setting
        // the focus earlier would leave the check below with null.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&j)) << nome;
        auto* alvo = j.findChild<QWidget*>(c.controlo);
        ASSERT_NE(alvo, nullptr) << nome;
        alvo->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), alvo) << nome;
        // A copy from before the key press, since the press may change the history. Its last entry
        // is the page that Back should show: on page 4 after a login it is 3.
        const auto historico = j.HistoricoPassos;

        QTest::keyClick(alvo, c.tecla);

        Accao feita = Accao::Nenhuma;
        // The order matters: a closed window is judged first, by its result, as its page number no
        // longer tells anything. Accepted with exactly one launch means the run; any other closing
        // counts as Cancel.
        if (!j.isVisible())
            feita = j.result() == QDialog::Accepted && mLancamentos.size() == 1 ? Accao::Executa : Accao::Cancela;
        else if (j.PassoActual == historico.back())
            feita = Accao::Recua;
        else if (j.PassoActual > c.pagina)
            feita = Accao::Avanca;
        else if (!menus.empty())
            feita = menus == std::vector<QMenu*>{j.PopTXT} ? Accao::AbreMenu : Accao::Nenhuma;
        else if (j.txtQuerySQL->toPlainText() != sql)
            feita = j.txtQuerySQL->toPlainText() == sql + "\n" ? Accao::QuebraLinha : Accao::Nenhuma;
        EXPECT_STREQ(NomeAccao(feita), NomeAccao(c.accao)) << nome;
        if (j.isVisible()) {
            // The default frame is on the focused button, else back on Next.
            auto* focado = qobject_cast<QPushButton*>(QApplication::focusWidget());
            // The focus is read after the key, as the page change may have moved it: Back from
            // page 2 disables the very button that was pressed. If the focus is on a push button
            // outside Botao, none of the three may be the default.
            for (QPushButton* b : j.Botao) EXPECT_EQ(b->isDefault(), b == (focado ? focado : j.Botao[1])) << nome;
        }
        if (c.accao != Accao::Executa) {
            EXPECT_TRUE(mLancamentos.empty()) << nome << ": no run";
        }
        EXPECT_TRUE(mCaixas->Caixas().empty()) << nome;
        mCaixas->Limpa();
    }
}

// The frames let the window's font reach what they hold: every control in
// them, inner parts included, is drawn at the window's size, as the labels
// and boxes outside them are.
TEST_F(AssistenteTeste, TheControlsInTheFramesHaveTheWindowsFont)
{
    frmWizard2000& j = Abre();
    const qreal tamanho = j.font().pointSizeF();
    // QFontInfo gives the font actually used for drawing, while font() gives the one requested.
    // The loop compares both, since equal requests could still be drawn differently.
    const QFontInfo fora(j.Label1[0]->font());
    ASSERT_EQ(fora.pointSizeF(), QFontInfo(j.font()).pointSizeF());
    int vistos = 0;
    for (QGroupBox* moldura : {j.Frame1[0], j.Frame1[1], j.fraProgresso}) {
        EXPECT_EQ(moldura->font().pointSizeF(), tamanho) << moldura->objectName().toStdString();
        // The search is recursive, so it also reaches the parts that Qt builds inside a control,
        // such as those of the drop-down.
        for (QWidget* w : moldura->findChildren<QWidget*>()) {
            if (w->window() != &j) continue;  // the drop-down's pop-up list is a window of its own
            const std::string nome = (moldura->objectName() + "/" + w->objectName() + " " + w->metaObject()->className()).toStdString();
            EXPECT_EQ(w->font().pointSizeF(), tamanho) << nome;
            EXPECT_EQ(QFontInfo(w->font()).pointSizeF(), fora.pointSizeF()) << nome;
            EXPECT_EQ(w->font().family(), "Tahoma") << nome;
            ++vistos;
        }
    }
    // Guards against a loop that found nothing, or too little, and so passed without checking the
    // controls named here.
    EXPECT_GE(vistos, 6) << "lblLinha, cbVersao, Label3, txtInstancia, lblProgresso, pbarProgresso";
}
