// A connection to a company database kept in a SQLite file.
//
// Errors: one item for the failure that stopped the text: NativeError is
// SQLite's extended result code, Severity "ERROR", SQLState empty, Line the
// line of the text where the failing token (or, when SQLite names none, the
// failing statement) is, Description its message; a lock held past the wait
// adds to it which file and how long it waited. An item with NativeError 0
// may follow, saying the text's transaction was rolled back.
#pragma once

#include "platform/connection/Ligacao.h"

#include <QByteArray>
#include <QString>
#include <chrono>
#include <memory>

namespace orv {

// How long a statement waits for a lock another connection holds (a writer,
// or a reader when this one commits) before it fails.
inline constexpr std::chrono::milliseconds kEsperaSqlite{3000};

// Opens an existing database file read-write; it is never created. Raises
// BaseDadosInexistente when the file is not there, LigacaoFalhou when it
// cannot be opened or its header is not a SQLite database's. Opening takes
// no lock: a database another program holds locked opens, and only the
// statements that need the lock wait for it.
std::shared_ptr<Ligacao> AbreLigacaoSqlite(const QString& ficheiro,
                                           std::chrono::milliseconds espera = kEsperaSqlite);
// The same with the file's name in UTF-8, as SQLite takes it.
std::shared_ptr<Ligacao> AbreLigacaoSqlite(const QByteArray& caminho,
                                           std::chrono::milliseconds espera = kEsperaSqlite);

}  // namespace orv
