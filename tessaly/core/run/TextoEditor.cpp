/*
 * Works out the exact text that runs and is saved from the editor's raw document. DefineFicheiro
 * remembers the loaded file, its dominant line break and the document as loaded; TextoExecutar
 * compares the current document with that copy, and ConteudoGravar joins its result to the file's
 * encoding and mark. ProcuraNulo separately locates a NUL by position and line.
 */
#include "tessaly/core/run/TextoEditor.h"

#include <array>

namespace tessaly {

namespace {

constexpr char16_t kParagrafo = u'\u2029';
constexpr char16_t kSeparadorLinha = u'\u2028';

}  // namespace

void TextoEditor::DefineFicheiro(ConteudoFicheiro ficheiro, QString textoDocumento)
{
    // Must come before the move below, which takes the text away.
    mQuebra = DaQuebraDominante(ficheiro.texto);
    mFicheiro = std::move(ficheiro);
    mDocumentoCarregado = std::move(textoDocumento);
}

QString TextoEditor::TextoExecutar(const QString& textoDocumento) const
{
    if (mFicheiro && textoDocumento == mDocumentoCarregado) return mFicheiro->texto;
    QString texto;
    texto.reserve(textoDocumento.size());
    for (const QChar c : textoDocumento) {
        if (c == kParagrafo || c == kSeparadorLinha)
            texto += mQuebra;
        else
            texto += c;
    }
    return texto;
}

ConteudoFicheiro TextoEditor::ConteudoGravar(const QString& textoDocumento) const
{
    ConteudoFicheiro conteudo;
    if (mFicheiro) {
        conteudo.codificacao = mFicheiro->codificacao;
        conteudo.marca = mFicheiro->marca;
    }
    conteudo.texto = TextoExecutar(textoDocumento);
    return conteudo;
}

QString DaQuebraDominante(QStringView texto)
{
    struct Contagem {
        QString quebra;
        qsizetype vezes = 0;
        qsizetype primeira = -1;
    };
    std::array<Contagem, 3> contagens{{{QStringLiteral("\r\n")}, {QStringLiteral("\n")}, {QStringLiteral("\r")}}};
    for (qsizetype i = 0; i < texto.size(); ++i) {
        Contagem* c = nullptr;
        if (texto[i] == u'\r' && i + 1 < texto.size() && texto[i + 1] == u'\n')
            c = &contagens[0];
        else if (texto[i] == u'\n')
            c = &contagens[1];
        else if (texto[i] == u'\r')
            c = &contagens[2];
        if (!c) continue;
        if (c->vezes++ == 0) c->primeira = i;
        // Steps over the LF of a CR LF pair, which would otherwise be counted again as a lone LF.
        if (c == &contagens[0]) ++i;
    }
    const Contagem* melhor = &contagens[1];  // no break at all: LF
    // In "a\r\nb\nc" CR LF and LF occur once each, and CR LF wins by starting at 1 against 4.
    // Without breaks, the test for more than zero keeps LF.
    for (const Contagem& c : contagens)
        if (c.vezes > melhor->vezes || (c.vezes == melhor->vezes && c.vezes > 0 && c.primeira < melhor->primeira))
            melhor = &c;
    return melhor->quebra;
}

std::optional<PosicaoNulo> ProcuraNulo(QStringView texto)
{
    const qsizetype posicao = texto.indexOf(QChar(u'\0'));
    if (posicao < 0) return std::nullopt;
    qsizetype linha = 1;
    for (qsizetype i = 0; i < posicao; ++i) {
        const QChar c = texto[i];
        if (c == u'\r' && i + 1 < posicao && texto[i + 1] == u'\n') continue;  // CR LF ends one line, at its LF
        if (c == u'\n' || c == u'\r' || c == kParagrafo || c == kSeparadorLinha) ++linha;
    }
    return PosicaoNulo{posicao, linha};
}

}  // namespace tessaly
