// The pieces of a run's log that its end and a leave of the run share.
#pragma once

#include "tessaly/core/log/clsLog.h"
#include "tessaly/core/run/ExecucaoEmMassa.h"

#include <QString>
#include <cstddef>
#include <vector>

namespace tessaly {

// The companies from `feitas` on, which the text never reached, under `titulo`.
void RegistaNaoExecutadas(clsLog& log, const QString& titulo, const std::vector<EmpresaMarcada>& marcadas,
                          bool terceira, std::size_t feitas);

// A company's messages as the log lists them: "native: item" each, ending in CR LF.
QString TextoDosErros(const std::vector<ErroEmpresa>& erros);

// Writes the log and shows it; its path, empty when it could not be written.
// At the end of a finished run, a log that could not be written is said so;
// a stopped run's warning follows anyway.
QString EntregaLog(clsLog& log, bool terminada, const AcompanhamentoRun* acompanhamento);

}  // namespace tessaly
