// The data source's password for a run of tessaly-run, when the instance
// asks for one: read from --source-password-file (a regular file, its
// owner's, that no one else may read or write; its first line), else asked
// at the terminal without echo. Never an argument nor the environment.
#pragma once

#include <QString>

namespace tessaly {

// Why the file cannot hold the password ("is a symbolic link", "can be
// read by others: chmod 600 it", ...); empty when it can. Checked before
// the run, so that a refused file runs nothing.
QString ProblemaFicheiroPassword(const QString& ficheiro);

// The password: the file's first line (its line break left out) when
// `ficheiro` is given, else typed at the terminal, asked with the user name
// when `utilizador` is not empty. Raises when there is none (a file that
// fails its check or holds an empty first line, no terminal), naming what
// to do, and never the password.
QString LePasswordFonte(const QString& ficheiro, const QString& utilizador);

}  // namespace tessaly
