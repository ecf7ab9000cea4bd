/*
 * Shows the application's message boxes through one replaceable function, so that a caller can
 * divert them all. MostraMensagem and MostraErro both go through Mostrador, and MostraErro first
 * has MensagemErro add the current error.
 */
#include "basSubs.h"

#include "Erro.h"

#include <QApplication>
#include <QMessageBox>

namespace basSubs {

int32_t lngIdioma = 0;

namespace {

void CaixaDoSistema(TipoCaixa tipo, const QString& titulo, const QString& texto)
{
    QMessageBox caixa(tipo == TipoCaixa::Informacao ? QMessageBox::Information : QMessageBox::Warning, titulo, texto,
                      QMessageBox::Ok, QApplication::activeWindow());
    caixa.exec();
}

MostradorCaixas& Mostrador()
{
    static MostradorCaixas mostrador = CaixaDoSistema;
    return mostrador;
}

}  // namespace

MostradorCaixas DefineMostradorCaixas(MostradorCaixas mostrador)
{
    MostradorCaixas anterior = std::move(Mostrador());
    // An empty function restores the system box, so Mostrador is never left without a target.
    Mostrador() = mostrador ? std::move(mostrador) : MostradorCaixas(CaixaDoSistema);
    return anterior;
}

void MostraMensagem(const QString& texto)
{
    Mostrador()(TipoCaixa::Informacao, TituloAplicacao, texto);
}

QString MensagemErro(const QString& texto, bool textoSo)
{
    if (textoSo) return texto;
    // Read at the time of the call, so the error must still be current. Error 429 gives the text,
    // a blank line, then "429 - " and its description.
    const orv::EstadoErro& erro = orv::ErroActual();
    return texto + QStringLiteral("\r\n\r\n%1 - %2").arg(erro.Numero).arg(erro.Descricao);
}

void MostraErro(const QString& texto, bool textoSo)
{
    Mostrador()(TipoCaixa::Aviso, TituloAplicacao, MensagemErro(texto, textoSo));
}

}  // namespace basSubs
