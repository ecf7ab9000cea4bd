// The main of the window's tests: an offscreen application, or the program
// itself when the start-up test asks for it (ComoPrograma.h).
#include "ComoPrograma.h"
#include "JanelasDeTopo.h"
#include "platform/components/Componentes.h"
#include "tessaly/gui/wizard/Programa.h"
#include "tessaly/gui/wizard/frmWizard2000.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {

// Runs inside the program's event loop, once its window is shown.
void RelataJanela(int tentativas)
{
    frmWizard2000* janela = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* j = qobject_cast<frmWizard2000*>(w); j && j->isVisible()) janela = j;
    if (!janela) {
        if (tentativas > 0) QTimer::singleShot(0, [tentativas] { RelataJanela(tentativas - 1); });
        else QCoreApplication::exit(2);
        return;
    }
    janela->AvancaPasso();
    const bool espelhada = janela->isRightToLeft() || QGuiApplication::isRightToLeft();
    std::printf("instancia=%s\nespelhada=%d\n", janela->txtInstancia->text().toUtf8().constData(), espelhada ? 1 : 0);
    std::fflush(stdout);
    QCoreApplication::quit();
}

// Called by the QApplication constructor the program makes.
void AoCriarAplicacao()
{
    QTimer::singleShot(0, [] { RelataJanela(1000); });
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsSet(kComoPrograma)) {
        qAddPreRoutine(&AoCriarAplicacao);
        orv::RegistaComponentes();
        return ExecutaPrograma(argc, argv, QStringLiteral("0"));
    }
    QApplication aplicacao(argc, argv);
    return CorreTestesDeJanelas(argc, argv);
}
