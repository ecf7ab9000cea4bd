// The program's one command-line option: /I followed by the instance name.
#pragma once

#include <QString>
#include <QStringList>

// The instance name the command-line text asks for: "DEFAULT" unless an /I
// option (any letter case) gives one; the last /I wins; its value runs to the
// next "/" with the spaces at both ends removed.
QString NomeInstanciaDaLinhaComando(const QString& argumentos);

// The command-line text after the program's own name.
QString TextoLinhaComando(const QStringList& argumentosPrograma);
