// Page 6's run: the window gathers the ticked rows and the text, and shows
// the progress the run reports.
#include "tessaly/core/run/ExecucaoEmMassa.h"
#include "tessaly/gui/wizard/frmWizard2000.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTreeWidget>

void frmWizard2000::ExecutaInstrucoes()
{
    std::vector<EmpresaMarcada> marcadas;
    for (int i = 0; i < lvEmpresas->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lvEmpresas->topLevelItem(i);
        if (item->checkState(0) != Qt::Checked) continue;
        marcadas.push_back({item->data(0, Qt::UserRole).toString(), item->text(1), item->text(2)});
    }
    ExecutaEmMassa(Versoes, VersaoSeleccionada, DaTextoSQL(), marcadas,
                   [this](const QString& texto, int16_t percentagem) { ActualizaProgresso(texto, percentagem); });
}

void frmWizard2000::ActualizaProgresso(const QString& texto, int16_t percentagem)
{
    // The label and the bar show what the run reports, at the pace a screen
    // can show it: on a fast run, laying out the label's text and painting
    // for every company would cost more than the run itself. The first and
    // the last figures always show.
    const bool devido = !mUltimaPintura.isValid() || mUltimaPintura.elapsed() >= 30 || percentagem == 100 ||
                        texto.isEmpty();
    if (!devido) return;
    lblProgresso->setText(texto);
    pbarProgresso->setValue(percentagem);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    mUltimaPintura.restart();
}
