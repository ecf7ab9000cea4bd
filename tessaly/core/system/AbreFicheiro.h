// Showing a text file to the user in the desktop's viewer for text files.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace tessaly {

// Starts `programa` with `argumentos`, each handed over as it is (no shell
// in between), without waiting for it. False, with the reason in `razao`
// when given, if the program cannot be started.
using LancadorFicheiros = std::function<bool(const QString& programa, const QStringList& argumentos, QString* razao)>;

// Opens the file in the viewer for text files (Notepad on Windows, the
// desktop's choice through xdg-open elsewhere), the path as one argument,
// unchanged, and returns at once. False, with the reason, when the viewer
// cannot be started.
bool AbreFicheiroParaUtilizador(const QString& caminho, QString* razao = nullptr);

// The launcher that AbreFicheiroParaUtilizador goes through, so that tests can
// stand in for the desktop. An empty one puts back the system's. Returns the
// one it replaces.
LancadorFicheiros DefineLancador(LancadorFicheiros lancador);

// The system's launcher: a detached process.
bool LancaDestacado(const QString& programa, const QStringList& argumentos, QString* razao);

}  // namespace tessaly
