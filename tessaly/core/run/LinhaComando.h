// The program's one command-line option: /I followed by the instance name.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

namespace tessaly {

// The instance name the command-line text asks for: "DEFAULT" unless an /I
// option (any letter case) gives one; the last /I wins; its value runs to the
// next "/" with the spaces at both ends removed.
QString NomeInstanciaDaLinhaComando(const QString& argumentos);

// The command-line text after the program's own name.
QString TextoLinhaComando(const QStringList& argumentosPrograma);

// The command line is the program's own: every argument after the program's
// name is read from argv, whole, before the toolkit starts, and the toolkit is
// handed the program's name alone. So "-reverse", "-platform x", "--style=y"
// and the like stay the program's text (an instance may be called
// "-reverse"); the toolkit takes its settings from the environment only
// (QT_QPA_PLATFORM, QT_STYLE_OVERRIDE, DISPLAY, ...).
class ArgumentosArranque {
public:
    ArgumentosArranque(int argc, char** argv);
    ArgumentosArranque(const ArgumentosArranque&) = delete;
    ArgumentosArranque& operator=(const ArgumentosArranque&) = delete;

    // The program's arguments, its name first, each whole, as given.
    const QStringList& Programa() const { return mPrograma; }
    // What QApplication is built with; it keeps both for its whole life, so
    // this object must outlive it.
    int& ArgcQt() { return mArgcQt; }
    char** ArgvQt() { return mArgvQt.data(); }

private:
    QStringList mPrograma;
    int mArgcQt = 0;
    std::array<char*, 2> mArgvQt{};
};

}  // namespace tessaly
