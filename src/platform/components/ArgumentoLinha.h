// What the engine factory and the data service share: reading the product
// line as their release's calls pass it, and finding an instance by name.
#pragma once

#include "Catalogo.h"
#include "Objecto.h"
#include "Versoes.h"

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

// The instance of that name (without regard to case), or InstanciaDesconhecida
// naming it. The name is only ever a value bound to a query.
Instancia ExigeInstancia(Catalogo& catalogo, const Versao& versao, int32_t linha, const QString& nome,
                         const QString& origem);

}  // namespace orv
