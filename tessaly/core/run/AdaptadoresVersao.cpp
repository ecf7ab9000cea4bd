/*
 * The adapters are created and released by folding over the tuple, whose order is that of the
 * table; Objecto reaches one through the same dispatch as every other visit.
 */
#include "tessaly/core/run/AdaptadoresVersao.h"

namespace tessaly {

void AdaptadoresVersao::Cria()
{
    std::apply(
        [](auto&... adaptador) {
            ((adaptador = std::make_unique<typename std::remove_reference_t<decltype(adaptador)>::element_type>()), ...);
        },
        mAdaptadores);
}

void AdaptadoresVersao::Liberta()
{
    std::apply([](auto&... adaptador) { (adaptador.reset(), ...); }, mAdaptadores);
}

const void* AdaptadoresVersao::Objecto(int32_t entrada)
{
    try {
        // The cast gives every adapter class the one return type Com demands.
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

}  // namespace tessaly
