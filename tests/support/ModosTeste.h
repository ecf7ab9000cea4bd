// File modes, for tests of who may read what the platform writes.
#pragma once

#include <QString>
#include <sys/types.h>

// The permission bits of a file or folder (-1 when it is not there).
int ModoDe(const QString& caminho);

// Sets the process's umask for its lifetime (children started meanwhile
// inherit it) and puts the one before back.
class MascaraCriacao {
public:
    explicit MascaraCriacao(mode_t mascara);
    ~MascaraCriacao();
    MascaraCriacao(const MascaraCriacao&) = delete;
    MascaraCriacao& operator=(const MascaraCriacao&) = delete;

private:
    mode_t mAnterior;
};
