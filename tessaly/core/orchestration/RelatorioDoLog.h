// The record both programs keep of their last run: the report, Tessaly.json,
// beside a log written under its default name, read back by the window to
// tick again what that run left undone.
#pragma once

#include <QString>

namespace tessaly {

// The record's file name.
inline constexpr char kNomeRelatorioDoLog[] = "Tessaly.json";

// The record's path beside the log at `caminhoLog`.
QString CaminhoRelatorioDoLog(const QString& caminhoLog);

}  // namespace tessaly
