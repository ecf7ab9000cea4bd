// The platform's store of resource texts: one UTF-8 file per module and
// language (texts/<MODULE>/<language>.txt), each read once per process.
//
// File format, one text per line:  NUMBER=TEXT
//   lines starting with '#' and blank lines are comments;
//   TEXT runs to the end of the line, nothing trimmed;
//   escapes: \n line feed, \r carriage return, \t tab, \\ backslash.
#pragma once

#include "contract/Erro.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <unordered_map>

namespace orv {

// Errors of the store, besides 53 for a missing file and 75 for an unreadable one.
namespace CodigoErroTextos {
constexpr int32_t ModuloDesconhecido = CodigoErro::BaseComponentes + 0x0101;
constexpr int32_t FicheiroInvalido = CodigoErro::BaseComponentes + 0x0102;
}  // namespace CodigoErroTextos

class ArmazemTextos {
public:
    // The texts of one module in one language, from the store under `pasta`.
    // Raises: unknown module, missing (53) or unreadable (75) file, malformed
    // file; each naming the module or the file. A file's outcome, success or
    // failure, is kept for the life of the process.
    static const std::unordered_map<int32_t, QString>& Textos(const QString& pasta, const QString& modulo,
                                                               int32_t idioma);

    // Parses the content of one text file; `nome` names it in errors.
    static std::unordered_map<int32_t, QString> Interpreta(const QByteArray& conteudo, const QString& nome);

    // The store of the running program: the texts folder of the shared files.
    static QString PastaDoPrograma();
};

}  // namespace orv
