#include "platform/connection/PosicaoTexto.h"

#include <algorithm>

namespace orv {

namespace {

template <typename Texto>
int ContaLinhas(Texto texto, qsizetype posicao)
{
    posicao = std::clamp<qsizetype>(posicao, 0, texto.size());
    int linha = 1;
    for (qsizetype i = 0; i < posicao; ++i) {
        const auto c = texto[i];
        if (c == u'\n' || (c == u'\r' && (i + 1 == texto.size() || texto[i + 1] != u'\n'))) ++linha;
    }
    return linha;
}

}  // namespace

int LinhaDe(QStringView texto, qsizetype posicao)
{
    return ContaLinhas(texto, posicao);
}

int LinhaDe(QByteArrayView utf8, qsizetype posicao)
{
    return ContaLinhas(utf8, posicao);
}

}  // namespace orv
