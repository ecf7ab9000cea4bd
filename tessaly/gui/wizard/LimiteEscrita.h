// A text box whose length limit holds for what the user types, not for what
// the program puts in it: a longer text the program fills in stays whole.
#pragma once

#include <QString>

class QLineEdit;

namespace tessaly {

// The user can make the text at most `limite` characters long, or no longer
// than it already is when the program put a longer one in.
void LimitaEscrita(QLineEdit* caixa, int limite);

// Puts `texto` in a box limited by LimitaEscrita, whole however long.
void PoeTextoInteiro(QLineEdit* caixa, const QString& texto);

}  // namespace tessaly
