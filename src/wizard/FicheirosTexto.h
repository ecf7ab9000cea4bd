// Reading and writing the SQL editor's script files as plain text in the
// locale's encoding.
#pragma once

#include <QString>

// Scripts beyond this size are refused rather than loaded into the editor.
inline constexpr qint64 kTamanhoMaximoScript = 64ll * 1024 * 1024;

// The file's text. A byte-order mark chooses UTF-8 or UTF-16; otherwise the
// locale's encoding. Raises (number, source, description naming the file)
// when it cannot be read, is too large, or is not text in that encoding.
QString LeFicheiroTexto(const QString& caminho);
// Replaces the file with the text in the locale's encoding, all at once (a
// failed write leaves the old file). Raises when the text has characters
// the encoding cannot hold or the file cannot be written.
void GravaFicheiroTexto(const QString& caminho, const QString& texto);
