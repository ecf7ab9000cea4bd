// tessaly-run: the bulk run from a terminal. It registers the platform as
// the window's main does; everything else is Tessaly's core.
#include "platform/components/Componentes.h"
#include "tessaly/core/cli/ProgramaLinha.h"
#include "tessaly/core/cli/VigiaSinais.h"
#include "tessaly/core/run/LinhaComando.h"

#include <QCoreApplication>

using namespace tessaly;

int main(int argc, char** argv)
{
    // Before anything else: no stop signal ends the program from here on.
    GuardaSinaisPrograma();
    // The arguments are the program's own; the application object gets its name alone.
    ArgumentosArranque argumentos(argc, argv);
    QCoreApplication aplicacao(argumentos.ArgcQt(), argumentos.ArgvQt());
    QCoreApplication::setApplicationName(QStringLiteral("tessaly-run"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TESSALY_VERSAO));
    orv::RegistaComponentes();
    return ExecutaLinha(argumentos.Programa().mid(0), QStringLiteral(TESSALY_VERSAO));
}
