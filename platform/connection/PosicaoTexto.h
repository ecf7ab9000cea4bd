// Where in a text a position lies, as its reader finds it: the line.
#pragma once

#include <QByteArrayView>
#include <QStringView>

namespace orv {

// The line, from 1, of the character at `posicao`, an index into the text
// (UTF-16 units of a QString, bytes of a UTF-8 text). A line ends at LF,
// CR LF or a lone CR, as an editor shows them.
int LinhaDe(QStringView texto, qsizetype posicao);
int LinhaDe(QByteArrayView utf8, qsizetype posicao);

}  // namespace orv
