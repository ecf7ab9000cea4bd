#include "tessaly/core/system/BytesAcumulados.h"

#include <algorithm>

void BytesAcumulados::Cresce(qsizetype extra)
{
    // The log of a long run grows to megabytes: past what it holds, it grows
    // by a quarter (a block that large grows in place, by the system
    // remapping its pages) rather than by the doubling the container would
    // choose, which can leave nearly as much again allocated and unused.
    constexpr qsizetype kPassoMinimo = 64 * 1024;
    const qsizetype tamanho = mBloco.size();
    // Reserved exactly (a resize would round the block up to a power of
    // two); whatever room the allocation gave beyond it is room too.
    mBloco.reserve(std::max({mUsados + extra, tamanho + tamanho / 4, tamanho + kPassoMinimo}));
    mBloco.resize(mBloco.capacity());
}
