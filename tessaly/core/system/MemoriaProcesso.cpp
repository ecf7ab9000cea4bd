/*
 * Limits malloc to one arena where M_ARENA_MAX exists, else does nothing.
 */
#include "tessaly/core/system/MemoriaProcesso.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace tessaly {

void UmSoMonteDeMemoria()
{
#ifdef M_ARENA_MAX
    mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace tessaly
