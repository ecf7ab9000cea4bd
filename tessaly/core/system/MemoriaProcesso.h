// How the process takes its memory from the system.
#pragma once

namespace tessaly {

// Every thread of the process allocates from the one main heap. Called
// first in main, before any thread starts. The window's run goes on a
// thread of its own, where SQLite makes hundreds of allocations for every
// company; from a heap of that thread's own each free must first find the
// block's heap, which came to 1.6 % of the run's instructions. The window's
// thread, the only other that allocates meanwhile, mostly sleeps.
void UmSoMonteDeMemoria();

}  // namespace tessaly
