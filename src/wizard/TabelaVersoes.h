// The fifteen release entries of the release list: what each list position
// shows, the entry number it stands for, its adapter class and product line,
// and the text shown when its adapter cannot be initialised.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

struct EntradaVersao {
    int16_t posicao;                // place in the list, 0 to 14
    int32_t textoLista;             // resource text shown in the list
    int32_t entrada;                // entry number, 0 to 14
    const char* classe;             // adapter class
    std::optional<int32_t> linha;   // product line; none for the second and third lines
    int32_t textoFalha;             // resource text when the adapter cannot be initialised
};

inline constexpr std::array<EntradaVersao, 15> kEntradasVersao{{
    {0, 12214, 3, "clsA6", 0, 12217},
    {1, 12215, 7, "clsA6", 1, 12216},
    {2, 11700, 2, "clsA5", 0, 8115},
    {3, 11701, 6, "clsA5", 1, 8109},
    {4, 10866, 1, "clsA4", 0, 8115},
    {5, 10867, 5, "clsA4", 1, 8109},
    {6, 8095, 0, "clsA3", 0, 8115},
    {7, 8096, 4, "clsA3", 1, 8109},
    {8, 8097, 13, "clsA2", 0, 8114},
    {9, 8098, 12, "clsA1", 0, 8116},
    {10, 8099, 11, "clsB2", std::nullopt, 8113},
    {11, 8100, 10, "clsB1", std::nullopt, 8112},
    {12, 8101, 14, "clsA2", 1, 8110},
    {13, 8102, 9, "clsA1", 1, 8111},
    {14, 8103, 8, "clsC1", std::nullopt, 8108},
}};

// The entry of the third product line, whose companies are listed per fiscal year.
inline constexpr int32_t kEntradaTerceiraLinha = 8;

// The entry shown at a list position; nullptr outside 0 to 14.
const EntradaVersao* EntradaDaPosicao(int posicao);
// The entry with an entry number; nullptr outside 0 to 14.
const EntradaVersao* EntradaDoNumero(int32_t entrada);
