// Standard output as an output of a run ("-"): the data goes there, every
// message to standard error. A reader that has gone away (a closed pipe) is
// that output's failure, never the end of the program.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace tessaly {

// Writes all of `dados` to standard output. A failure raises an orv::Erro
// with source `origem` as FicheiroSubstituto does (75; 61 for a full disk),
// a closed pipe included: its SIGPIPE is held back and dropped, whatever the
// program does with that signal.
void EscreveSaidaPadrao(QByteArrayView dados, const QString& origem);

}  // namespace tessaly
