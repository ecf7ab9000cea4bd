// Reading and writing the SQL editor's script files as plain text: in the
// encoding their byte-order mark names, or else the locale's encoding.
#pragma once

#include <QString>
#include <QStringConverter>

namespace tessaly {

// Scripts beyond this size are refused rather than loaded into the editor.
inline constexpr qint64 kTamanhoMaximoScript = 64ll * 1024 * 1024;

// A script file's text and how its bytes hold it.
struct ConteudoFicheiro {
    QString texto;
    QStringConverter::Encoding codificacao = QStringConverter::System;
    bool marca = false;  // the bytes start with a byte-order mark
};

// The file's text, the mark left out. A byte-order mark chooses UTF-8,
// UTF-16 or UTF-32; otherwise the locale's encoding. Raises (number, source,
// description naming the file) when it cannot be read, is too large, is not
// text in that encoding, or holds a NUL character, which no database could
// be sent.
ConteudoFicheiro LeFicheiroTexto(const QString& caminho);
// The same rules for bytes read from elsewhere (standard input), `nome`
// standing for the file in the messages; `dados` may hold one byte more than
// the limit, to tell an oversized input.
ConteudoFicheiro LeDadosTexto(const QByteArray& dados, const QString& nome);
// Replaces the file with the text in the given encoding, after a byte-order
// mark when it asks for one, all at once (a failed write leaves the old
// file). Raises when the text has characters the encoding cannot hold or
// the file cannot be written.
void GravaFicheiroTexto(const QString& caminho, const ConteudoFicheiro& conteudo);

}  // namespace tessaly
