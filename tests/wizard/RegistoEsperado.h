// What a run's log file holds, built piece by piece in the program's
// language, for tests to compare with the file byte for byte.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace RegistoEsperado {

// One line: the text in UTF-8, then CR LF.
QByteArray L(const QString& texto);
// The header text and the header rule.
QByteArray Cabecalho();
// A company's heading (or any heading of the log).
QByteArray Bloco(const QString& linha);
// The success text; with what the engine said, an empty line and that text.
QByteArray Sucesso(const QString& avisos = {});
// The failure text, an empty line and the error text.
QByteArray Falha(const QString& textoErro);
// The end of a stopped run's log: where it stopped (at a company's line, or
// closing the platform when `onde` is empty) and on what error, then the
// companies not run.
QByteArray Paragem(const QString& onde, const QString& erro, const QStringList& naoExecutadas);

}  // namespace RegistoEsperado
