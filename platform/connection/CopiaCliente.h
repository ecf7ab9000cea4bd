// Finds, in a PostgreSQL text, a COPY statement whose data comes from the
// client (FROM STDIN) or goes to it (TO STDOUT). ODBC has no way to carry
// that data, and psqlODBC never returns from such a statement: it waits,
// growing, for data the protocol would need it to send or read.
#pragma once

#include <QStringView>
#include <optional>

namespace orv {

// The position (a UTF-16 index) of the COPY word of the first such
// statement, read as the server lexes the text: comments (-- and nested
// /* */), quoted strings ('' doubled; E'' with backslash escapes), dollar
// quotes and quoted identifiers hold no statement, ';' ends one, and STDIN
// or STDOUT counts only as a bare word outside the statement's parentheses
// (a column or a query there may take the name). None when there is none.
std::optional<qsizetype> CopiaDoCliente(QStringView texto);

}  // namespace orv
