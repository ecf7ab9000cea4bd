/*
 * Two stateless scans decide whether a string may serve as a name, and both refuse an empty one.
 */
#include "Nomes.h"

namespace orv {

bool ENomeSimples(const QString& nome)
{
    // 63: PostgreSQL's longest identifier, and short enough for any file system.
    if (nome.isEmpty() || nome.size() > 63) return false;
    for (QChar c : nome) {
        const char16_t u = c.unicode();
        // The ranges are spelled out because QChar's own letter test would also accept letters
        // outside ASCII, such as 'ç'.
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_';
        if (!ok) return false;
    }
    return true;
}

bool ENomeLegivel(const QString& nome, int maximo)
{
    if (nome.isEmpty() || nome.size() > maximo || nome.trimmed() != nome) return false;
    for (QChar c : nome)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) return false;
    return true;
}

}  // namespace orv
