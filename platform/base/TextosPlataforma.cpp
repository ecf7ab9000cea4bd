/*
 * Chooses the language of the platform's messages and builds them. TextoPlataforma looks a number
 * up in the ADM texts of the language in force, falls back to the caller's English, and has the
 * markers filled in either. That language is the one set through FixaIdiomaPlataforma, else the
 * one of the system's locale, which is read once.
 */
#include "platform/base/TextosPlataforma.h"

#include "platform/base/ArmazemTextos.h"

#include <atomic>
#include <vector>

namespace orv {

namespace {

// 0: none in place; read by the thread of a run while a test's main thread may set it.
std::atomic<int32_t> gSubstituto{0};

}  // namespace

int32_t IdiomaDoLocale(const QLocale& locale)
{
    switch (locale.language()) {
    case QLocale::English: return locale.territory() == QLocale::UnitedStates ? 1033 : 2057;
    case QLocale::Portuguese: return locale.territory() == QLocale::Brazil ? 1046 : 2070;
    case QLocale::French: return 1036;
    case QLocale::Spanish: return 3082;
    default: return 2070;
    }
}

int32_t IdiomaPlataforma()
{
    if (const int32_t s = gSubstituto.load()) return s;
    static const int32_t doSistema = IdiomaDoLocale(QLocale::system());
    return doSistema;
}

FixaIdiomaPlataforma::FixaIdiomaPlataforma(int32_t idioma)
{
    // The value replaced is kept for the destructor to put back, so nested objects have to end in
    // the reverse order of their creation.
    if (const int32_t antes = gSubstituto.exchange(idioma)) mAnterior = antes;
}

FixaIdiomaPlataforma::~FixaIdiomaPlataforma()
{
    gSubstituto.store(mAnterior.value_or(0));
}

QString PreencheMarcadores(const QString& texto, std::initializer_list<QString> valores)
{
    const std::vector<QString> v(valores);
    QString saida;
    saida.reserve(texto.size());
    qsizetype i = 0;
    while (i < texto.size()) {
        const qsizetype fim = texto[i] == u'@' ? texto.indexOf(u'@', i + 1) : -1;
        bool ok = false;
        // The number takes one or two characters: fim - i is 2 for @1@ and 3 for @12@. Anything
        // else is copied one character at a time, so in a@b@1@ the second '@' can still open the
        // marker. Inserted values are not scanned again.
        const qsizetype n = fim > i + 1 && fim - i <= 3 ? QStringView(texto).mid(i + 1, fim - i - 1).toInt(&ok) : 0;
        if (ok && n >= 1 && static_cast<size_t>(n) <= v.size()) {
            saida += v[static_cast<size_t>(n) - 1];
            i = fim + 1;
        } else {
            saida += texto[i++];
        }
    }
    return saida;
}

QString TextoPlataforma(int32_t numero, const char* ingles, std::initializer_list<QString> valores)
{
    try {
        const auto& textos = ArmazemTextos::Textos(ArmazemTextos::PastaDoPrograma(), QStringLiteral("ADM"), IdiomaPlataforma());
        // An empty text counts as absent, so the caller's English is used.
        if (const auto it = textos.find(numero); it != textos.end() && !it->second.isEmpty())
            return PreencheMarcadores(it->second, valores);
    } catch (const Erro&) {
        // The store is missing or damaged: the English of the caller tells the same.
    }
    return PreencheMarcadores(QString::fromUtf8(ingles), valores);
}

}  // namespace orv
