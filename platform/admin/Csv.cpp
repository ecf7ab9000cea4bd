/*
 * Decodes the bytes of a CSV file and cuts the text into records in one pass, a character at a
 * time. Two flags carry the state between characters: inside quotes, or just after a closing
 * quote. Commas close the field, line breaks close the record, and each record after the first
 * must match its number of fields. A refusal is raised at once, so the caller gets the whole
 * file's records or none.
 */
#include "platform/admin/Csv.h"

#include "platform/catalog/Catalogo.h"
#include "platform/catalog/Nomes.h"

namespace orv::admin {

namespace {

[[noreturn]] void Recusa(const QString& ficheiro, int linha, const QString& porque)
{
    LevantaValorInvalido(QStringLiteral("%1, line %2: %3; nothing was imported").arg(ficheiro).arg(linha).arg(porque));
}

}  // namespace

std::vector<RegistoCsv> LeCsv(const QByteArray& conteudo, const QString& ficheiro)
{
    QByteArray bytes = conteudo;
    // Taken off the copy before the check and the comparison below, so that both see only the
    // text.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    if (!bytes.isValidUtf8()) {
        // The line of the first byte that is not UTF-8, for the one editing
        // it: where the text, decoded and encoded again, first differs.
        const QByteArray denovo = QString::fromUtf8(bytes).toUtf8();
        qsizetype onde = 0;
        while (onde < bytes.size() && onde < denovo.size() && bytes[onde] == denovo[onde]) ++onde;
        const int linha = 1 + static_cast<int>(bytes.left(onde).count('\n'));
        Recusa(ficheiro, linha, QStringLiteral("the file is not UTF-8 text"));
    }
    const QString texto = QString::fromUtf8(bytes);
    std::vector<RegistoCsv> registos;
    RegistoCsv registo{1, {}};
    QString campo;
    int linha = 1;
    bool citado = false;    // inside a quoted field
    bool foiCitado = false; // the field being read was quoted and is closed
    int linhaAspas = 0;
    auto fechaCampo = [&] {
        registo.campos << campo;
        campo.clear();
        foiCitado = false;
    };
    auto fechaRegisto = [&] {
        fechaCampo();
        if (!registos.empty() && registo.campos.size() != registos.front().campos.size())
            Recusa(ficheiro, registo.linha, QStringLiteral("%1 fields where the header has %2")
                                                .arg(registo.campos.size())
                                                .arg(registos.front().campos.size()));
        // The caller has already advanced the line number, so the next record starts with its own.
        registos.push_back(std::move(registo));
        registo = RegistoCsv{linha, {}};
    };
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (citado) {
            // A doubled quote stands for one and its second half is skipped: "a ""b""" gives a
            // "b".
            if (c == u'"' && i + 1 < texto.size() && texto[i + 1] == u'"') {
                campo += u'"';
                ++i;
            } else if (c == u'"') {
                citado = false;
                foiCitado = true;
            } else {
                // A break inside quotes belongs to the field but still counts for line numbers.
                if (c == u'\n') ++linha;
                campo += c;
            }
            continue;
        }
        if (c == u',') {
            fechaCampo();
        } else if (c == u'\n' || (c == u'\r' && i + 1 < texto.size() && texto[i + 1] == u'\n')) {
            if (c == u'\r') ++i;
            ++linha;
            fechaRegisto();
        } else if (foiCitado) {
            Recusa(ficheiro, linha, QStringLiteral("%1 after a closing quote; a field is either all in quotes or has none")
                                        .arg(CitaValor(QString(c))));
        } else if (c == u'"') {
            // A quote may only open a field as its first character, so 5" is refused.
            if (!campo.isEmpty())
                Recusa(ficheiro, linha, QStringLiteral("a quote inside a field without quotes (%1); put the field in "
                                                       "quotes and double the quote")
                                            .arg(CitaValor(campo + c)));
            citado = true;
            linhaAspas = linha;
        } else {
            campo += c;
        }
    }
    if (citado) Recusa(ficheiro, linhaAspas, QStringLiteral("a quote opened here is never closed"));
    // A last record without its line break.
    if (!campo.isEmpty() || foiCitado || !registo.campos.isEmpty()) fechaRegisto();
    return registos;
}

}  // namespace orv::admin
