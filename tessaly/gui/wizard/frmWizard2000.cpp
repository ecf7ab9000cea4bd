// The window's life: construction runs its Load, closing drops the adapters,
// and while a run lasts, Cancel, Esc and closing ask to stop the run instead.
#include "tessaly/gui/wizard/frmWizard2000.h"

#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"

#include <QCloseEvent>
#include <QCursor>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>
#include <QTreeWidget>

frmWizard2000::frmWizard2000(const QString& linhaComando, QWidget* pai) : QDialog(pai), mLinhaComando(linhaComando)
{
    AbreMenu = [](QMenu* menu) { menu->popup(QCursor::pos()); };
    Desenha();
    // Load.
    PreparaAssistente();
    ConfiguraAssistente();
    PassoActual = 1;
    MostraPasso(PassoActual);
    FocaPasso(PassoActual);
}

frmWizard2000::~frmWizard2000()
{
    LibertaVersoes();
}

QString frmWizard2000::Texto(int32_t numero) const
{
    return StdGlobalizacao::DaTextoRecurso(QStringLiteral("ADM"), numero, basSubs::lngIdioma);
}

void frmWizard2000::Botao_Click(int indice)
{
    switch (indice) {
    case 0: RecuaPasso(); break;
    case 1: AvancaPasso(); break;
    case 2: reject(); break;
    }
}

QString frmWizard2000::TextoSeguro(int32_t numero) const
{
    try {
        return Texto(numero);
    } catch (...) {
        // The text itself cannot be had: its lookup's error is the one shown.
        orv::CapturaErro();
        return QString();
    }
}

void frmWizard2000::MostraFalhaInesperada()
{
    const orv::Erro erro = orv::CapturaErro();
    basSubs::MostraErro(erro.Origem(), false);
}

void frmWizard2000::done(int resultado)
{
    if (mEmExecucao) return;
    // Unload: the adapters go, and with them their engines.
    LibertaVersoes();
    QDialog::done(resultado);
}

void frmWizard2000::reject()
{
    // Esc and Cancel: while a run lasts, a request to stop it.
    if (mEmExecucao) {
        PedeParagem();
        return;
    }
    QDialog::reject();
}

void frmWizard2000::closeEvent(QCloseEvent* evento)
{
    if (mEmExecucao) {
        evento->ignore();
        PedeParagem();
        return;
    }
    LibertaVersoes();
    QDialog::closeEvent(evento);
}

bool frmWizard2000::eventFilter(QObject* objecto, QEvent* evento)
{
    // The company list's menu opens on a right-button release anywhere over the list.
    if (objecto == lvEmpresas->viewport() && evento->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(evento)->button() == Qt::RightButton) {
        ActualizaMenuEmpresas();
        AbreMenu(PopEmpresas);
        return true;
    }
    // Space ticks or unticks the current row whichever of its columns is
    // current: the list's own handling reaches only the column of the tick.
    if (objecto == lvEmpresas && evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Space && (tecla->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (QTreeWidgetItem* linha = lvEmpresas->currentItem())
                linha->setCheckState(0, linha->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            return true;
        }
    }
    // A tool button leaves Enter to the dialog, which would press Next.
    if (objecto == cmdOpers && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            cmdOpers->click();
            return true;
        }
    }
    return QDialog::eventFilter(objecto, evento);
}
