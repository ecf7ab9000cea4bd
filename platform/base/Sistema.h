// What the platform finds on this system for itself: the folder of the files
// it ships (resource texts, pictures, access keys, demo settings) and the user
// it runs as. Tessaly has its own equivalents; the two sides share no code.
#pragma once

#include <QString>

namespace orv {

// The folder of the running program.
QString PastaPrograma();
// The folder of the files shipped with the programs: $TESSALY_SHARE when set,
// else share/tessaly beside the program's bin/ folder. No trailing separator.
QString PastaPartilhada();
// The access-key file shipped with the programs: <PastaPartilhada>/keys/access-keys.ini.
QString FicheiroChavesAcesso();
// The operating-system login name of the user running the program; empty
// when it cannot be had.
QString NomeUtilizadorSistema();

}  // namespace orv
