// Leaving a run whose thread is stuck in a driver call that never returns,
// one path for the window and tessaly-run: the record is completed and
// written from the leaving thread, then the process ends, since the stuck
// thread can be neither joined nor stopped.
#pragma once

#include "tessaly/core/report/RelatorioDoRun.h"
#include "tessaly/core/run/ParagemRun.h"

#include <optional>

namespace tessaly {

// The exit code of a process whose run the user left: a user's stop.
inline constexpr int kSaidaRunAbandonado = 3;

// Leaves the run `paragem` stops: its log ends with the company whose
// outcome cannot be known and those not run, and is written; `relatorio` is
// told the same. Nothing when the run is finishing its record itself.
std::optional<RunAbandonado> AbandonaRun(ParagemRun& paragem, RelatorioDoRun& relatorio);

// Ends the process at once with `codigo`, once the record is on disk:
// standard output and error flushed, no destructor run, the stuck thread
// left as it is.
[[noreturn]] void TerminaProcesso(int codigo = kSaidaRunAbandonado);

}  // namespace tessaly
