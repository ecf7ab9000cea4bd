// Globalisation: resource texts of the platform, the user's language and
// date format, and numbered placeholders. The translation of a window's
// captions is the window side's (tessaly/gui/common/TraducaoForm.h).
#pragma once

#include "contract/Objecto.h"

#include <QString>
#include <cstdint>
#include <span>

namespace StdGlobalizacao {

// ---- Resource texts --------------------------------------------------------

// The text `numero` of module `modulo` in language `idioma`, possibly empty.
// A successful lookup leaves the caller's current error exactly as it was; a
// failed one raises, and then the current error is the lookup's.
QString DaTextoRecurso(const QString& modulo, int32_t numero, int32_t idioma);
// As DaTextoRecurso, but `defeito` when the text is empty.
QString DaTextoOuDefeito(const QString& modulo, int32_t numero, int32_t idioma, const QString& defeito);
// A new global-functions object of the platform (429 when not installed).
orv::RefObjecto CriaFuncoesGlobais();

// A global-functions object shared between lookups. Tessaly itself never
// starts one, so every lookup creates and releases its own object.
void IniciaFuncoesGlobais();
void TerminaFuncoesGlobais();
void DefineEmTestes(bool valor);
QString DaValorExtenso(double valor, const QString& texto1, const QString& texto2, int32_t numero);

// ---- Regional settings and placeholders ------------------------------------

// One of 1033, 1036, 1046, 2057, 2070, 3082, from the user's locale.
int32_t DaIdiomaUtilizador();
// The language code for a Windows locale identifier (sort-order bits ignored).
int32_t IdiomaDoLocale(uint32_t lcid);
// The user's short date format picture, or "dd-MM-yyyy".
QString DaFormatoData();
// Replaces each "@n@" (n of one or two digits) by element n-1 of `valores`;
// a number written with a sign, a space or a decimal point is no placeholder
// and stays as it is. Raises for one or two characters between "@" that are
// no number (or none), the number 0, a missing element, or an element that
// has no text form.
QString FormataTexto(const QString& texto, std::span<const orv::Variante> valores);

}  // namespace StdGlobalizacao
