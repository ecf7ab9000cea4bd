// Passwords typed by people: never on the command line, where other users
// of the machine can read them.
#pragma once

#include <QString>

namespace orv::admin {

// True when standard input is a terminal.
bool EntradaETerminal();

// From a terminal: asks with `pedido` on the terminal, without echo, and
// with `confirmar` a second time; they must match. Otherwise: the first
// line of standard input (its line end removed). Empty when nothing was
// typed or given.
QString LePassword(const QString& pedido, bool confirmar);

// A new random password of 16 letters and digits, without look-alikes (0/O, 1/l/I).
QString GeraPassword();

}  // namespace orv::admin
