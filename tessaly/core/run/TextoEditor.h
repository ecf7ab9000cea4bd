// The SQL editor's text as it runs and as it is saved. The editor's document
// keeps every line break as a paragraph mark of its own (CR LF, CR, LF and
// U+2029 all look alike there), and its plain text turns U+00A0 into a space
// and U+2028 into LF; so the text that runs is built here from the document's
// raw text and from the file that was loaded, never from the plain text.
#pragma once

#include "tessaly/core/run/FicheirosTexto.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace tessaly {

class TextoEditor {
public:
    // A file's text was put into the document; `textoDocumento` is the
    // document's raw text right after. Until the document's content differs
    // from it, the file's text runs as it is.
    void DefineFicheiro(ConteudoFicheiro ficheiro, QString textoDocumento);

    // The text that runs and is saved, for the document's raw text now. Not
    // edited since a load (judged by content, so undoing every edit counts
    // as not edited): the file's text, character for character. Otherwise
    // every character as it stands, each line break the editor shows (a
    // paragraph mark or U+2028, which Shift+Enter types) written in the
    // loaded file's convention, or LF when no file was loaded.
    QString TextoExecutar(const QString& textoDocumento) const;

    // The text to save, in the loaded file's encoding and byte-order mark
    // (the locale's encoding and no mark when none was loaded).
    ConteudoFicheiro ConteudoGravar(const QString& textoDocumento) const;

    // The line break that edited text takes: "\r\n", "\n" or "\r".
    const QString& QuebraLinha() const { return mQuebra; }

private:
    std::optional<ConteudoFicheiro> mFicheiro;
    QString mDocumentoCarregado;
    QString mQuebra = QStringLiteral("\n");
};

// The line break a text mostly uses: the one of CR LF, LF and lone CR that
// occurs most, the earliest of them on a tie; LF when it has none.
QString DaQuebraDominante(QStringView texto);

// Where a text holds its first NUL character: its position and its line, as
// the editor shows lines (counted from 1; CR LF, LF, lone CR, U+2028 and
// U+2029 each end one).
struct PosicaoNulo {
    qsizetype posicao;
    qsizetype linha;
};
std::optional<PosicaoNulo> ProcuraNulo(QStringView texto);

}  // namespace tessaly
