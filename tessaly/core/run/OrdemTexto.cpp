/*
 * Maps a language code to a locale and builds from it a collator for sorting text; a code outside
 * the switch sorts as Portugal's Portuguese.
 */
#include "tessaly/core/run/OrdemTexto.h"

namespace tessaly {

QLocale LocaleDoIdioma(int32_t idioma)
{
    switch (idioma) {
    case 1033: return QLocale(QLocale::English, QLocale::UnitedStates);
    case 2057: return QLocale(QLocale::English, QLocale::UnitedKingdom);
    case 1036: return QLocale(QLocale::French, QLocale::France);
    case 1046: return QLocale(QLocale::Portuguese, QLocale::Brazil);
    case 3082: return QLocale(QLocale::Spanish, QLocale::Spain);
    case 2070:
    default: return QLocale(QLocale::Portuguese, QLocale::Portugal);
    }
}

QCollator OrdemDoIdioma(int32_t idioma)
{
    QCollator ordem(LocaleDoIdioma(idioma));
    // Texts that differ only in letter case compare equal, so their relative order is left to the
    // sort.
    ordem.setCaseSensitivity(Qt::CaseInsensitive);
    ordem.setNumericMode(false);
    ordem.setIgnorePunctuation(false);
    return ordem;
}

}  // namespace tessaly
