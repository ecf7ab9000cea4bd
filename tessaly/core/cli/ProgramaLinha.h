// tessaly-run: the bulk run from a terminal, a scheduled job or a pipeline,
// over the same release entries, adapters, run and log as the window. The
// platform must be registered first (the program's main does it).
#pragma once

#include <QString>
#include <QStringList>

namespace tessaly {

// Runs the command line (the program's name first) and gives the exit code
// (CodigoSaida in OpcoesLinha.h).
int ExecutaLinha(const QStringList& argumentos, const QString& versaoPrograma);

}  // namespace tessaly
