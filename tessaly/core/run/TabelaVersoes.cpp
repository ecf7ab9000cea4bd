/*
 * Looks up a release entry by list position, which is the array index itself, or by entry number,
 * which takes a scan.
 */
#include "tessaly/core/run/TabelaVersoes.h"

namespace tessaly {

const EntradaVersao* EntradaDaPosicao(int posicao)
{
    if (posicao < 0 || posicao >= static_cast<int>(kEntradasVersao.size())) return nullptr;
    return &kEntradasVersao[static_cast<size_t>(posicao)];
}

const EntradaVersao* EntradaDoNumero(int32_t entrada)
{
    for (const auto& e : kEntradasVersao)
        if (e.entrada == entrada) return &e;
    return nullptr;
}

}  // namespace tessaly
