// The fifteen release adapter objects of the window, one per release entry,
// never shared, and the dispatch on the entry number.
#pragma once

#include "Erro.h"
#include "clsAdaptador.h"

#include <memory>

// Passed to the dispatch's visitor for the adapters that take no product line.
struct SemLinha {};

class AdaptadoresVersao {
public:
    // Creates the fifteen objects, unbound, in field order.
    void Cria();
    // Drops the fifteen references in field order; each adapter releases its engine.
    void Liberta();

    // Calls `visita(adapter, linha)` with the entry's adapter object and its
    // product line (an int32_t, or SemLinha). Error 91 when the object has
    // been released; error 5 for a number outside 0 to 14.
    template <typename F>
    decltype(auto) Com(int32_t entrada, F&& visita);

    // For tests: the object of an entry, or nullptr.
    const void* Objecto(int32_t entrada);

private:
    // Field order: 8, 9, 14, 4, 5, 6, 7, 10, 11, 12, 13, 0, 1, 2, 3.
    std::unique_ptr<clsC1> mC1;
    std::unique_ptr<clsA1> mA1Linha1;
    std::unique_ptr<clsA2> mA2Linha1;
    std::unique_ptr<clsA3> mA3Linha1;
    std::unique_ptr<clsA4> mA4Linha1;
    std::unique_ptr<clsA5> mA5Linha1;
    std::unique_ptr<clsA6> mA6Linha1;
    std::unique_ptr<clsB1> mB1;
    std::unique_ptr<clsB2> mB2;
    std::unique_ptr<clsA1> mA1Linha0;
    std::unique_ptr<clsA2> mA2Linha0;
    std::unique_ptr<clsA3> mA3Linha0;
    std::unique_ptr<clsA4> mA4Linha0;
    std::unique_ptr<clsA5> mA5Linha0;
    std::unique_ptr<clsA6> mA6Linha0;
};

namespace detalhe {
template <typename T>
T& Existente(const std::unique_ptr<T>& adaptador)
{
    if (!adaptador) orv::LevantaObjectoNaoDefinido(QStringLiteral("Tessaly"));
    return *adaptador;
}
[[noreturn]] void EntradaInvalida(int32_t entrada);
}  // namespace detalhe

template <typename F>
decltype(auto) AdaptadoresVersao::Com(int32_t entrada, F&& visita)
{
    using detalhe::Existente;
    switch (entrada) {
    case 0: return visita(Existente(mA3Linha0), int32_t{0});
    case 1: return visita(Existente(mA4Linha0), int32_t{0});
    case 2: return visita(Existente(mA5Linha0), int32_t{0});
    case 3: return visita(Existente(mA6Linha0), int32_t{0});
    case 4: return visita(Existente(mA3Linha1), int32_t{1});
    case 5: return visita(Existente(mA4Linha1), int32_t{1});
    case 6: return visita(Existente(mA5Linha1), int32_t{1});
    case 7: return visita(Existente(mA6Linha1), int32_t{1});
    case 8: return visita(Existente(mC1), SemLinha{});
    case 9: return visita(Existente(mA1Linha1), int32_t{1});
    case 10: return visita(Existente(mB1), SemLinha{});
    case 11: return visita(Existente(mB2), SemLinha{});
    case 12: return visita(Existente(mA1Linha0), int32_t{0});
    case 13: return visita(Existente(mA2Linha0), int32_t{0});
    case 14: return visita(Existente(mA2Linha1), int32_t{1});
    }
    detalhe::EntradaInvalida(entrada);
}
