#include "tessaly/gui/wizard/Programa.h"

#include "contract/Erro.h"
#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/run/LinhaComando.h"
#include "tessaly/gui/wizard/frmWizard2000.h"

#include <QApplication>

namespace tessaly {

int ExecutaPrograma(int argc, char** argv, const QString& versao)
{
    // Read before the toolkit exists, so that it can take none of it.
    ArgumentosArranque argumentos(argc, argv);
    QApplication aplicacao(argumentos.ArgcQt(), argumentos.ArgvQt());
    QApplication::setApplicationName(QStringLiteral("Tessaly"));
    QApplication::setApplicationVersion(versao);
    try {
        frmWizard2000 janela(TextoLinhaComando(argumentos.Programa()));
        janela.show();
        aplicacao.exec();
        return 0;
    } catch (...) {
        // The window could not even be prepared (the platform's texts are
        // missing or damaged): say why rather than show an empty window.
        orv::CapturaErro();
        basSubs::MostraErro(QStringLiteral("Tessaly cannot start."), false);
        return 1;
    }
}

}  // namespace tessaly
