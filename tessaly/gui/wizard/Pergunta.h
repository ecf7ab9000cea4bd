// A question answered Yes or No, in the program's language, through one seam
// that tests replace, so that no test waits on a modal window.
#pragma once

#include <QString>
#include <functional>

namespace tessaly {

// True for Yes; `sim` and `nao` are the buttons' captions.
using Perguntador = std::function<bool(const QString& texto, const QString& sim, const QString& nao)>;

// The system's: a modal box over the active window, No the default and Esc's
// answer. Looks nothing up, so that it can be asked while a run lasts.
bool PerguntaSimNao(const QString& texto, const QString& sim, const QString& nao);

// The texts of the questions that stop a run, fetched before it starts:
// while it lasts the window's thread looks no text up, since the run's thread
// then owns the platform's objects and the current error.
struct TextosParagemJanela {
    QString depoisDaActual;  // 8134
    QString interrompe;      // 8135
    QString sim;             // 8136
    QString nao;             // 8137
    QString abandona;        // 8171
    static TextosParagemJanela DoIdioma();
};
// Replaces the question (an empty one puts back the system's); returns the previous.
Perguntador DefinePerguntador(Perguntador perguntador);

// On the window's thread: closes the system's question open now, if any, as
// answered No (its PerguntaSimNao returns false). A question a test put in
// its place is its own to close.
void FechaPergunta();

}  // namespace tessaly
