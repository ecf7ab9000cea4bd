// Folders the program finds on this system: the user's temporary folder and
// the folder of the files shipped with the program.
#pragma once

#include <QString>

namespace tessaly {

// The temporary folder (TMPDIR, else /tmp; per user on Windows) in native
// form with a trailing separator; empty when there is none.
QString PastaTemporaria();

// The folder of the files shipped with the program (resource texts, access
// keys, pictures): $TESSALY_SHARE when set, else share/tessaly beside the
// program's bin/ folder. No trailing separator.
QString PastaPartilhada();

// The access-key file shipped with the program: <PastaPartilhada>/keys/access-keys.ini.
QString FicheiroChavesAcesso();

// The folder of the running program.
QString PastaPrograma();

}  // namespace tessaly
