// The bare counterpart of Tessaly's start-up: a Qt application showing one
// empty dialog of the given size, fixed, as the wizard's window is. With a
// third argument, the dialog shows that text in a label: a dialog that draws
// text pays for the system's fonts (fontconfig reading its configuration,
// a font loaded and its glyphs drawn), which an empty one never does.
//
//   dialogo_nu width height [text]
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication aplicacao(argc, argv);
    if (argc < 3) return 1;
    QDialog dialogo;
    dialogo.setFixedSize(std::atoi(argv[1]), std::atoi(argv[2]));
    if (argc > 3) {
        auto* rotulo = new QLabel(QString::fromLocal8Bit(argv[3]), &dialogo);
        rotulo->move(12, 12);
    }
    dialogo.show();
    return aplicacao.exec();
}
