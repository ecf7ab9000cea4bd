/*
 * Finds the instance name by cutting the command-line text at each slash.
 */
#include "LinhaComando.h"

namespace {

// Only the space character counts, as the option's rules say: tabs stay.
QString SemEspacos(QStringView texto)
{
    qsizetype inicio = 0, fim = texto.size();
    while (inicio < fim && texto[inicio] == u' ') ++inicio;
    while (fim > inicio && texto[fim - 1] == u' ') --fim;
    return texto.mid(inicio, fim - inicio).toString();
}

}  // namespace

QString NomeInstanciaDaLinhaComando(const QString& argumentos)
{
    QString nome = QStringLiteral("DEFAULT");
    const QStringList partes = argumentos.split(u'/');
    // Part 0 comes before the first slash, so it is no option. "/I Loja 1 /i B" sets "Loja 1",
    // then "B"; a bare "/I" sets an empty name, not "DEFAULT".
    for (qsizetype i = 1; i < partes.size(); ++i) {
        const QString& parte = partes[i];
        if (parte.isEmpty()) continue;
        if (parte.left(1).toUpper() == QLatin1String("I")) nome = SemEspacos(QStringView(parte).mid(1));
    }
    return nome;
}

QString TextoLinhaComando(const QStringList& argumentosPrograma)
{
    return argumentosPrograma.mid(1).join(u' ');
}
