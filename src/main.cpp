// Tessaly: the wizard window is the program; it ends when the window closes.
#include "Componentes.h"
#include "Programa.h"

int main(int argc, char** argv)
{
    orv::RegistaComponentes();
    return ExecutaPrograma(argc, argv, QStringLiteral(TESSALY_VERSAO));
}
