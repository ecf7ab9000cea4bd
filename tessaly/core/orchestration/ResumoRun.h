// What a run's end says of it, from its report: the window's summary message
// and tessaly-run's summary on standard error count the same outcomes with
// the same texts.
#pragma once

#include "tessaly/core/report/RelatorioJson.h"

#include <QString>

namespace tessaly {

// A company as the summary names it: "CODE - name", "CODE/YEAR - name" in the third line.
QString NomeEmpresaResumo(const DesfechoEmpresa& empresa);

// A company's first error as the summary says it, on one line: "native -
// item" (orv::TextoDoItem) of its first item that is an error, else of its
// first; empty when it has none.
QString PrimeiroErroResumo(const DesfechoEmpresa& empresa);

// The counts of a run with failures (8139, with 8140 when some were not
// run), lines apart by CR LF; empty when no company failed.
QString ResumoFalhas(const Relatorio& relatorio);

// The whole summary: the counts of succeeded, failed and not run (a
// pre-flight: can be reached, cannot, not run), then each company that failed
// or cannot be reached with its first error, a line each; lines apart by CR
// LF. A text that cannot be had leaves its line out.
QString ResumoCompleto(const Relatorio& relatorio);

}  // namespace tessaly
