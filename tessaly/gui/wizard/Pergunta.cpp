#include "tessaly/gui/wizard/Pergunta.h"

#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace tessaly {

namespace {

bool PerguntaDoSistema(const QString& texto)
{
    const auto legenda = [](int32_t numero) {
        return StdGlobalizacao::DaTextoRecurso(QStringLiteral("ADM"), numero, basSubs::lngIdioma);
    };
    const QString sim = legenda(8136), nao = legenda(8137);
    QMessageBox caixa(QMessageBox::Question, basSubs::TituloAplicacao, texto, QMessageBox::Yes | QMessageBox::No,
                      QApplication::activeWindow());
    caixa.button(QMessageBox::Yes)->setText(sim);
    caixa.button(QMessageBox::No)->setText(nao);
    caixa.setDefaultButton(QMessageBox::No);
    caixa.setEscapeButton(QMessageBox::No);
    return caixa.exec() == QMessageBox::Yes;
}

Perguntador& Actual()
{
    static Perguntador perguntador = PerguntaDoSistema;
    return perguntador;
}

}  // namespace

bool PerguntaSimNao(const QString& texto)
{
    return Actual()(texto);
}

Perguntador DefinePerguntador(Perguntador perguntador)
{
    Perguntador anterior = std::move(Actual());
    Actual() = perguntador ? std::move(perguntador) : Perguntador(PerguntaDoSistema);
    return anterior;
}

}  // namespace tessaly
