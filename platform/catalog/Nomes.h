// Checks of the names that become file names, connection parameters or keys,
// and the quoting of values in messages.
#pragma once

#include <QByteArray>
#include <QString>

namespace orv {

// A plain name: 1 to 63 ASCII letters, digits or '_'. Only a plain name may
// become a file name or a database name on a server.
bool ENomeSimples(const QString& nome);
// The same, of bytes (a catalog's column), and of at most `maximo` characters.
bool ENomeSimples(QByteArrayView bytes, qsizetype maximo);

// A name a person gives (instance, user, company): not empty, at most
// `maximo` characters, on one line: no control or format characters, no line
// or paragraph separators, no spaces at either end.
bool ENomeLegivel(const QString& nome, int maximo = 100);

// Why an ODBC connection string cannot be an instance's, as the end of a
// sentence ("is empty", "holds a password ..."); empty when it can. It must
// name a driver or data source, read as attributes, and name, anywhere in it
// (braces too, where a driver reads attributes inside a value), no secret
// (PWD, Password, sslpassword, KeystoreSecret, ..., in any driver's spelling
// and case) and no database (DATABASE, DB, dbname, Initial Catalog, ...),
// which is each company's.
// It must also be short enough for the driver manager to take it whole with
// what the connection adds for each company (NoCreat=1 and the longest
// DATABASE attribute): unixODBC takes at most 32767 UTF-16 units, and cuts
// a longer string, losing the DATABASE at its end.
QString ProblemaLigacaoOdbc(const QString& ligacao);
constexpr qsizetype kMaximoLigacaoOdbc = 32767 - qsizetype(sizeof "NoCreat=1;;DATABASE=" - 1) - 63;

// The user name an ODBC connection string logs in as (UID, User, Username,
// User ID or LogonID, braces taken off); empty when it names none.
QString UtilizadorLigacaoOdbc(const QString& ligacao);

// True when the text holds a control character (NUL, CR, LF, ...).
bool TemControlo(const QString& texto);

// A value as a message shows it: in double quotes, with every control or
// format character, line separator and backslash written as an escape (\n,
// \0, \u2028, \\, ...), so that a message stays on one line and shows what
// the value really holds.
QString CitaValor(const QString& valor);
// The same for bytes that may not be UTF-8: what is not is shown as \xNN.
QString CitaBytes(const QByteArray& bytes);

}  // namespace orv
