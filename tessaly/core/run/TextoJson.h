// Texts as JSON strings: quotes included, UTF-8, quotes, backslashes and
// control characters escaped. The report and the gathered rows write them.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace tessaly {

// The most bytes a text of `unidades` UTF-16 units takes as a JSON string:
// six a unit (a control character's \u00XX; a unit beyond ASCII is at most
// three bytes of UTF-8) and the two quotes.
constexpr qsizetype MaximoTextoJson(qsizetype unidades)
{
    return 6 * unidades + 2;
}

// Writes `valor` as a JSON string at `destino`, which has room for
// MaximoTextoJson(valor.size()) bytes, and gives the end of what it wrote.
char* EscreveTextoJson(char* destino, QStringView valor);

QByteArray TextoJson(const QString& valor);

}  // namespace tessaly
