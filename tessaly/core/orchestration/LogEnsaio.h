// The log of a pre-flight: every company it looked at, whether its database
// can be reached and, when not, why; where it stopped, and the companies it
// never looked at. Written only where the program names one, so that a
// pre-flight never replaces the last run's log.
#pragma once

#include "tessaly/core/report/RelatorioJson.h"
#include "tessaly/core/run/ExecucaoEmMassa.h"

#include <QString>
#include <cstddef>
#include <vector>

namespace tessaly {

// How many of the report's companies, from the first, the run got to.
std::size_t EmpresasVistas(const Relatorio& relatorio);

// Writes the log of the pre-flight `relatorio` tells at `caminho` (opened
// for the user when `abre`); its path, empty when it could not be written
// (said, as a run's log).
QString GravaLogEnsaio(const Relatorio& relatorio, const std::vector<EmpresaMarcada>& marcadas, bool terceira,
                       const QString& caminho, bool abre);

}  // namespace tessaly
