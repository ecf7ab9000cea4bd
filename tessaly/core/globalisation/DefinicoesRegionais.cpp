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

// Writes a date with a Windows date picture: runs of d (day, 2-digit day,
// abbreviated and full weekday name), M (month, 2-digit month, abbreviated and
// full month name) and y (year without the century and without a leading
// zero, year without the century, full year); longer runs write as the
// longest form. A run of g (the era) writes nothing: the Gregorian calendar's
// dates need none. Text between single quotes is copied as it is, two single
// quotes give one, and every other character is copied.
QString EscreveData(const QDate& data, const QString& formato, const tessaly::DadosLocale& locale)
{
    auto nome = [](const QStringList& nomes, int i) { return i >= 0 && i < nomes.size() ? nomes[i] : QString(); };
    auto doisDigitos = [](int valor) { return QStringLiteral("%1").arg(valor, 2, 10, QLatin1Char('0')); };

    QString resultado;
    bool citado = false;
    const qsizetype n = formato.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = formato[i];
        if (c == QLatin1Char('\'')) {
            if (i + 1 < n && formato[i + 1] == QLatin1Char('\'')) {
                resultado += c;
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
            resultado += c;
            ++i;
            continue;
        }
        qsizetype fim = i;
        while (fim < n && formato[fim] == c) ++fim;
        const qsizetype corrida = fim - i;
        i = fim;
        if (c == QLatin1Char('d')) {
            const int diaSemana = data.dayOfWeek() % 7;  // Sunday first
            if (corrida == 1) resultado += QString::number(data.day());
            else if (corrida == 2) resultado += doisDigitos(data.day());
            else if (corrida == 3) resultado += nome(locale.NomesDiasAbreviados, diaSemana);
            else resultado += nome(locale.NomesDias, diaSemana);
        } else if (c == QLatin1Char('M')) {
            if (corrida == 1) resultado += QString::number(data.month());
            else if (corrida == 2) resultado += doisDigitos(data.month());
            else if (corrida == 3) resultado += nome(locale.NomesMesesAbreviados, data.month() - 1);
            else resultado += nome(locale.NomesMeses, data.month() - 1);
        } else if (c == QLatin1Char('y')) {
            if (corrida == 1) resultado += QString::number(data.year() % 100);
            else if (corrida == 2) resultado += doisDigitos(data.year() % 100);
            else resultado += QStringLiteral("%1").arg(data.year(), 4, 10, QLatin1Char('0'));
        }
    }
    return resultado;
}

// ---- Values ------------------------------------------------------------------

// A fractional number as late binding writes it: up to 15 significant
// digits, the user's decimal separator, no grouping, "E" before an exponent.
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
            return EscreveData(data, FormatoDataDe(dadosLocale()), dadosLocale());
        }
        case orv::TipoVariante::Duplo: return EscreveDuplo(valor.Duplo(), dadosLocale().SeparadorDecimal);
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
