// The figures of a run over many company databases, taken in the same
// process and interleaved: the bare client library's loop, the same loop
// again (its ratio to the first is the measurement's noise), ExecutaEmMassa
// with a progress callback and its log (no widget), and the window's run
// from page 6, shown on the display or offscreen. Shared by the SQLite and
// PostgreSQL benchmarks, which differ only in the bare loop and the
// read-back.
#pragma once

#include <QString>
#include <functional>

class CenarioBench;
class frmWizard2000;

struct EnsaioExecucao {
    QString titulo;    // what the run is over, for the heading
    QString nomeBase;  // the bare loop's name in the figures
    double objectivo;  // the goal for the ratio against the bare loop
    int repeticoes;
    // The statement every figure runs: it writes `valor` in each database.
    std::function<QString(const QString& valor)> instrucao;
    // The bare loop over every database, running instrucao(valor).
    std::function<void(const QString& valor)> directo;
    // Reads every database back; stops the benchmark unless each holds `valor`.
    std::function<void(const QString& valor, const QString& figura)> confirma;
};

// `janela` is on page 6 over the instance whose every company is ticked.
// Runs the timed rounds, reading every database back (untimed) after each
// figure's every round; prints the figures, both ratios and what the window
// spent on painting and progress. True when both ratios meet the goal.
// What `figura` writes in round `ronda`: a value of its own in each round,
// so that a read-back tells that this round did its work.
QString ValorDaRonda(const QString& figura, int ronda);

bool ComparaExecucao(CenarioBench& cenario, frmWizard2000& janela, const EnsaioExecucao& ensaio);
