/*
 * Reads and sets the calling thread's processor on Linux; elsewhere reading gives -1 and setting
 * does nothing.
 */
#include "tessaly/core/system/Processador.h"

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

namespace tessaly {

int ProcessadorActual()
{
#ifdef __linux__
    return sched_getcpu();
#else
    return -1;
#endif
}

void PrendeAoProcessador(int processador)
{
#ifdef __linux__
    // CPU_SET needs an index within the fixed-size set.
    if (processador < 0 || processador >= CPU_SETSIZE) return;
    cpu_set_t conjunto;
    CPU_ZERO(&conjunto);
    CPU_SET(processador, &conjunto);
    pthread_setaffinity_np(pthread_self(), sizeof conjunto, &conjunto);
#else
    (void)processador;
#endif
}

}  // namespace tessaly
