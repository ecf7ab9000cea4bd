// A connection to a company database through an ODBC driver, by way of the
// unixODBC driver manager: SQL Server (FreeTDS's driver or the maker's),
// MySQL, PostgreSQL, SQLite files, any engine with a driver.
//
// The instance's connection string names the driver or data source and all
// but the database; the company's database is added as the DATABASE
// attribute, quoted by the ODBC rules (in braces where it needs them), so that
// no name can add or change an attribute.
// Credentials are the data source's own (odbc.ini) or the driver's trusted
// authentication, save a password asked for at run time, which goes as the
// PWD attribute and is wiped from the connection string once connected.
//
// Errors: one item per diagnostic record the driver gave while running the
// text, in order: NativeError is the driver's native error number (SQL
// Server's own, such as 208; 0 where the driver has none), SQLState the
// record's, Description its message, Severity "WARNING" for a record that
// only informs (one the driver gave with a call that succeeded, or of the
// warning class 01), else "ERROR"; Line is Empty. Last, with NativeError 0, what the connection found after the
// text (a transaction rolled back, a connection the server ended).
//
// Not sent at all, the company's failure with one item saying why: on
// PostgreSQL, a text holding a COPY from or to the client, which psqlODBC
// never returns from; a text the driver manager would change on its way to
// a narrow driver.
//
// The text is one SQLExecDirect; every result it gives is then walked to its
// end (rows fetched, and handed to ExecuteRows's receiver or dropped), so that a statement whose error the server
// reports only with its own result is seen too.
#pragma once

#include "platform/connection/Ligacao.h"
#include "platform/connection/Segredo.h"

#include <QString>
#include <memory>

namespace orv {

struct ParametrosOdbc {
    QString ligacao;  // the instance's connection string, without the database
    QString baseDados;
    int segundosLigacao = 5;  // SQL_ATTR_LOGIN_TIMEOUT
    const Segredo* password = nullptr;  // asked for at run time; none when null or empty
};

// Connects, never prompting. Raises LigacaoFalhou with the driver manager's
// or the driver's messages when the driver or data source is unknown, the
// server is down, the login is refused or the database is missing.
std::shared_ptr<Ligacao> AbreLigacaoOdbc(const ParametrosOdbc& parametros);

// A value as a connection string holds it whatever it contains: as it is
// when it holds no ';', '{' or '}' and no space at either end, else in
// braces, every closing brace doubled.
QString CitaValorOdbc(const QString& valor);

// The connection string the driver gets: NoCreat=1 (so that the SQLite
// driver never creates a database file), the instance's, the password given
// as PWD, then the database. Built in one buffer, never grown, so that no
// copy of the password is left behind: wipe it (Apaga) once used.
QString TextoLigacaoOdbc(const ParametrosOdbc& parametros);

// The longest connection string the ODBC driver manager takes whole: its
// string lengths are SQLSMALLINT, and unixODBC cuts a longer one, or fails
// on it, even when told SQL_NTS.
constexpr qsizetype kMaximoTextoLigacaoOdbc = 32767;

}  // namespace orv
