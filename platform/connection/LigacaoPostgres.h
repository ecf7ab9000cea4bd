// A connection to a company database on a PostgreSQL server.
//
// The password is never the platform's: libpq finds it, as for any client of
// the user's, in ~/.pgpass (or PGPASSFILE) or PGPASSWORD, save one asked for
// at run time, given as libpq's password parameter. A refused connection
// raises PasswordEmFalta when the server wants a password none gave,
// AutenticacaoRecusada when it refused one that was sent, else LigacaoFalhou.
//
// Errors: one item per message the server sent while running the text, in
// order: notices and warnings, then the error; last, with NativeError 0, what
// the connection found after it (a transaction rolled back, the connection
// lost). NativeError is the message's SQLSTATE read as a base-36 number
// (digits 0-9, letters A-Z as 10-35: "42P01" is 6844177), so that the five
// characters fit a Long and can be read back; a message without a SQLSTATE
// (from libpq itself) has 0. SQLState is those five characters, Severity the
// server's (ERROR, FATAL, WARNING, NOTICE, INFO...; in English whatever the
// server's language), Line the line of the text the server points at (Empty
// when it points at none), Description the message, then "; DETAIL: ..." and
// "; HINT: ..." when the server gave them.
//
// A text is one simple query: the server runs it as one implicit
// transaction, save what its own BEGIN, COMMIT and ROLLBACK say; an error
// skips the rest of the text.
#pragma once

#include "platform/connection/Ligacao.h"
#include "platform/connection/Segredo.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace orv {

struct ParametrosPostgres {
    QString servidor;  // host name, address, or a socket folder
    int32_t porta = 5432;
    QString utilizador;
    QString baseDados;
    int segundosLigacao = 5;  // connect_timeout
    const Segredo* password = nullptr;  // asked for at run time; none when null or empty
};

// Connects. Raises LigacaoFalhou, with the server's or libpq's message, when
// the server is down, refuses the login or does not answer in time.
std::shared_ptr<Ligacao> AbreLigacaoPostgres(const ParametrosPostgres& parametros);

// A SQLSTATE as the number NativeError gives; 0 for anything but five
// digits or upper-case letters.
int32_t NumeroSqlState(const QString& sqlState);

}  // namespace orv
