/*
 * Reads mode bits with stat and swaps the process-wide umask.
 */
#include "ModosTeste.h"

#include <QFile>
#include <sys/stat.h>

int ModoDe(const QString& caminho)
{
    struct stat estado {};
    if (::stat(QFile::encodeName(caminho).constData(), &estado) != 0) return -1;
    // The mask drops the file type and keeps setuid, setgid and sticky bits.
    return static_cast<int>(estado.st_mode & 07777);
}

MascaraCriacao::MascaraCriacao(mode_t mascara) : mAnterior(::umask(mascara)) {}

MascaraCriacao::~MascaraCriacao()
{
    ::umask(mAnterior);
}
