/*
 * Wraps two system lookups so that a failure gives an empty string, which callers must check for,
 * instead of an exception.
 */
#include "tessaly/core/common/basSubs.h"

#include "tessaly/core/system/Pastas.h"
#include "tessaly/core/system/Utilizador.h"

namespace basSubs {

QString DaPastaTemporaria()
{
    try {
        return tessaly::PastaTemporaria();
    } catch (...) {
        return QString();
    }
}

QString DaNomeUtilizador()
{
    try {
        return tessaly::NomeUtilizadorSistema();
    } catch (...) {
        return QString();
    }
}

}  // namespace basSubs
