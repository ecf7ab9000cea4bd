#include "tessaly/core/run/TextoJson.h"

namespace tessaly {

char* EscreveTextoJson(char* p, QStringView valor)
{
    // Most texts (a code, a name, a number as text) are printable ASCII with
    // nothing to escape: their UTF-16 units are their bytes, copied as they
    // are checked.
    const char16_t* const u = valor.utf16();
    const qsizetype n = valor.size();
    *p++ = '"';
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t c = u[i];
        if (c < 0x20 || c >= 0x80 || c == u'"' || c == u'\\') break;
        *p++ = static_cast<char>(c);
    }
    if (i < n) {
        // From the first character that is not: escapes and UTF-8.
        const QByteArray utf8 = valor.sliced(i).toUtf8();
        for (const char c : utf8) {
            switch (c) {
            case '"': *p++ = '\\', *p++ = '"'; break;
            case '\\': *p++ = '\\', *p++ = '\\'; break;
            case '\n': *p++ = '\\', *p++ = 'n'; break;
            case '\r': *p++ = '\\', *p++ = 'r'; break;
            case '\t': *p++ = '\\', *p++ = 't'; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    *p++ = '\\', *p++ = 'u', *p++ = '0', *p++ = '0';
                    *p++ = kHex[(c >> 4) & 0xF];
                    *p++ = kHex[c & 0xF];
                } else {
                    *p++ = c;
                }
            }
        }
    }
    *p++ = '"';
    return p;
}

QByteArray TextoJson(const QString& valor)
{
    QByteArray texto(MaximoTextoJson(valor.size()), Qt::Uninitialized);
    texto.truncate(EscreveTextoJson(texto.data(), valor) - texto.constData());
    return texto;
}

}  // namespace tessaly
