// Checks of the names that become file names, connection parameters or keys.
#pragma once

#include <QString>

namespace orv {

// A plain name: 1 to 63 ASCII letters, digits or '_'. Only a plain name may
// become a file name or a database name on a server.
bool ENomeSimples(const QString& nome);

// A name a person gives (instance, user, company): not empty, at most
// `maximo` characters, no control characters, no spaces at either end.
bool ENomeLegivel(const QString& nome, int maximo = 100);

}  // namespace orv
