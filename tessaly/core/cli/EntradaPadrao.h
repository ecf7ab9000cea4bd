// Standard input as tessaly-run reads it: with read(2), never a byte past
// what is asked (the text of --sql - follows the password's line), and
// given up when a stop signal comes, whatever standard input is (a
// terminal, a pipe whose writer is silent, a file).
#pragma once

#include <QByteArray>

namespace tessaly {

struct EntradaLida {
    QByteArray dados;
    bool parada = false;  // a stop signal came before the end
    bool falhou = false;  // standard input cannot be read
};

// Up to `limite` bytes, the end of input, or with `linha` up to and
// including the first line break.
EntradaLida LeEntradaPadrao(qsizetype limite, bool linha);

}  // namespace tessaly
