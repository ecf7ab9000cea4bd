// The platform password of a run from a terminal: typed at the terminal
// without echo, or read as the first line of standard input when asked. It is
// never an argument nor read from the environment.
#pragma once

#include <QString>

namespace tessaly {

// The longest password line taken, its line break aside: a longer first
// line is no password (standard input is not read further for it).
inline constexpr qsizetype kTamanhoMaximoPalavraChave = 4096;

struct PalavraChaveLida {
    enum Estado {
        Lida,
        Nenhuma,  // end of input first, input that cannot be read, or no terminal
        Longa,    // the first line is over kTamanhoMaximoPalavraChave bytes
        Parada,   // a stop signal came first
    } estado = Nenhuma;
    QString texto;  // Lida: the line, its line break left out
};

// The first line of standard input.
PalavraChaveLida LePalavraChaveEntrada();
// Prompts on standard error and reads a line from the terminal on standard
// input with its echo off (put back on every path, a stop signal's too).
PalavraChaveLida LePalavraChaveTerminal(const QString& pergunta);

}  // namespace tessaly
