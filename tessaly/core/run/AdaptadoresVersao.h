// The fifteen release adapter objects of the window, one per release entry,
// never shared, and the dispatch on the entry number. Both come from the table
// of entries (TabelaVersoes.h): one object of its row's adapter class per row,
// created and dropped in the rows' order.
#pragma once

#include "contract/Erro.h"
#include "tessaly/core/run/TabelaVersoes.h"

#include <array>
#include <cstddef>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

namespace tessaly {

namespace detalhe {
// One owning reference per row of a table, in its order.
template <typename Tabela>
struct ReferenciasDe;
template <typename... E>
struct ReferenciasDe<const std::tuple<E...>> {
    using Tipo = std::tuple<std::unique_ptr<typename E::Adaptador>...>;
};

template <typename T>
T& Existente(const std::unique_ptr<T>& adaptador)
{
    if (!adaptador) orv::LevantaObjectoNaoDefinido(QStringLiteral("Tessaly"));
    return *adaptador;
}
[[noreturn]] void EntradaInvalida(int32_t entrada);
}  // namespace detalhe

class AdaptadoresVersao {
public:
    // Creates the fifteen objects, unbound, in the table's order.
    void Cria();
    // Drops the fifteen references in the table's order; each adapter releases its engine.
    void Liberta();

    // Calls `visita(adapter, linha)` with the entry's adapter object and its
    // product line (an int32_t, or SemLinha), and returns what it returns,
    // which must be of one type for every adapter class. Error 91 when the
    // object has been released; error 5 for a number outside 0 to 14.
    template <typename F>
    decltype(auto) Com(int32_t entrada, F&& visita);

    // For tests: the object of an entry, or nullptr.
    const void* Objecto(int32_t entrada);

private:
    // The visit of the object of row I.
    template <std::size_t I, typename F>
    static decltype(auto) Visita(AdaptadoresVersao& versoes, F& visita)
    {
        const auto& entrada = std::get<I>(kTabelaVersoes);
        using Linha = typename std::remove_cvref_t<decltype(entrada)>::Linha;
        return visita(detalhe::Existente(std::get<I>(versoes.mAdaptadores)), Linha(entrada.linha));
    }

    detalhe::ReferenciasDe<decltype(kTabelaVersoes)>::Tipo mAdaptadores;
};

template <typename F>
decltype(auto) AdaptadoresVersao::Com(int32_t entrada, F&& visita)
{
    using Resultado = decltype(Visita<0>(*this, visita));
    using Salto = Resultado (*)(AdaptadoresVersao&, F&);
    // One jump per entry number, to the visit of its row, as a switch makes.
    static constexpr std::array<Salto, kNumeroEntradas> kSaltos = []<std::size_t... I>(std::index_sequence<I...>) {
        static_assert((std::is_same_v<decltype(Visita<I>(std::declval<AdaptadoresVersao&>(), std::declval<F&>())),
                                      Resultado> &&
                       ...),
                      "the visitor must return one type for every adapter class");
        std::array<Salto, kNumeroEntradas> saltos{};
        ((saltos[static_cast<std::size_t>(std::get<I>(kTabelaVersoes).entrada)] = &Visita<I, F>), ...);
        return saltos;
    }(std::make_index_sequence<kNumeroEntradas>{});

    if (entrada < 0 || static_cast<std::size_t>(entrada) >= kNumeroEntradas) detalhe::EntradaInvalida(entrada);
    return kSaltos[static_cast<std::size_t>(entrada)](*this, visita);
}

}  // namespace tessaly
