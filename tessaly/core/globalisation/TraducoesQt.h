// Qt's own texts (the standard buttons of a message box, the labels and
// buttons of Qt's file dialog) in the language of the program's resource
// texts: Qt's translation catalogue "qtbase" of that language, as the system
// installs it (Debian: qt6-translations-l10n).
#pragma once

#include <cstdint>

namespace tessaly {

// Puts in the running application Qt's translations for `idioma`, one of the
// six language codes, in place of those an earlier call put. Portuguese
// (Portugal), which Qt does not translate, takes Portuguese (Brazil). The
// translator belongs to the application. English needs none. False, leaving
// Qt's English, when there is no application or no catalogue of the language
// is installed.
bool CarregaTraducoesQt(int32_t idioma);

}  // namespace tessaly
