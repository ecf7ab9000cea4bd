// One message of a database, as the fields both houses read: the platform's
// connection lists its messages as items of its Errors collection, whose
// members (NativeError, SQLState, Severity, Line, Description) carry these
// fields across by name; Tessaly reads them back into the same fields. The
// description says none of the others, and nobody parses it: each face
// formats the fields (TextoDoItem).
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace orv {

struct ItemErro {
    ItemErro() = default;
    ItemErro(int32_t nativo, QString descricao, QString sqlState = {}, QString gravidade = QStringLiteral("ERROR"),
             std::optional<int> linha = std::nullopt);

    int32_t nativo = 0;        // the engine's own number
    QString descricao;
    QString sqlState;          // where the engine gives one (PostgreSQL, ODBC); else empty
    // As the engine gives it: PostgreSQL's ERROR, FATAL, WARNING, NOTICE,
    // INFO...; ODBC's ERROR or WARNING (a record that only informs); ERROR
    // for SQLite's and the connection's own.
    QString gravidade = QStringLiteral("ERROR");
    std::optional<int> linha;  // of the text, from 1, where the engine names one

    // Whether it is not an error but a notice, a warning or the like.
    bool SoInforma() const;
    bool operator==(const ItemErro&) const = default;
};

// The item as a person reads it on one line: "SEVERITY: " where it is not
// a plain error, "SQLSTATE xxxxx: " where there is one, the description,
// " (line N)" where there is one.
QString TextoDoItem(const ItemErro& item);

}  // namespace orv
