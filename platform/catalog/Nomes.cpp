#include "platform/catalog/Nomes.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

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
            // Steps over the low half already used: the pair D83D DE00 reaches `f` once, as
            // 0x1F600.
            ++i;
        } else {
            f(char32_t{c.unicode()});
        }
    }
}

// A character of a plain name: an ASCII letter, a digit or '_'.
constexpr bool ECaracterSimples(char16_t u)
{
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_';
}

// Pads with zeros but never cuts: 0x7 with 4 digits gives "0007", and a longer value keeps all its
// digits.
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
    // C0, C1 and F5 to FF never occur in valid UTF-8, and 80 to BF only continue a sequence, so
    // all of them give 1.
    if (b >= 0xF0 && b <= 0xF4) return 4;
    if (b >= 0xE0) return b <= 0xEF ? 3 : 1;
    if (b >= 0xC2) return 2;
    return 1;
}

// Whether an attribute's name, in capitals without its spaces, names a
// secret: every driver's spelling of a password (PWD, Password, libpq's
// password and sslpassword in psqlODBC's pqopt, MySQL's PWD1..3), a
// secret (KeystoreSecret, AEKeystoreClientSecret), a token or a passphrase.
bool ENomeSegredo(const QString& chave)
{
    static const char* const kPalavras[] = {"PWD", "PASSW", "SECRET", "TOKEN", "PASSPHRASE"};
    return std::any_of(std::begin(kPalavras), std::end(kPalavras),
                       [&](const char* p) { return chave.contains(QLatin1String(p)); });
}

// Whether it names the database the connection opens, in any driver's
// spelling (Database, DB, libpq's dbname, Initial Catalog, AttachDBFileName,
// DatabaseName, ...).
bool ENomeBaseDados(const QString& chave)
{
    static const QStringList kNomes = {
        QStringLiteral("DATABASE"),       QStringLiteral("DB"),
        QStringLiteral("DBNAME"),         QStringLiteral("DATABASENAME"),
        QStringLiteral("DATABASEFILE"),   QStringLiteral("INITIALCATALOG"),
        QStringLiteral("DEFAULTDATABASE"), QStringLiteral("DEFAULTCATALOG"),
        QStringLiteral("ATTACHDBFILENAME"), QStringLiteral("DBN"),
        QStringLiteral("DBF"),
    };
    return kNomes.contains(chave);
}

// The first attribute name anywhere in the text, braces too (a driver may
// read attributes inside a value, as psqlODBC's pqopt={dbname=x password=y}
// does), that `nomeia` says yes to; empty when none does. A name is the run
// of words before an '=': its last word, as libpq reads a space-separated
// list, or all of them, as ODBC reads "Initial Catalog".
template <class F>
QString ChaveNomeada(const QString& texto, F&& nomeia)
{
    // A control character (tabs too) is refused before: words are split by spaces.
    static const QRegularExpression kChave(
        QStringLiteral("(?<![A-Za-z0-9_.\\- ]) *([A-Za-z0-9_.\\-]+(?: +[A-Za-z0-9_.\\-]+)*) *="));
    for (auto m = kChave.globalMatch(texto); m.hasNext();) {
        const QString chave = m.next().captured(1);
        const QStringList palavras = chave.split(u' ', Qt::SkipEmptyParts);
        if (nomeia(palavras.last().toUpper())) return palavras.last();
        if (nomeia(palavras.join(QString()).toUpper())) return chave;
    }
    return {};
}

}  // namespace

bool ENomeSimples(const QString& nome)
{
    // 63: PostgreSQL's longest identifier, and short enough for any file system.
    if (nome.isEmpty() || nome.size() > 63) return false;
    return std::all_of(nome.begin(), nome.end(), [](QChar c) { return ECaracterSimples(c.unicode()); });
}

bool ENomeSimples(QByteArrayView bytes, qsizetype maximo)
{
    // `maximo` can only tighten the limit: 20 allows 20 bytes, 100 still allows 63.
    if (bytes.isEmpty() || bytes.size() > std::min<qsizetype>(maximo, 63)) return false;
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return ECaracterSimples(static_cast<unsigned char>(c)); });
}

bool ENomeLegivel(const QString& nome, int maximo)
{
    if (nome.isEmpty() || nome.size() > maximo || nome.trimmed() != nome) return false;
    bool legivel = true;
    // Whole code points are needed here: a format character above U+FFFF would look like two
    // surrogates if read unit by unit, and a lone surrogate must still be refused.
    ParaCadaCaracter(nome, [&](char32_t c) { legivel = legivel && !EInvisivel(c); });
    return legivel;
}

QString UtilizadorLigacaoOdbc(const QString& ligacao)
{
    static const QRegularExpression kUtilizador(
        QStringLiteral("(?:^|;) *(?:UID|USER|USERNAME|USER ID|LOGONID) *= *(\\{(?:[^}]|\\}\\})*\\}|[^;]*)"),
        QRegularExpression::CaseInsensitiveOption);
    const QString valor = kUtilizador.match(ligacao).captured(1).trimmed();
    if (valor.startsWith(u'{')) return valor.mid(1, valor.size() - 2).replace(QStringLiteral("}}"), QStringLiteral("}"));
    return valor;
}

bool TemControlo(const QString& texto)
{
    // Single UTF-16 units are enough, as every control character lies below U+0100.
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
        // A sequence cut off by the end of the data is shorter than its lead byte asks for and
        // fails the validity test. On failure only one byte is consumed, so good bytes after it
        // survive: 41 C3 28 is shown as "A\xC3(".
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

QString ProblemaLigacaoOdbc(const QString& ligacao)
{
    if (ligacao.trimmed().isEmpty()) return QStringLiteral("is empty");
    if (TemControlo(ligacao)) return QStringLiteral("holds a control character");
    if (ligacao.size() > kMaximoLigacaoOdbc)
        return QStringLiteral("is %1 UTF-16 units long; with each company's database it must fit the %2 the ODBC driver "
                              "manager takes whole, so it may be at most %3")
            .arg(ligacao.size())
            .arg(32767)
            .arg(kMaximoLigacaoOdbc);
    if (const QString segredo = ChaveNomeada(ligacao, ENomeSegredo); !segredo.isEmpty())
        return QStringLiteral("holds a password or other secret (%1), which is never stored: keep it in the data "
                              "source's odbc.ini, have it asked for at run time, or use the driver's trusted "
                              "authentication")
            .arg(CitaValor(segredo));
    // The attributes, as the driver manager reads them: KEY=value or
    // KEY={value with ; and }} inside}, separated by ';'.
    QStringList chaves;
    qsizetype i = 0;
    while (i < ligacao.size()) {
        const qsizetype igual = ligacao.indexOf(u'=', i);
        const qsizetype fim = ligacao.indexOf(u';', i);
        if (igual < 0 || (fim >= 0 && fim < igual)) {
            if (ligacao.mid(i, fim < 0 ? -1 : fim - i).trimmed().isEmpty() && fim >= 0) {
                i = fim + 1;
                continue;
            }
            if (fim < 0 && ligacao.mid(i).trimmed().isEmpty()) break;
            return QStringLiteral("is not a list of KEY=value attributes");
        }
        const QString chave = ligacao.mid(i, igual - i).trimmed();
        if (chave.isEmpty()) return QStringLiteral("has an attribute without a name");
        chaves << chave.toUpper();
        qsizetype j = igual + 1;
        while (j < ligacao.size() && ligacao[j] == u' ') ++j;
        if (j < ligacao.size() && ligacao[j] == u'{') {
            for (++j;; ++j) {
                if (j >= ligacao.size()) return QStringLiteral("has a brace that is not closed");
                if (ligacao[j] != u'}') continue;
                if (j + 1 < ligacao.size() && ligacao[j + 1] == u'}') {
                    ++j;
                    continue;
                }
                break;
            }
            const qsizetype depois = ligacao.indexOf(u';', j + 1);
            if (!ligacao.mid(j + 1, depois < 0 ? -1 : depois - j - 1).trimmed().isEmpty())
                return QStringLiteral("has text after a closing brace");
            i = depois < 0 ? ligacao.size() : depois + 1;
        } else {
            i = fim < 0 ? ligacao.size() : fim + 1;
        }
    }
    if (const QString base = ChaveNomeada(ligacao, ENomeBaseDados); !base.isEmpty())
        return QStringLiteral("names a DATABASE (%1), which is each company's own and is added for it")
            .arg(CitaValor(base));
    if (!chaves.contains(QStringLiteral("DRIVER")) && !chaves.contains(QStringLiteral("DSN")) &&
        !chaves.contains(QStringLiteral("FILEDSN")))
        return QStringLiteral("names no DRIVER, DSN or FILEDSN");
    return {};
}

}  // namespace orv
