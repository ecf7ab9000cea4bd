// The platform password of a run from a terminal: typed at the terminal
// without echo, or read as the first line of standard input when asked. It is
// never an argument nor read from the environment.
#pragma once

#include <QString>
#include <optional>

namespace tessaly {

// The first line of standard input, its line break left out; none at the
// end of input.
std::optional<QString> LePalavraChaveEntrada();
// Prompts on standard error and reads a line from the terminal on standard
// input with its echo off (put back on every path); none when standard input
// is not a terminal.
std::optional<QString> LePalavraChaveTerminal(const QString& pergunta);

}  // namespace tessaly
