// What the engine factory and the data service share: reading the product
// line as their release's calls pass it.
#pragma once

#include "contract/Objecto.h"
#include "platform/catalog/Versoes.h"

#include <cstdint>

namespace orv {

// How many arguments a product line of this form takes (0 or 1).
int ArgumentosDaLinha(FormaLinha forma);

// Reads argument i as the form demands (type, width and by-reference flag,
// else error 13); a release without a product-line argument gives its
// fixed line and reads nothing. The line is not checked: see VerificaLinha.
int32_t LeLinha(Argumentos& args, int i, FormaLinha forma, const Versao& versao);

// Raises LinhaInvalida when the release has no such line.
void VerificaLinha(const Versao& versao, int32_t linha, const QString& origem);

}  // namespace orv
