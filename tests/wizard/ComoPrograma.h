// The window's test executable can stand in for the program itself: started
// with this variable set, its main starts the program as `tessaly` does, with
// the command line it was given, and once the window is up writes on standard
// output what it shows, one "name=value" a line: "instancia" (the instance
// box of page 2) and "espelhada" (1 when the layout runs right to left); then
// it closes the window and ends.
#pragma once

inline constexpr const char* kComoPrograma = "TESSALY_TESTE_COMO_PROGRAMA";
