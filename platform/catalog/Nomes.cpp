#include "platform/catalog/Nomes.h"

namespace orv {

namespace {

// Characters that break a line or hide themselves when shown.
bool EInvisivel(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    default: return false;
    }
}

// Calls `f` with each code point of `texto`; a surrogate without its pair
// comes as itself, so that it is seen.
template <class F>
void ParaCadaCaracter(const QString& texto, F&& f)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) {
            f(QChar::surrogateToUcs4(c, texto[i + 1]));
            ++i;
        } else {
            f(char32_t{c.unicode()});
        }
    }
}

QString Hexadecimal(char32_t valor, int digitos)
{
    return QString::number(uint(valor), 16).toUpper().rightJustified(digitos, u'0');
}

void AcrescentaCitado(QString& saida, char32_t c)
{
    switch (c) {
    case U'\0': saida += QLatin1String("\\0"); return;
    case U'\t': saida += QLatin1String("\\t"); return;
    case U'\n': saida += QLatin1String("\\n"); return;
    case U'\r': saida += QLatin1String("\\r"); return;
    case U'\\': saida += QLatin1String("\\\\"); return;
    default: break;
    }
    if (EInvisivel(c))
        saida += (c > 0xFFFF ? QStringLiteral("\\U") : QStringLiteral("\\u")) + Hexadecimal(c, c > 0xFFFF ? 8 : 4);
    else
        saida += QString::fromUcs4(&c, 1);
}

// The length of the UTF-8 sequence a lead byte starts (1 for any byte that
// cannot start one).
int ComprimentoUtf8(unsigned char b)
{
    if (b >= 0xF0 && b <= 0xF4) return 4;
    if (b >= 0xE0) return b <= 0xEF ? 3 : 1;
    if (b >= 0xC2) return 2;
    return 1;
}

}  // namespace

bool ENomeSimples(const QString& nome)
{
    // 63: PostgreSQL's longest identifier, and short enough for any file system.
    if (nome.isEmpty() || nome.size() > 63) return false;
    for (QChar c : nome) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_';
        if (!ok) return false;
    }
    return true;
}

bool ENomeLegivel(const QString& nome, int maximo)
{
    if (nome.isEmpty() || nome.size() > maximo || nome.trimmed() != nome) return false;
    bool legivel = true;
    ParaCadaCaracter(nome, [&](char32_t c) { legivel = legivel && !EInvisivel(c); });
    return legivel;
}

bool TemControlo(const QString& texto)
{
    for (QChar c : texto)
        if (c.category() == QChar::Other_Control) return true;
    return false;
}

QString CitaValor(const QString& valor)
{
    QString saida = QStringLiteral("\"");
    ParaCadaCaracter(valor, [&](char32_t c) { AcrescentaCitado(saida, c); });
    return saida + u'"';
}

QString CitaBytes(const QByteArray& bytes)
{
    QString saida = QStringLiteral("\"");
    for (qsizetype i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const QByteArray sequencia = bytes.mid(i, ComprimentoUtf8(b));
        if ((b < 0x80 || sequencia.size() > 1) && sequencia.isValidUtf8()) {
            ParaCadaCaracter(QString::fromUtf8(sequencia), [&](char32_t c) { AcrescentaCitado(saida, c); });
            i += sequencia.size();
        } else {
            saida += QStringLiteral("\\x") + Hexadecimal(b, 2);
            ++i;
        }
    }
    return saida + u'"';
}

}  // namespace orv
