// The ODBC drivers the tests use, registered under names of their own in an
// odbcinst.ini of a temporary folder (ODBCSYSINI), with an empty odbc.ini
// beside it (ODBCINI): the machine's own ODBC files are never read or written.
#pragma once

#include "platform/catalog/Catalogo.h"

#include <QString>

// Registers the drivers once per process and points unixODBC at them.
// Empty when they are all there, else what is missing, for GTEST_SKIP.
QString RegistaControladoresOdbc();

// Empty when the MariaDB test server is set (TESSALY_MARIADB_*) and MariaDB
// Connector/ODBC is registered too, else what is missing, for GTEST_SKIP.
QString FaltaMariaDbOdbc();

// The driver names registered: psqlODBC (Unicode), the SQLite 3 driver and
// MariaDB Connector/ODBC.
inline const QString kControladorPostgres = QStringLiteral("Tessaly PostgreSQL");
inline const QString kControladorSqlite = QStringLiteral("Tessaly SQLite");
inline const QString kControladorMariaDb = QStringLiteral("Tessaly MariaDB");

// A connection string for the test server of TESSALY_PG_* through psqlODBC,
// without the database, logging in as `utilizador` (by default
// TESSALY_PG_USER); empty when the server is not set.
QString LigacaoOdbcPostgres(const QString& utilizador = QString());

// A connection string for the test server of TESSALY_MARIADB_* through
// MariaDB Connector/ODBC, over TCP, without the database; empty when the
// server is not set.
QString LigacaoOdbcMariaDb();

// A release A6 instance of line `linha`, named `nome`, whose companies the
// test server holds and psqlODBC reaches as `utilizador` (by default
// TESSALY_PG_USER); not yet in any catalog.
orv::Instancia InstanciaOdbcPostgres(const QString& nome, int32_t linha, const QString& utilizador = QString());
