// The order of the company list's text columns, as a desktop list sorts:
// the collation of the program's language, letter case ignored, and digits
// compared as text, so a code 10 comes before a code 9.
#pragma once

#include <QCollator>
#include <QLocale>
#include <cstdint>

namespace tessaly {

// The locale of one of the program's language codes (1033, 1036, 1046, 2057,
// 2070, 3082); Portugal's for any other.
QLocale LocaleDoIdioma(int32_t idioma);

// The collator of that order for a language code.
QCollator OrdemDoIdioma(int32_t idioma);

}  // namespace tessaly
