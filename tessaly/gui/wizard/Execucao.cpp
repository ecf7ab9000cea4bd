// Page 6's run: the window gathers the ticked rows and the text, runs them
// on a thread of its own, and shows the progress the run reports.
#include "tessaly/core/run/ExecucaoEmMassa.h"
#include "tessaly/core/run/RecolhaLinhas.h"
#include "tessaly/gui/wizard/ExecucaoFundo.h"
#include "tessaly/gui/wizard/frmWizard2000.h"

#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QTimer>
#include <QTreeWidget>
#include <chrono>
#include <exception>
#include <optional>

using namespace tessaly;

namespace {
// How often the window shows the run's latest figure: a screen's pace.
constexpr std::chrono::milliseconds kIntervaloProgresso{15};
}  // namespace

void frmWizard2000::ExecutaInstrucoes(std::size_t& processadas, const QString& ficheiroRecolha)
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
    // The run goes on its own thread and only leaves its figures behind; the
    // window shows the latest at a screen's pace, never holding the run up,
    // and the last one when the run ends.
    const QString texto = DaTextoSQL();
    // The gathered rows' new file, beside its name, before anything runs.
    std::optional<RecolhaLinhas> recolha;
    if (!ficheiroRecolha.isEmpty()) recolha.emplace(ficheiroRecolha);
    AcompanhamentoRun acompanhamento;
    acompanhamento.recolha = recolha ? &*recolha : nullptr;
    ProgressoPendente progresso;
    const auto mostra = [&] {
        if (const auto ultima = progresso.Toma()) ActualizaProgresso(ultima->first, ultima->second);
    };
    QTimer relogio;
    relogio.setInterval(kIntervaloProgresso);
    QObject::connect(&relogio, &QTimer::timeout, this, mostra);
    relogio.start();
    const auto fim = qScopeGuard(mostra);
    ExecutaEmFundo([&] {
        ExecutaEmMassa(Versoes, VersaoSeleccionada, texto, marcadas,
                       [&](const QString& t, int16_t p) { progresso.Actualiza(t, p); }, &processadas,
                       &acompanhamento);
    });
}

void frmWizard2000::ActualizaProgresso(const QString& texto, int16_t percentagem)
{
    // On the window's thread, with the latest figure the run reports: while
    // a company's text runs, that company and its figure are what shows.
    lblProgresso->setText(texto);
    pbarProgresso->setValue(percentagem);
}
