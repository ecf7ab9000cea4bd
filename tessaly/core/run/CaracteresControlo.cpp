/*
 * Control characters and line or paragraph separators are found by Unicode category and
 * overwritten one for one, so the length never changes.
 */
#include "tessaly/core/run/CaracteresControlo.h"

#include <algorithm>

namespace tessaly {

namespace {

bool EControlo(QChar c)
{
    // Printable ASCII, most of any text, needs no look-up.
    if (c.unicode() >= 0x20 && c.unicode() < 0x7F) return false;
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    default: return false;
    }
}

}  // namespace

QString SemCaracteresControlo(const QString& texto)
{
    // The usual text ends here, sharing its data instead of being copied.
    if (std::none_of(texto.cbegin(), texto.cend(), EControlo)) return texto;
    QString limpo = texto;
    for (QChar& c : limpo)
        if (EControlo(c)) c = QChar::ReplacementCharacter;
    return limpo;
}

}  // namespace tessaly
