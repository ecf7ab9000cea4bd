// The main of every test executable that needs Qt widgets: an offscreen
// application, so that widget tests run without a display, and no test may
// leave a top-level window behind.
#include "JanelasDeTopo.h"

#include <QApplication>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacao(argc, argv);
    return CorreTestesDeJanelas(argc, argv);
}
