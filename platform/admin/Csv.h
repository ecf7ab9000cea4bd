// Reading a CSV file as RFC 4180 writes it: fields separated by commas,
// records ended by CR LF (LF alone taken too), a field in double quotes
// holding commas, line breaks and quotes doubled. The file is UTF-8; a byte
// order mark at its start is skipped.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace orv::admin {

struct RegistoCsv {
    int linha = 0;  // the line of the file it starts on, from 1
    QStringList campos;
};

// Every record of `conteudo`, the header first. Raises ValorInvalido naming
// `ficheiro` and the line for text that is not UTF-8, a quote out of place,
// a quoted field never closed, or a record with another number of fields
// than the first.
std::vector<RegistoCsv> LeCsv(const QByteArray& conteudo, const QString& ficheiro);

}  // namespace orv::admin
