// SQLite files written and read back by tests, through the platform's own
// handles so a failure says which file and why.
#pragma once

#include <QString>

// Runs SQL in an SQLite file; for fixtures and read-backs.
void ExecutaSqlite(const QString& ficheiro, const QString& sql, bool criar = true);
// The first column of the first row of a query, as text; empty when no row.
// Opens the file read-only: a read-back never changes what it reads.
QString ConsultaSqlite(const QString& ficheiro, const QString& sql);
