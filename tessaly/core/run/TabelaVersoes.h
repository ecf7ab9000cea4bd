// The fifteen release entries of the release list, in one table: what each
// list position shows, the entry number it stands for, its adapter class and
// product line, and the text shown when its adapter cannot be initialised.
// The release list, the lookups below and the window's adapter objects with
// their dispatch by entry number (AdaptadoresVersao.h) all come from it, so
// adding an entry is adding a row.
#pragma once

#include "tessaly/core/adapters/clsAdaptador.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <tuple>
#include <type_traits>

namespace tessaly {

// The product line of an entry whose adapter takes none.
struct SemLinha {};

// Names an adapter class in a row of the table.
template <typename A>
struct ClasseAdaptador {};

// One release entry, typed by its adapter class. The product line is a 32-bit
// value for the adapters of the main line and SemLinha for the others.
template <typename A>
struct EntradaTabela {
    using Adaptador = A;
    using Linha = std::conditional_t<A::kLinhaPrincipal, int32_t, SemLinha>;

    int16_t posicao;     // place in the list, 0 to 14
    int32_t textoLista;  // resource text shown in the list
    int32_t entrada;     // entry number, 0 to 14
    ClasseAdaptador<A> classe;  // adapter class
    Linha linha;         // product line handed to Inicializa and AbrePlataforma
    int32_t textoFalha;  // resource text when the adapter cannot be initialised
};
template <typename A, typename L>
EntradaTabela(int, int, int, ClasseAdaptador<A>, L, int) -> EntradaTabela<A>;

// The rows are in the order of the window's adapter objects: start-up creates
// them in this order and closing drops them in it.
// clang-format off
inline constexpr std::tuple kTabelaVersoes{
    //           list  list   entry   adapter                   product     failure
    //           pos.  text   number  class                     line        text
    EntradaTabela{14,  8103,  8,      ClasseAdaptador<clsC1>{}, SemLinha{}, 8108},
    EntradaTabela{13,  8102,  9,      ClasseAdaptador<clsA1>{}, 1,          8111},
    EntradaTabela{12,  8101,  14,     ClasseAdaptador<clsA2>{}, 1,          8110},
    EntradaTabela{7,   8096,  4,      ClasseAdaptador<clsA3>{}, 1,          8109},
    EntradaTabela{5,   10867, 5,      ClasseAdaptador<clsA4>{}, 1,          8109},
    EntradaTabela{3,   11701, 6,      ClasseAdaptador<clsA5>{}, 1,          8109},
    EntradaTabela{1,   12215, 7,      ClasseAdaptador<clsA6>{}, 1,          12216},
    EntradaTabela{11,  8100,  10,     ClasseAdaptador<clsB1>{}, SemLinha{}, 8112},
    EntradaTabela{10,  8099,  11,     ClasseAdaptador<clsB2>{}, SemLinha{}, 8113},
    EntradaTabela{9,   8098,  12,     ClasseAdaptador<clsA1>{}, 0,          8116},
    EntradaTabela{8,   8097,  13,     ClasseAdaptador<clsA2>{}, 0,          8114},
    EntradaTabela{6,   8095,  0,      ClasseAdaptador<clsA3>{}, 0,          8115},
    EntradaTabela{4,   10866, 1,      ClasseAdaptador<clsA4>{}, 0,          8115},
    EntradaTabela{2,   11700, 2,      ClasseAdaptador<clsA5>{}, 0,          8115},
    EntradaTabela{0,   12214, 3,      ClasseAdaptador<clsA6>{}, 0,          12217},
};
// clang-format on

inline constexpr std::size_t kNumeroEntradas = std::tuple_size_v<decltype(kTabelaVersoes)>;

namespace detalhe {
// Calls `f` with each row of the table, in the rows' order.
template <typename F>
constexpr void ParaCadaEntrada(F&& f)
{
    std::apply([&f](const auto&... e) { (f(e), ...); }, kTabelaVersoes);
}

// What `campo` reads from each row, in the rows' order.
template <typename F>
consteval std::array<int32_t, kNumeroEntradas> Coluna(F campo)
{
    std::array<int32_t, kNumeroEntradas> valores{};
    std::size_t i = 0;
    ParaCadaEntrada([&](const auto& e) { valores[i++] = campo(e); });
    return valores;
}

// True when `valores` holds 0 to N - 1, each once.
template <std::size_t N>
consteval bool CadaUmUmaVez(const std::array<int32_t, N>& valores)
{
    std::array<bool, N> visto{};
    for (const int32_t v : valores) {
        if (v < 0 || static_cast<std::size_t>(v) >= N || visto[static_cast<std::size_t>(v)]) return false;
        visto[static_cast<std::size_t>(v)] = true;
    }
    return true;
}

template <typename A>
constexpr std::optional<int32_t> LinhaProdutoDe(const EntradaTabela<A>& e)
{
    if constexpr (A::kLinhaPrincipal)
        return e.linha;
    else
        return std::nullopt;
}
}  // namespace detalhe

static_assert(detalhe::CadaUmUmaVez(detalhe::Coluna([](const auto& e) { return e.posicao; })),
              "each list position from 0 must stand in one row");
static_assert(detalhe::CadaUmUmaVez(detalhe::Coluna([](const auto& e) { return e.entrada; })),
              "each entry number from 0 must stand in one row");

// A release entry as plain data, for the list and the page's texts.
struct EntradaVersao {
    int16_t posicao;               // place in the list, 0 to 14
    int32_t textoLista;            // resource text shown in the list
    int32_t entrada;               // entry number, 0 to 14
    const char* classe;            // adapter class
    std::optional<int32_t> linha;  // product line; none for the second and third lines
    int32_t textoFalha;            // resource text when the adapter cannot be initialised
};

// The entries in list order.
inline constexpr std::array<EntradaVersao, kNumeroEntradas> kEntradasVersao = [] {
    std::array<EntradaVersao, kNumeroEntradas> lista{};
    detalhe::ParaCadaEntrada([&lista]<typename A>(const EntradaTabela<A>& e) {
        lista[static_cast<std::size_t>(e.posicao)] =
            EntradaVersao{e.posicao, e.textoLista, e.entrada, A::kClasse, detalhe::LinhaProdutoDe(e), e.textoFalha};
    });
    return lista;
}();

// The entry of the third product line: its adapter lists one element per
// company and fiscal year.
inline constexpr int32_t kEntradaTerceiraLinha = [] {
    int32_t entrada = -1, quantas = 0;
    detalhe::ParaCadaEntrada([&]<typename A>(const EntradaTabela<A>& e) {
        if (A::kListaExercicios) {
            entrada = e.entrada;
            ++quantas;
        }
    });
    return quantas == 1 ? entrada : -1;
}();
static_assert(kEntradaTerceiraLinha >= 0, "one entry, and one only, must list fiscal years");

// The entry shown at a list position; nullptr outside 0 to 14.
const EntradaVersao* EntradaDaPosicao(int posicao);
// The entry with an entry number; nullptr outside 0 to 14.
const EntradaVersao* EntradaDoNumero(int32_t entrada);

}  // namespace tessaly
