// The MariaDB server the tests run against (scripts/mariadb-start.sh starts
// a throwaway one and prints TESSALY_MARIADB_HOST, TESSALY_MARIADB_PORT,
// TESSALY_MARIADB_USER and TESSALY_MARIADB_SOCKET), reached with the engine's
// own client, `mariadb`, for fixtures and read-backs: what it reads is what
// the server kept, whatever the ODBC driver says.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct ServidorMariaDbTeste {
    QString servidor;
    int porta = 0;
    QString utilizador;
    QString socket;

    // Runs statements with the client, in `base` when one is given; a
    // failure is a test failure.
    void Administra(const QString& sql, const QString& base = {}) const;
    // The rows of a query as the client writes them in batch mode without
    // escapes: one line a row, its columns tab-separated, NULL for NULL.
    QStringList Consulta(const QString& sql, const QString& base) const;
};

// The server of TESSALY_MARIADB_*; none when one of them is missing.
std::optional<ServidorMariaDbTeste> ServidorMariaDbDoAmbiente();
// What a skipped test says when there is no server.
inline constexpr const char* kSemServidorMariaDb =
    "no MariaDB server: run eval \"$(bash scripts/mariadb-start.sh)\" first to set "
    "TESSALY_MARIADB_HOST, TESSALY_MARIADB_PORT, TESSALY_MARIADB_USER and TESSALY_MARIADB_SOCKET";
