// Tessaly: the wizard window is the program; it ends when the window closes.
#include "Componentes.h"
#include "Erro.h"
#include "LinhaComando.h"
#include "basSubs.h"
#include "frmWizard2000.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication aplicacao(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaly"));
    QApplication::setApplicationVersion(QStringLiteral(TESSALY_VERSAO));
    orv::RegistaComponentes();
    try {
        frmWizard2000 janela(TextoLinhaComando(QApplication::arguments()));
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
