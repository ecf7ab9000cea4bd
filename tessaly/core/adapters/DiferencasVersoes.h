// What sets the nine platform releases apart, one row per release: the class
// identifiers of its components, the access key, how each call wants its
// product line, the company list and the text for a wrong password. The
// adapter class (clsAdaptador.h) is one body over a row; everything not in
// these columns is called alike in every release.
#pragma once

#include "tessaly/core/adapters/ChavesAdaptadores.h"

#include <cstdint>

namespace tessaly {

namespace DiferencasVersoes {

// How one call of a release takes an argument.
enum class FormaArgumento : uint8_t {
    Nenhum,         // the call has no such argument
    PorReferencia,  // the caller's 32-bit product-line variable, which the callee may change
    Inteiro16,      // a constant, by value, exactly 16 bits wide
    Inteiro32,      // a constant, by value, exactly 32 bits wide
};

struct Argumento {
    FormaArgumento forma;
    int32_t valor;  // the constant of Inteiro16 and Inteiro32
};

inline constexpr Argumento kNenhum{FormaArgumento::Nenhum, 0};
inline constexpr Argumento kReferencia{FormaArgumento::PorReferencia, 0};
constexpr Argumento Inteiro16(int16_t valor) { return {FormaArgumento::Inteiro16, valor}; }
constexpr Argumento Inteiro32(int32_t valor) { return {FormaArgumento::Inteiro32, valor}; }

// One release, as its components expect to be called.
struct Versao {
    // The adapter class that serves the release.
    const char* classe;
    // The engine factory's class identifier; a release that is not installed
    // cannot create it (429).
    const char* fabrica;
    // The data service's class identifier.
    const char* servico;
    // The application access key the data service's AbrePlataforma accepts,
    // as its last argument, by value.
    ChavesAdaptadores::Chave chave;
    // The product line CriaMotorAdm takes before the empty object and the
    // instance name (by reference). kNenhum: the two-argument call.
    // kReferencia: the line given to Inicializa, which makes a main-line
    // release, whose Inicializa and AbrePlataforma take one.
    Argumento linhaMotor;
    // The product line the data service's AbrePlataforma takes before the key;
    // kReferencia: the caller's own variable given to AbrePlataforma.
    Argumento linhaServico;
    // The engine's member that lists the companies (ListaExercicios: one
    // element per company and fiscal year), and its one argument or kNenhum.
    const char* lista;
    Argumento argumentoLista;
    // The resource text shown when Login answers 2, a wrong password.
    int32_t textoPalavraChave;
};

using ChavesAdaptadores::Chave;

// clang-format off
//                          adapter  engine factory              data service         access key     product line of             company list       its           text for
//                                                                                                   CriaMotorAdm  AbrePlataforma                   argument      code 2
inline constexpr Versao kA1{"clsA1", "MorvexA1.clsCriaMotorAdm", "DovraneA1.Dovrane", Chave::Curta,  kReferencia,  kReferencia,  "ListaEmpresas",   kNenhum,      8124};
inline constexpr Versao kA2{"clsA2", "MorvexA2.clsCriaMotorAdm", "DovraneA2.Dovrane", Chave::Curta,  kReferencia,  kReferencia,  "ListaEmpresas",   kNenhum,      8124};
inline constexpr Versao kA3{"clsA3", "MorvexA3.clsCriaMotorAdm", "DovraneA3.Dovrane", Chave::Curta,  kReferencia,  kReferencia,  "ListaEmpresas",   kNenhum,      8124};
inline constexpr Versao kA4{"clsA4", "MorvexA6.clsCriaMotorAdm", "DovraneA6.Dovrane", Chave::Longa1, kReferencia,  kReferencia,  "ListaEmpresas",   kNenhum,      8124};
inline constexpr Versao kA5{"clsA5", "MorvexA5.clsCriaMotorAdm", "DovraneA5.Dovrane", Chave::Longa1, kReferencia,  kReferencia,  "ListaEmpresas",   kNenhum,      8124};
inline constexpr Versao kA6{"clsA6", "MorvexA6.clsCriaMotorAdm", "DovraneA6.Dovrane", Chave::Longa2, kReferencia,  kReferencia,  "ListaEmpresas",   Inteiro16(0), 8124};
inline constexpr Versao kB1{"clsB1", "MorvexB1.clsCriaMotorAdm", "DovraneB1.Dovrane", Chave::Curta,  kNenhum,      Inteiro16(0), "ListaEmpresas",   kNenhum,      8124};
inline constexpr Versao kB2{"clsB2", "MorvexA0.clsCriaMotorAdm", "DovraneA0.Dovrane", Chave::Curta,  Inteiro32(0), Inteiro32(0), "ListaEmpresas",   kNenhum,      8126};
inline constexpr Versao kC1{"clsC1", "MorvexC.clsCriaMotorAdm",  "DovraneC1.Dovrane", Chave::Curta,  kNenhum,      Inteiro16(1), "ListaExercicios", kNenhum,      8124};
// clang-format on
// A1 to A6 are the main line, B1 and B2 the second, C1 the third. A4 has no
// components of its own: it is served by A6's and opens the platform with
// A5's key. B2's components are those of release A0, which no other adapter
// uses.

}  // namespace DiferencasVersoes

}  // namespace tessaly
