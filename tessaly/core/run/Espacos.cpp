/*
 * Narrows two indexes from the ends; the returned view shares the caller's characters, which must
 * outlive it.
 */
#include "tessaly/core/run/Espacos.h"

namespace tessaly {

QStringView SemEspacos(QStringView texto)
{
    qsizetype inicio = 0, fim = texto.size();
    while (inicio < fim && texto[inicio] == u' ') ++inicio;
    while (fim > inicio && texto[fim - 1] == u' ') --fim;
    return texto.mid(inicio, fim - inicio);
}

}  // namespace tessaly
