// The user the program runs as.
#pragma once

#include <QString>

namespace orv {

// The operating-system login name of the user running the program; empty
// when it cannot be had.
QString NomeUtilizadorSistema();

}  // namespace orv
