// The window's copy of the run's report: Tessaly.json beside the log, the
// same document tessaly-run writes, read back by the company list's pop-up
// menu to tick again what the last run left undone.
#pragma once

#include "tessaly/core/report/RelatorioJson.h"
#include "tessaly/core/run/ChaveEmpresa.h"
#include "tessaly/core/run/TabelaVersoes.h"

#include <QString>
#include <optional>
#include <vector>

namespace tessaly {

// Replaces the report beside the log written at `caminhoLog`. One that cannot
// be written is said (8142, with the reason); nothing else changes.
void GravaRelatorioJanela(const QString& caminhoLog, const Relatorio& relatorio);

// The companies that failed or were not run in the last run of this entry
// (release and line) and instance, from the report in the temporary folder;
// nothing when there is no such report (none, another entry's or instance's,
// or one that is refused: no regular file, over kTamanhoMaximoRelatorio, or
// with a field not of its type). A FIFO there is never waited on.
std::optional<std::vector<EmpresaDaChave>> PorExecutarUltimoRun(const EntradaVersao& entrada, const QString& instancia);

}  // namespace tessaly
