/*
 * Sends the program's messages through one replaceable function, which writes to standard error
 * until DefineMostradorCaixas installs another. MostraMensagem and MostraErro both end there, and
 * an error's text is completed from the current error state.
 */
#include "tessaly/core/common/basSubs.h"

#include "contract/Erro.h"

#include <cstdio>

namespace basSubs {

int32_t lngIdioma = 0;

namespace {

// Without a window, a message is a paragraph on standard error, led by its
// title and kind.
void EscreveErroPadrao(TipoCaixa tipo, const QString& titulo, const QString& texto)
{
    const QString linha = QStringLiteral("%1: %2: %3\n")
                              .arg(titulo, tipo == TipoCaixa::Informacao ? QStringLiteral("information")
                                                                         : QStringLiteral("warning"),
                                   QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    std::fputs(linha.toLocal8Bit().constData(), stderr);
}

// A local static is built at first use, so the display is ready whenever the first message comes.
MostradorCaixas& Mostrador()
{
    static MostradorCaixas mostrador = EscreveErroPadrao;
    return mostrador;
}

}  // namespace

MostradorCaixas DefineMostradorCaixas(MostradorCaixas mostrador)
{
    MostradorCaixas anterior = std::move(Mostrador());
    // An empty function brings back standard error, so a message finds something to call.
    Mostrador() = mostrador ? std::move(mostrador) : MostradorCaixas(EscreveErroPadrao);
    return anterior;
}

void MostraMensagem(const QString& texto)
{
    Mostrador()(TipoCaixa::Informacao, TituloAplicacao, texto);
}

QString MensagemErro(const QString& texto, bool textoSo)
{
    if (textoSo) return texto;
    // Reads the current error when called, so the caller must show it before another failure
    // replaces it.
    const orv::EstadoErro& erro = orv::ErroActual();
    return texto + QStringLiteral("\r\n\r\n%1 - %2").arg(erro.Numero).arg(erro.Descricao);
}

void MostraErro(const QString& texto, bool textoSo)
{
    Mostrador()(TipoCaixa::Aviso, TituloAplicacao, MensagemErro(texto, textoSo));
}

}  // namespace basSubs
