/*
 * Abandons the run first, and tells the report only when that yields a result.
 */
#include "tessaly/core/report/AbandonoRun.h"

#include <cstdio>
#include <unistd.h>

namespace tessaly {

std::optional<RunAbandonado> AbandonaRun(ParagemRun& paragem, RelatorioDoRun& relatorio)
{
    std::optional<RunAbandonado> abandonado = paragem.Abandona();
    if (abandonado) relatorio.RegistaAbandono(*abandonado);
    return abandonado;
}

void TerminaProcesso(int codigo)
{
    // _exit does not flush stdio buffers, so pending output would be lost.
    std::fflush(nullptr);
    _exit(codigo);
}

}  // namespace tessaly
