// How the process takes its memory from the system.
#pragma once

namespace tessaly {

// Every thread of the process allocates from the one main heap. Called
// first in main, before any thread starts. The window's run goes on a
// thread of its own, where SQLite makes hundreds of allocations for every
// company; with a heap of that thread's own, the window's run over 20,000
// SQLite companies peaked 2 MiB higher (65.5 MiB against 63.4) and its
// thread took 1.1 % more instructions (bench/README.md). The window's
// thread, the only other that allocates meanwhile, mostly sleeps.
void UmSoMonteDeMemoria();

}  // namespace tessaly
