/*
 * Asks a Yes/No question through one replaceable function, which starts out as a modal message
 * box. PerguntaSimNao calls whichever function is in place. The box records itself in a shared
 * pointer while it is open, which is how FechaPergunta reaches it from outside its exec.
 */
#include "tessaly/gui/wizard/Pergunta.h"

#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>

namespace tessaly {

namespace {

// The system's question while it is open, for FechaPergunta.
QPointer<QMessageBox>& CaixaAberta()
{
    // A QPointer turns null when its box is destroyed, so a stale address is not left here.
    static QPointer<QMessageBox> caixa;
    return caixa;
}

bool PerguntaDoSistema(const QString& texto, const QString& sim, const QString& nao)
{
    QMessageBox caixa(QMessageBox::Question, basSubs::TituloAplicacao, texto, QMessageBox::Yes | QMessageBox::No,
                      QApplication::activeWindow());
    caixa.button(QMessageBox::Yes)->setText(sim);
    caixa.button(QMessageBox::No)->setText(nao);
    caixa.setDefaultButton(QMessageBox::No);
    caixa.setEscapeButton(QMessageBox::No);
    // Put back on return: a question asked while another is open leaves the
    // outer one to be closed after it.
    const QPointer<QMessageBox> anterior = CaixaAberta();
    CaixaAberta() = &caixa;
    const auto repoe = qScopeGuard([&] { CaixaAberta() = anterior; });
    return caixa.exec() == QMessageBox::Yes;
}

Perguntador& Actual()
{
    static Perguntador perguntador = PerguntaDoSistema;
    return perguntador;
}

}  // namespace

bool PerguntaSimNao(const QString& texto, const QString& sim, const QString& nao)
{
    return Actual()(texto, sim, nao);
}

TextosParagemJanela TextosParagemJanela::DoIdioma()
{
    const auto texto = [](int32_t numero) {
        return StdGlobalizacao::DaTextoRecurso(QStringLiteral("ADM"), numero, basSubs::lngIdioma);
    };
    return {texto(8134), texto(8135), texto(8136), texto(8137), texto(8171)};
}

void FechaPergunta()
{
    // Clicking No ends the box's exec by its normal path. With no system box open the pointer is
    // null and nothing happens.
    if (QMessageBox* caixa = CaixaAberta()) caixa->button(QMessageBox::No)->click();
}

Perguntador DefinePerguntador(Perguntador perguntador)
{
    // Taken out before the assignment below, which would otherwise destroy it. The moved-from
    // function must not be called until it is assigned again.
    Perguntador anterior = std::move(Actual());
    Actual() = perguntador ? std::move(perguntador) : Perguntador(PerguntaDoSistema);
    return anterior;
}

}  // namespace tessaly
