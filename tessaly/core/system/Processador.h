// Which processor a thread runs on.
#pragma once

namespace tessaly {

// The processor the calling thread is on now; -1 where the system cannot tell.
int ProcessadorActual();
// Keeps the calling thread on `processador` from now on. Best effort: where
// the processor is unknown (-1) or the binding is not allowed, the thread
// stays as it was.
void PrendeAoProcessador(int processador);

}  // namespace tessaly
