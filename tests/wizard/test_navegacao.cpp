// The shell: pages, Next and Back with the page history, the Finish caption,
// the checks behind Next, and closing by Esc and Cancel.
#include "AssistenteTeste.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include "Registo.h"
#include <QTreeWidget>

namespace {

struct EstadoBotoes {
    bool anterior, proximo, cancelar;
    bool operator==(const EstadoBotoes&) const = default;
};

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
    EXPECT_EQ(j.HistoricoPassos, (std::vector<int16_t>{0, 1, 2, 3, 4}));

    j.RecuaPasso();
    EXPECT_EQ(j.PassoActual, 4);
    j.RecuaPasso();
    EXPECT_EQ(j.PassoActual, 3) << "Back returns to the page left by the matching Next";
    EXPECT_EQ(j.txtPassword->text(), "segredo") << "Back undoes nothing";
    EXPECT_TRUE(mCaixas->Caixas().empty());
}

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

TEST_F(AssistenteTeste, NothingClosesTheWindowWhileTheRunLasts)
{
    frmWizard2000& j = Abre();
    j.AvancaPasso();
    EscolheVersao(1);
    ASSERT_TRUE(AvancaAte(5));
    j.txtQuerySQL->setPlainText("UPDATE clientes SET nome = nome;");
    ASSERT_TRUE(AvancaAte(6));

    bool tentou = false, visivelDepois = false;
    EstadoBotoes durante{};
    // Runs inside the run, when it lets the window process its messages.
    QTimer::singleShot(0, &j, [&] {
        tentou = true;
        durante = Botoes(j);
        QTest::keyClick(&j, Qt::Key_Escape);
        j.reject();
        j.close();
        visivelDepois = j.isVisible();
    });
    j.AvancaPasso();
    ASSERT_TRUE(tentou);
    EXPECT_EQ(durante, (EstadoBotoes{false, false, false}));
    EXPECT_TRUE(visivelDepois);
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
    mInstalacao->RemoveVersao("A6");  // the platform can no longer be opened
    j.AvancaPasso();
    EXPECT_TRUE(j.isVisible());
    EXPECT_EQ(j.PassoActual, 6);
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
        j.Botao[0]->click();
    }
    EXPECT_EQ(j.PassoActual, 2);
    EXPECT_EQ(j.HistoricoPassos, (std::vector<int16_t>{0, 1}));
    ASSERT_EQ(mCaixas->Caixas().size(), 1u);
    EXPECT_EQ(mCaixas->Caixas()[0].tipo, basSubs::TipoCaixa::Aviso);
    EXPECT_TRUE(mCaixas->Textos()[0].contains("429 - ")) << mCaixas->Textos()[0].toStdString();
    j.Botao[0]->click();
    EXPECT_EQ(j.PassoActual, 1) << "with the texts back, Back works";
}
