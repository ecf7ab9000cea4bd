// The bare counterpart of Tessaly's start-up: a Qt application showing one
// empty dialog of the given size, fixed, as the wizard's window is.
//
//   dialogo_nu width height
#include <QApplication>
#include <QDialog>
#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication aplicacao(argc, argv);
    if (argc < 3) return 1;
    QDialog dialogo;
    dialogo.setFixedSize(std::atoi(argv[1]), std::atoi(argv[2]));
    dialogo.show();
    return aplicacao.exec();
}
