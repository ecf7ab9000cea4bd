// Pages, Next, Back and the checks that guard Next.
#include "tessaly/gui/wizard/frmWizard2000.h"

#include "tessaly/core/common/basSubs.h"
#include "tessaly/gui/wizard/LimiteEscrita.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

using namespace tessaly;

void frmWizard2000::MostraPasso(int16_t passo)
{
    for (QWidget* w : {Header, static_cast<QWidget*>(WelcomeWater), WelcomeBack, CompletionBack,
                       static_cast<QWidget*>(Linha[0]), static_cast<QWidget*>(Linha[1])})
        w->hide();
    for (QWidget* painel : PainelEstado) painel->hide();

    auto mostraAgua = [this](QWidget* fundo) {
        WelcomeWater->move(0, 0);
        WelcomeWater->show();
        fundo->setGeometry(WelcomeWater->x() + WelcomeWater->width(), 0, fundo->width(), WelcomeWater->height());
        fundo->show();
    };
    if (passo == 1) {
        mostraAgua(WelcomeBack);
    } else if (passo >= 2 && passo <= 5) {
        Linha[0]->show();
        Linha[1]->show();
        Header->show();
        PainelEstado[passo - 2]->show();
        HeaderTitle->setText(TitulosPassos[passo - 1]);
        HeaderSubTitle->setText(DescricoesPassos[passo - 1]);
    } else if (passo == 6) {
        mostraAgua(CompletionBack);
    }
}

void frmWizard2000::AvancaPasso()
{
    if (PassoActual == 6) {
        if (Finaliza()) accept();
        return;
    }
    if (!ValidaPasso(PassoActual)) return;
    const int16_t novo = ProximoPasso(PassoActual);
    if (novo == 0) return;  // the question behind Next failed and was shown
    // Texts first: a lookup that fails leaves the page and its history as they were.
    const QString legenda = novo == 6 ? Texto(141) : QString();
    HistoricoPassos.push_back(PassoActual);
    if (novo == 6) Botao[1]->setText(legenda);
    if (novo > 1) Botao[0]->setEnabled(true);
    PassoActual = novo;
    MostraPasso(PassoActual);
    EntraPasso(PassoActual, true);
}

void frmWizard2000::RecuaPasso()
{
    // The bottom element is never popped: Back is disabled on page 1.
    if (HistoricoPassos.size() <= 1) return;
    const QString legenda = Texto(104);
    const int16_t anterior = HistoricoPassos.back();
    HistoricoPassos.pop_back();
    if (anterior == 1) Botao[0]->setEnabled(false);
    Botao[1]->setText(legenda);
    // Only Finish waits for a ticked company: Next is usable on every other
    // page, where its checks tell the user what is missing.
    Botao[1]->setEnabled(true);
    PassoActual = anterior;
    MostraPasso(PassoActual);
    EntraPasso(PassoActual, false);
}

bool frmWizard2000::ValidaPasso(int16_t passo)
{
    switch (passo) {
    case 2: return ValidaVersao();
    case 3: return ValidaLogin();
    case 4:
        if (ExisteEmpresaSeleccionada()) return true;
        basSubs::MostraMensagem(Texto(3143));
        lvEmpresas->setFocus();
        return false;
    case 5: return ValidaTextoSQL();
    default: return true;
    }
}

void frmWizard2000::EntraPasso(int16_t passo, bool avancando)
{
    switch (passo) {
    case 2: txtInstancia->setText(NomeInstancia); break;
    case 3:
        if (txtUtilizador->text().isEmpty()) PoeTextoInteiro(txtUtilizador, basSubs::DaNomeUtilizador());
        break;
    case 4:
        if (avancando) CarregaEmpresas();
        break;
    case 6: MostraProgresso(false); break;
    default: break;
    }
    FocaPasso(passo);
}

void frmWizard2000::FocaPasso(int16_t passo)
{
    // The page's first control, or, where it has none that takes the focus,
    // the default button: never the focus a hidden page or a disabled button
    // handed on to whatever came next (Back, or Cancel after a run).
    QWidget* primeiro = nullptr;
    switch (passo) {
    case 2: primeiro = cbVersao; break;
    case 3: primeiro = txtUtilizador->text().isEmpty() ? txtUtilizador : txtPassword; break;
    case 4: primeiro = lvEmpresas; break;
    case 5: primeiro = txtQuerySQL; break;
    case 6: primeiro = chkRecolha; break;
    default: break;
    }
    (primeiro && primeiro->isEnabled() ? primeiro : static_cast<QWidget*>(Botao[1]))->setFocus();
}

void frmWizard2000::MostraProgresso(bool visivel)
{
    fraProgresso->setVisible(visivel);
    Botao[0]->setEnabled(!visivel);
    // Finish with no company ticked would run nothing and replace the log
    // (a stopped run may have unticked them all).
    Botao[1]->setEnabled(Botao[0]->isEnabled() && ExisteEmpresaSeleccionada());
    // Cancel stays: during the run it asks to stop it.
    Botao[2]->setEnabled(true);
    // The run's choice of gathering rows is made: it holds until the run ends.
    chkRecolha->setEnabled(!visivel);
    txtRecolha->setEnabled(!visivel && chkRecolha->isChecked());
    cmdRecolha->setEnabled(!visivel && chkRecolha->isChecked());
}

bool frmWizard2000::Finaliza()
{
    const std::optional<QString> recolha = DaFicheiroRecolha();
    if (!recolha || !SaidasAceites(*recolha)) return false;
    MostraProgresso(true);
    mEmExecucao = true;
    std::size_t processadas = 0;
    try {
        ExecutaInstrucoes(processadas, *recolha);
    } catch (...) {
        mEmExecucao = false;
        orv::CapturaErro();
        // 8130: the companies the text reached keep its changes and are
        // unticked; 8121: it reached none.
        basSubs::MostraErro(TextoSeguro(processadas > 0 ? 8130 : 8121), false);
        MostraProgresso(false);
        FocaPasso(PassoActual);
        return false;
    }
    mEmExecucao = false;
    MostraProgresso(false);
    return true;
}

bool frmWizard2000::ExisteEmpresaSeleccionada()
{
    for (int i = 0; i < lvEmpresas->topLevelItemCount(); ++i)
        if (lvEmpresas->topLevelItem(i)->checkState(0) == Qt::Checked) return true;
    return false;
}

void frmWizard2000::LibertaVersoes()
{
    Versoes.Liberta();
}
