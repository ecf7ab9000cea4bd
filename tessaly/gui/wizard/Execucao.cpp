// Page 6's run: the window gathers the ticked rows and the text, and shows
// the progress the run reports.
#include "tessaly/core/run/ExecucaoEmMassa.h"
#include "tessaly/gui/wizard/frmWizard2000.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTreeWidget>
#include <exception>

void frmWizard2000::ExecutaInstrucoes(std::size_t& processadas)
{
    std::vector<EmpresaMarcada> marcadas;
    std::vector<QTreeWidgetItem*> linhas;
    for (int i = 0; i < lvEmpresas->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lvEmpresas->topLevelItem(i);
        if (item->checkState(0) != Qt::Checked) continue;
        marcadas.push_back({item->data(0, Qt::UserRole).toString(), item->text(1), item->text(2)});
        linhas.push_back(item);
    }
    // When the run stops, the companies the text reached lose their tick, so
    // that Finish again runs it only where it has not run.
    const int excepcoes = std::uncaught_exceptions();
    const auto desmarca = qScopeGuard([&] {
        if (std::uncaught_exceptions() > excepcoes)
            for (std::size_t i = 0; i < processadas; ++i) linhas[i]->setCheckState(0, Qt::Unchecked);
    });
    ExecutaEmMassa(Versoes, VersaoSeleccionada, DaTextoSQL(), marcadas,
                   [this](const QString& texto, int16_t percentagem) { ActualizaProgresso(texto, percentagem); }, &processadas);
}

void frmWizard2000::ActualizaProgresso(const QString& texto, int16_t percentagem)
{
    // Nothing repaints while a company's text runs, which may take minutes,
    // so the update that names the next company is painted at once: the
    // label and the bar show that company and its figure until its text is
    // done. The others (a company done, whose figure the next company's line
    // repeats at once) and a full pass of the event loop come at the pace a
    // screen can show, at most every 30 ms: on a fast run, a pass for every
    // company would cost more than the run itself. The first and the last
    // updates always show.
    const bool outraEmpresa = texto != lblProgresso->text();
    const bool devido = !mUltimaPintura.isValid() || mUltimaPintura.elapsed() >= 30 || percentagem == 100 ||
                        texto.isEmpty();
    if (!devido && !outraEmpresa) return;
    lblProgresso->setText(texto);
    pbarProgresso->setValue(percentagem);  // repaints the bar itself when its picture changes
    if (!devido) {
        lblProgresso->repaint();
        return;
    }
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    mUltimaPintura.restart();
}
