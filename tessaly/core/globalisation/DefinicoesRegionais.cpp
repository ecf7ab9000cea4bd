// The user's language, date format and the numbered placeholders of texts.
#include "tessaly/core/globalisation/StdGlobalizacao.h"

#include "contract/Erro.h"
#include "tessaly/core/system/Locale.h"

#include <QDate>
#include <algorithm>
#include <optional>

namespace StdGlobalizacao {

namespace {

const QString kOrigem = QStringLiteral("StdGlobalizacao");
const QString kFormatoDataDefeito = QStringLiteral("dd-MM-yyyy");

// ---- Dates -------------------------------------------------------------------

// Writes a date with a Windows date picture, through QLocale's pictures, so
// that the names and digits are the locale's. Both read runs of d (day, 2-digit
// day, abbreviated and full weekday name), M (likewise for the month) and yy,
// yyyy, and text between single quotes (two single quotes give one). What
// only Windows has is mapped here: y (the year without the century, unpadded),
// yyy (the full year), runs longer than the longest form (written as it) and
// g (the era, which the Gregorian calendar's dates need none of: nothing).
// Every other character goes to QLocale quoted, since it reads more letters
// (h, m, s, a, t, z) as fields.
QString EscreveData(const QDate& data, const QString& formato, const QLocale& locale)
{
    QString resultado;
    QString imagem;   // QLocale's picture of the part not yet written
    QString literal;  // text waiting to go into it, before the next field
    auto campo = [&](const QString& texto) {
        // Quoted, a quote doubled; but QLocale reads a pair of quotes that
        // would open a quoted text as a quote, so leading quotes go before it.
        qsizetype aspas = 0;
        while (aspas < literal.size() && literal[aspas] == QLatin1Char('\'')) ++aspas;
        imagem += QString(aspas * 2, QLatin1Char('\''));
        if (aspas < literal.size())
            imagem += QLatin1Char('\'') + literal.mid(aspas).replace(QLatin1Char('\''), QStringLiteral("''")) +
                      QLatin1Char('\'');
        literal.clear();
        // Two fields of one letter side by side ("MgM") would read as one run.
        if (texto.isEmpty() || imagem.endsWith(texto[0])) {
            resultado += locale.toString(data, imagem);
            imagem.clear();
        }
        imagem += texto;
    };

    bool citado = false;
    const qsizetype n = formato.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = formato[i];
        if (c == QLatin1Char('\'')) {
            if (i + 1 < n && formato[i + 1] == QLatin1Char('\'')) {
                literal += c;
                i += 2;
            } else {
                citado = !citado;
                ++i;
            }
            continue;
        }
        const bool padrao = c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y') ||
                            c == QLatin1Char('g');
        if (citado || !padrao) {
            literal += c;
            ++i;
            continue;
        }
        qsizetype fim = i;
        while (fim < n && formato[fim] == c) ++fim;
        const qsizetype corrida = fim - i;
        i = fim;
        if (c == QLatin1Char('y')) {
            if (corrida == 1) literal += locale.toString(data.year() % 100);
            else campo(corrida == 2 ? QStringLiteral("yy") : QStringLiteral("yyyy"));
        } else if (c != QLatin1Char('g')) {
            campo(QString(std::min<qsizetype>(corrida, 4), c));
        }
    }
    campo(QString());
    return resultado;
}

// ---- Values ------------------------------------------------------------------

// A fractional number as late binding writes it: up to 15 significant
// digits, the user's decimal separator, no grouping, "E" before an exponent.
// Not QLocale::toString: it groups digits and writes the locale's own minus
// sign and digits, which late binding does not.
QString EscreveDuplo(double valor, const QString& separadorDecimal)
{
    QString texto = QString::number(valor, 'g', 15);
    texto.replace(QLatin1Char('e'), QLatin1Char('E'));
    texto.replace(QLatin1Char('.'), separadorDecimal);
    return texto;
}

// The number of a placeholder, from the one or two characters between its
// "@": digits only. A number written otherwise (a sign, a space, a decimal
// point) opens no placeholder and gives none; characters that are no number
// at all raise.
std::optional<int32_t> NumeroMarcador(const QString& texto)
{
    const bool algarismos = !texto.isEmpty() && std::all_of(texto.begin(), texto.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    if (algarismos) return texto.toInt();
    try {
        (void)orv::Variante(texto).ComoInteiro32();
    } catch (const orv::Erro&) {
        orv::Levanta(orv::CodigoErro::TiposIncompativeis, kOrigem,
                     QStringLiteral("Type mismatch: placeholder \"@%1@\" is not a number").arg(texto));
    }
    return std::nullopt;
}

QString FormatoDataDe(const tessaly::DadosLocale& locale)
{
    return locale.FormatoDataCurta.isEmpty() ? kFormatoDataDefeito : locale.FormatoDataCurta;
}

}  // namespace

int32_t IdiomaDoLocale(uint32_t lcid)
{
    const uint32_t idioma = lcid & 0xFFFFu;
    switch (idioma) {
    case 1033: case 1036: case 1046: case 2057: case 2070: case 3082: return static_cast<int32_t>(idioma);
    default: break;
    }
    switch (idioma & 1023u) {
    case 9: return 2057;
    case 10: return 3082;
    case 12: return 1036;
    case 22: return 2070;
    default: return 2070;
    }
}

int32_t DaIdiomaUtilizador()
{
    return IdiomaDoLocale(tessaly::LocaleUtilizador().Lcid);
}

QString DaFormatoData()
{
    return FormatoDataDe(tessaly::LocaleUtilizador());
}

QString FormataTexto(const QString& texto, std::span<const orv::Variante> valores)
{
    // The locale, and with it the date format, is read at the first value
    // that needs it and kept for the rest of the call.
    std::optional<tessaly::DadosLocale> locale;
    auto dadosLocale = [&]() -> const tessaly::DadosLocale& {
        if (!locale) locale = tessaly::LocaleUtilizador();
        return *locale;
    };

    auto escreve = [&](const orv::Variante& valor) -> QString {
        switch (valor.Tipo()) {
        case orv::TipoVariante::Data: {
            const QDate data = valor.Data().date();
            if (!data.isValid())
                orv::Levanta(orv::CodigoErro::TiposIncompativeis, kOrigem, QStringLiteral("Type mismatch: invalid date"));
            return EscreveData(data, FormatoDataDe(dadosLocale()), dadosLocale().Locale);
        }
        case orv::TipoVariante::Duplo: return EscreveDuplo(valor.Duplo(), dadosLocale().Locale.decimalPoint());
        default: return valor.ComoTexto();  // texts as they are, whole numbers in decimal; 94 for null
        }
    };

    QString resultado;
    const qsizetype n = texto.size();
    qsizetype resto = 0;  // start of the part not yet examined
    while (resto < n) {
        const qsizetype p = texto.indexOf(QLatin1Char('@'), resto);
        if (p < 0) {
            resultado += QStringView(texto).mid(resto);
            break;
        }
        const qsizetype q = texto.indexOf(QLatin1Char('@'), p + 1);
        std::optional<int32_t> marcador;
        if (q >= 0 && q - p <= 3) marcador = NumeroMarcador(texto.mid(p + 1, q - p - 1));
        if (!marcador) {
            // No placeholder opens here: the "@" stays, and the scan resumes after it.
            resultado += QStringView(texto).mid(resto, p - resto + 1);
            resto = p + 1;
            continue;
        }
        const int32_t numero = *marcador;
        if (numero <= 0 || static_cast<size_t>(numero) > valores.size())
            orv::Levanta(orv::CodigoErro::IndiceForaDosLimites, kOrigem,
                         QStringLiteral("Subscript out of range: placeholder %1 with %2 values")
                             .arg(numero)
                             .arg(valores.size()));
        resultado += QStringView(texto).mid(resto, p - resto);
        resultado += escreve(valores[static_cast<size_t>(numero - 1)]);
        resto = q + 1;
    }
    return resultado;
}

}  // namespace StdGlobalizacao
