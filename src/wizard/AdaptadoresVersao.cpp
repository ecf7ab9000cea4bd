/*
 * Creates and drops the window's adapters and holds the parts of the entry dispatch that need no
 * template. Com finds an adapter only between Cria and Liberta.
 */
#include "AdaptadoresVersao.h"

void AdaptadoresVersao::Cria()
{
    mC1 = std::make_unique<clsC1>();
    mA1Linha1 = std::make_unique<clsA1>();
    mA2Linha1 = std::make_unique<clsA2>();
    mA3Linha1 = std::make_unique<clsA3>();
    mA4Linha1 = std::make_unique<clsA4>();
    mA5Linha1 = std::make_unique<clsA5>();
    mA6Linha1 = std::make_unique<clsA6>();
    mB1 = std::make_unique<clsB1>();
    mB2 = std::make_unique<clsB2>();
    mA1Linha0 = std::make_unique<clsA1>();
    mA2Linha0 = std::make_unique<clsA2>();
    mA3Linha0 = std::make_unique<clsA3>();
    mA4Linha0 = std::make_unique<clsA4>();
    mA5Linha0 = std::make_unique<clsA5>();
    mA6Linha0 = std::make_unique<clsA6>();
}

// The explicit resets fix the order of release; left to the destructor, the members would go in
// reverse order.
void AdaptadoresVersao::Liberta()
{
    mC1.reset();
    mA1Linha1.reset();
    mA2Linha1.reset();
    mA3Linha1.reset();
    mA4Linha1.reset();
    mA5Linha1.reset();
    mA6Linha1.reset();
    mB1.reset();
    mB2.reset();
    mA1Linha0.reset();
    mA2Linha0.reset();
    mA3Linha0.reset();
    mA4Linha0.reset();
    mA5Linha0.reset();
    mA6Linha0.reset();
}

const void* AdaptadoresVersao::Objecto(int32_t entrada)
{
    try {
        // The cast gives the visitor one return type for all adapter classes, which Com's
        // decltype(auto) needs. Whatever Com raises as an orv::Erro, for a released adapter or a
        // bad number, becomes nullptr.
        return Com(entrada, [](auto& adaptador, auto) { return static_cast<const void*>(&adaptador); });
    } catch (const orv::Erro&) {
        return nullptr;
    }
}

namespace detalhe {
void EntradaInvalida(int32_t entrada)
{
    orv::Levanta(orv::CodigoErro::ChamadaInvalida, QStringLiteral("Tessaly"),
                 QStringLiteral("No release entry %1").arg(entrada));
}
}  // namespace detalhe
