// A question answered Yes or No, in the program's language, through one seam
// that tests replace, so that no test waits on a modal window.
#pragma once

#include <QString>
#include <functional>

namespace tessaly {

// True for Yes.
using Perguntador = std::function<bool(const QString& texto)>;

// The system's: a modal box over the active window, its buttons Yes (8136)
// and No (8137), No the default and Esc's answer. Raises when the buttons'
// texts cannot be had.
bool PerguntaSimNao(const QString& texto);
// Replaces the question (an empty one puts back the system's); returns the previous.
Perguntador DefinePerguntador(Perguntador perguntador);

}  // namespace tessaly
