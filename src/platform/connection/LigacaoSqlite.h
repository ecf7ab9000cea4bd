// A connection to a company database kept in a SQLite file.
#pragma once

#include "Ligacao.h"

#include <chrono>
#include <memory>

namespace orv {

// How long a command waits for another writer to finish before it fails.
inline constexpr std::chrono::milliseconds kEsperaSqlite{3000};

// Opens an existing database file read-write; it is never created. Raises
// BaseDadosInexistente when the file is not there, LigacaoFalhou when it
// cannot be opened or is not a database.
std::shared_ptr<Ligacao> AbreLigacaoSqlite(const QString& ficheiro,
                                           std::chrono::milliseconds espera = kEsperaSqlite);

}  // namespace orv
