// The application access keys that the releases' data services want when the
// platform is opened. They are settings of a file shipped with the program,
// <shared folder>/keys/access-keys.ini, read each time a key is needed.
#pragma once

#include "contract/Erro.h"

#include <QString>
#include <cstdint>

namespace tessaly {

namespace ChavesAdaptadores {

enum class Chave {
    Curta,   // setting "Short": 31 upper-case letters and digits
    Longa1,  // setting "Long1": 736 characters of the base64 alphabet
    Longa2,  // setting "Long2": 736 letters, digits, '+', '-' and '='
};

// A key setting that is missing or does not have its key's length and
// characters. A missing file raises 53, an unreadable one 75.
constexpr int32_t ChaveInvalida = orv::CodigoErro::BaseComponentes + 0x0301;

// The path of the key file.
QString Ficheiro();

// The key. Raises, naming the file and the setting, when it cannot be had.
QString Le(Chave chave);

}  // namespace ChavesAdaptadores

}  // namespace tessaly
