// This process's own peak resident memory, in kB, as the system counts it
// for the program running now (since its exec, so not its launcher's); -1
// when it cannot be read.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

inline long PicoMemoriaKb()
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char linha[256];
    long kb = -1;
    while (std::fgets(linha, sizeof linha, f))
        if (std::strncmp(linha, "VmHWM:", 6) == 0) kb = std::atol(linha + 6);
    std::fclose(f);
    return kb;
}
