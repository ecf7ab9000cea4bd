#include "platform/connection/CopiaCliente.h"

namespace orv {

namespace {

// Letters, digits, '_', '$' and every character beyond ASCII continue a
// word, as PostgreSQL reads identifiers and keywords; only a digit or '$'
// cannot start one.
bool ComecaPalavra(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || u >= 0x80;
}

bool ContinuaPalavra(QChar c)
{
    const char16_t u = c.unicode();
    return ComecaPalavra(c) || (u >= '0' && u <= '9') || u == '$';
}

// The index just past a quoted run starting at `i` (its opening quote):
// the closing quote doubled stays inside; with `barra`, a backslash keeps
// the next character inside too. The text's end when it is not closed.
qsizetype FimCitacao(QStringView t, qsizetype i, QChar aspa, bool barra)
{
    for (qsizetype j = i + 1; j < t.size(); ++j) {
        if (barra && t[j] == u'\\') {
            ++j;
            continue;
        }
        if (t[j] != aspa) continue;
        if (j + 1 < t.size() && t[j + 1] == aspa) {
            ++j;
            continue;
        }
        return j + 1;
    }
    return t.size();
}

// The index just past a comment /* ... */ starting at `i`, nested ones inside.
qsizetype FimComentario(QStringView t, qsizetype i)
{
    int nivel = 0;
    for (qsizetype j = i; j + 1 < t.size(); ++j) {
        if (t[j] == u'/' && t[j + 1] == u'*') {
            ++nivel;
            ++j;
        } else if (t[j] == u'*' && t[j + 1] == u'/') {
            ++j;
            if (--nivel == 0) return j + 1;
        }
    }
    return t.size();
}

// The delimiter of a dollar quote starting at `i` ($$ or $tag$), empty
// when the '$' starts none (a parameter such as $1).
QStringView Delimitador(QStringView t, qsizetype i)
{
    qsizetype j = i + 1;
    if (j < t.size() && ComecaPalavra(t[j]))
        while (j < t.size() && ContinuaPalavra(t[j]) && t[j] != u'$') ++j;
    if (j < t.size() && t[j] == u'$') return t.mid(i, j - i + 1);
    return {};
}

}  // namespace

std::optional<qsizetype> CopiaDoCliente(QStringView t)
{
    // The statement read now: whether its first word is COPY (and where),
    // how deep in parentheses the reading is.
    bool inicio = true;
    std::optional<qsizetype> copia;
    int parenteses = 0;
    for (qsizetype i = 0; i < t.size();) {
        const QChar c = t[i];
        if (c == u';') {
            inicio = true;
            copia.reset();
            parenteses = 0;
            ++i;
        } else if (c == u'-' && i + 1 < t.size() && t[i + 1] == u'-') {
            while (i < t.size() && t[i] != u'\n' && t[i] != u'\r') ++i;
        } else if (c == u'/' && i + 1 < t.size() && t[i + 1] == u'*') {
            i = FimComentario(t, i);
        } else if (c == u'\'' || c == u'"') {
            i = FimCitacao(t, i, c, false);
            inicio = false;
        } else if (c == u'$') {
            const QStringView delimitador = Delimitador(t, i);
            if (delimitador.isEmpty()) {
                ++i;
            } else {
                const qsizetype fim = t.indexOf(delimitador, i + delimitador.size());
                i = fim < 0 ? t.size() : fim + delimitador.size();
            }
            inicio = false;
        } else if (ComecaPalavra(c)) {
            qsizetype fim = i;
            while (fim < t.size() && ContinuaPalavra(t[fim])) ++fim;
            const QStringView palavra = t.mid(i, fim - i);
            // E'...' is a string with backslash escapes.
            if (fim < t.size() && t[fim] == u'\'' && palavra.compare(u"E", Qt::CaseInsensitive) == 0) {
                i = FimCitacao(t, fim, u'\'', true);
                inicio = false;
                continue;
            }
            if (inicio && palavra.compare(u"COPY", Qt::CaseInsensitive) == 0) copia = i;
            else if (copia && parenteses == 0 &&
                     (palavra.compare(u"STDIN", Qt::CaseInsensitive) == 0 ||
                      palavra.compare(u"STDOUT", Qt::CaseInsensitive) == 0))
                return copia;
            inicio = false;
            i = fim;
        } else {
            if (c == u'(') ++parenteses;
            else if (c == u')' && parenteses > 0) --parenteses;
            if (!c.isSpace()) inicio = false;
            ++i;
        }
    }
    return std::nullopt;
}

}  // namespace orv
