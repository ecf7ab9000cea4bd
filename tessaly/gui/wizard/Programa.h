// The program `tessaly` from start to end: the wizard window is the program,
// and the program ends when the window closes.
#pragma once

#include <QString>

namespace tessaly {

// Reads the command line, starts the toolkit with the program's name alone,
// shows the window and runs until it closes; returns the exit code. The
// platform's components are registered before.
int ExecutaPrograma(int argc, char** argv, const QString& versao);

}  // namespace tessaly
