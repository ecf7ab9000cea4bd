// New company databases in SQLite files: made only where no file is, so an
// existing database is never overwritten or emptied.
#pragma once

#include "platform/base/Sqlite.h"

#include <QString>
#include <memory>

namespace orv::admin {

// Creates `ficheiro` as an empty SQLite database and returns it open.
// Raises JaExiste when something is already there; the folder must exist.
std::unique_ptr<BdSqlite> CriaBaseDados(const QString& ficheiro);

}  // namespace orv::admin
