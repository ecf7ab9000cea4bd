#include "platform/connection/Segredo.h"

#include <string.h>

namespace orv {

void Apaga(QString& texto)
{
    // data() takes the buffer apart when it is shared, and never writes a
    // literal's read-only one.
    if (!texto.isEmpty()) explicit_bzero(texto.data(), static_cast<size_t>(texto.size()) * sizeof(QChar));
    texto.clear();
}

void Apaga(QByteArray& bytes)
{
    if (!bytes.isEmpty()) explicit_bzero(bytes.data(), static_cast<size_t>(bytes.size()));
    bytes.clear();
}

Segredo::Segredo(QStringView texto) : mTexto(texto.data(), texto.size()) {}

}  // namespace orv
