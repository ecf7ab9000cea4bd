/*
 * Takes the program's arguments from argv before the toolkit sees them, joins those after the
 * program's name into one text, and picks the instance name out of that text.
 */
#include "tessaly/core/run/LinhaComando.h"

#include "tessaly/core/run/Espacos.h"

namespace tessaly {

QString NomeInstanciaDaLinhaComando(const QString& argumentos)
{
    QString nome = QStringLiteral("DEFAULT");
    const QStringList partes = argumentos.split(u'/');
    // Piece 0 is whatever precedes the first slash, so it is never an option. "/I A /i B" splits
    // into "", "I A " and "i B", giving "B".
    for (qsizetype i = 1; i < partes.size(); ++i) {
        const QString& parte = partes[i];
        if (parte.isEmpty()) continue;
        if (parte.left(1).toUpper() == QLatin1String("I")) nome = SemEspacos(QStringView(parte).mid(1)).toString();
    }
    return nome;
}

QString TextoLinhaComando(const QStringList& argumentosPrograma)
{
    return argumentosPrograma.mid(1).join(u' ');
}

ArgumentosArranque::ArgumentosArranque(int argc, char** argv)
{
    if (argc < 1 || !argv || !argv[0]) return;
    // As the toolkit itself decodes them on this system.
    for (int i = 0; i < argc; ++i) mPrograma << QString::fromLocal8Bit(argv[i]);
    mArgvQt[0] = argv[0];
    mArgcQt = 1;
}

}  // namespace tessaly
