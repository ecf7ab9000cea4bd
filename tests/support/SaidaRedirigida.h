// Standard output of the test's own process redirected to a descriptor
// (a file, a pipe) while it lives, for code that writes to it.
#pragma once

#include <cstdio>
#include <unistd.h>

class SaidaRedirigida {
public:
    explicit SaidaRedirigida(int fd) : mGuardada(::dup(STDOUT_FILENO))
    {
        std::fflush(stdout);
        ::dup2(fd, STDOUT_FILENO);
    }
    ~SaidaRedirigida()
    {
        std::fflush(stdout);
        ::dup2(mGuardada, STDOUT_FILENO);
        ::close(mGuardada);
    }
    SaidaRedirigida(const SaidaRedirigida&) = delete;
    SaidaRedirigida& operator=(const SaidaRedirigida&) = delete;

private:
    int mGuardada;
};
