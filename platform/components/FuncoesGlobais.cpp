/*
 * Offers texts by number, amounts written out in words and a flag that can be read and set, as
 * members reached by name. For an amount, NumeroPorExtenso checks the range, rounds to a whole
 * number and picks a language table. Extenso then splits the number by scale, calling itself to
 * word the count of each, while Centenas words what is below a thousand and LigaGrupo adds the
 * Portuguese "e". The constructor and destructor keep a count of live objects, shared by the whole
 * process.
 */
#include "platform/components/FuncoesGlobais.h"

#include "platform/base/ArmazemTextos.h"

#include <cmath>
#include <span>

namespace orv {

namespace {
int gVivos = 0;
}

FuncoesGlobais::FuncoesGlobais(QString pastaTextos)
    : mPastaTextos(pastaTextos.isEmpty() ? ArmazemTextos::PastaDoPrograma() : std::move(pastaTextos))
{
    ++gVivos;
    Membro("DaResString", [this](Argumentos& a) {
        a.ExigeConta(3);
        const auto& textos = ArmazemTextos::Textos(mPastaTextos, a.Texto(0), a.Inteiro32(2));
        // The second argument is the text's number; one the table lacks gives an empty text, not
        // an error.
        auto it = textos.find(a.Inteiro32(1));
        return Variante(it == textos.end() ? QString() : it->second);
    });
    Membro("ParaExtenso", [](Argumentos& a) {
        a.ExigeConta(4);
        a.ExigeTipo(0, TipoVariante::Duplo);
        return Variante(NumeroPorExtenso(a[0].Duplo(), a.Texto(1), a.Texto(2), a.Inteiro32(3)));
    });
    Membro("EmTestes", [this](Argumentos& a) {
        a.ExigeConta(0);
        return Variante(mEmTestes);
    });
    Escrita("EmTestes", [this](Argumentos& a, const Variante& valor) {
        a.ExigeConta(0);
        mEmTestes = valor.ComoBooleano();
    });
}

FuncoesGlobais::~FuncoesGlobais()
{
    --gVivos;
}

int FuncoesGlobais::Vivos()
{
    return gVivos;
}

namespace {

struct Lingua {
    const char* unidades[20];
    // Entries 0 and 1 stay empty: numbers below 20 come whole from unidades.
    const char* dezenas[10];
    const char* centenas[10];  // Portuguese only
    bool portugues;
    bool brasil;
};

const Lingua kPortugal{
    {"zero", "um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove", "dez", "onze", "doze", "treze",
     "catorze", "quinze", "dezasseis", "dezassete", "dezoito", "dezanove"},
    {"", "", "vinte", "trinta", "quarenta", "cinquenta", "sessenta", "setenta", "oitenta", "noventa"},
    {"", "cento", "duzentos", "trezentos", "quatrocentos", "quinhentos", "seiscentos", "setecentos", "oitocentos",
     "novecentos"},
    true,
    false};

// Differs from kPortugal in the spelling of 14, 16, 17 and 19, and in the flag that makes Extenso
// count in "bilhões".
const Lingua kBrasil{
    {"zero", "um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove", "dez", "onze", "doze", "treze",
     "quatorze", "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"},
    {"", "", "vinte", "trinta", "quarenta", "cinquenta", "sessenta", "setenta", "oitenta", "noventa"},
    {"", "cento", "duzentos", "trezentos", "quatrocentos", "quinhentos", "seiscentos", "setecentos", "oitocentos",
     "novecentos"},
    true,
    true};

const Lingua kIngles{
    {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "eleven", "twelve",
     "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"},
    {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"},
    {},
    false,
    false};

// 1 .. 999
QString Centenas(int n, const Lingua& l)
{
    QStringList partes;
    const int c = n / 100, resto = n % 100;
    if (c > 0) {
        // Exactly 100 is "cem", but 101 is "cento e um". The English table has no centenas, so its
        // hundreds are built from unidades.
        if (l.portugues)
            partes << QString::fromUtf8(c == 1 && resto == 0 ? "cem" : l.centenas[c]);
        else
            partes << QString::fromUtf8(l.unidades[c]) + QStringLiteral(" hundred");
    }
    if (resto > 0) {
        QString r;
        if (resto < 20)
            r = QString::fromUtf8(l.unidades[resto]);
        else {
            r = QString::fromUtf8(l.dezenas[resto / 10]);
            if (resto % 10) r += (l.portugues ? QStringLiteral(" e ") : QStringLiteral("-")) + QString::fromUtf8(l.unidades[resto % 10]);
        }
        partes << r;
    }
    return partes.join(l.portugues ? QStringLiteral(" e ") : QStringLiteral(" and "));
}

// Portuguese joins a group to the one before with "e" when the group is
// below a hundred or whole hundreds: "um milhão e dois mil", "mil e cem".
QString LigaGrupo(bool primeiro, qint64 valorGrupo, const QString& grupo, const Lingua& l)
{
    if (primeiro || !l.portugues) return grupo;
    // 1250 gives "mil duzentos e cinquenta" with no "e" after "mil", since 250 is neither below
    // 100 nor whole hundreds; 1200 gives "mil e duzentos".
    const qint64 g = valorGrupo % 1000;
    return g < 100 || g % 100 == 0 ? QStringLiteral("e ") + grupo : grupo;
}

QString Extenso(qint64 n, const Lingua& l)
{
    if (n == 0) return QString::fromUtf8(l.unidades[0]);
    struct Escala {
        qint64 valor;
        const char* singular;
        const char* plural;
    };
    // Portugal counts thousands of millions ("dois mil e quinhentos milhões");
    // Brazil and English name the billion.
    const Escala escalasPt[] = {{1000000, "milhão", "milhões"}, {1000, "mil", "mil"}};
    const Escala escalasBr[] = {{1000000000LL, "bilhão", "bilhões"}, {1000000, "milhão", "milhões"}, {1000, "mil", "mil"}};
    const Escala escalasEn[] = {{1000000000LL, "billion", "billion"}, {1000000, "million", "million"}, {1000, "thousand", "thousand"}};
    std::span<const Escala> escalas = l.portugues ? (l.brasil ? std::span<const Escala>(escalasBr) : std::span<const Escala>(escalasPt))
                                                  : std::span<const Escala>(escalasEn);

    QStringList grupos;
    qint64 resto = n;
    for (const Escala& escala : escalas) {
        // At the largest scale g can pass 999, which is why Extenso is called again for it:
        // 2500000000 gives g = 2500 in Portugal, "dois mil e quinhentos milhões", but 2 and then
        // 500 in Brazil, "dois bilhões e quinhentos milhões".
        const qint64 g = resto / escala.valor;
        if (g == 0) continue;
        resto %= escala.valor;
        const QString nome = QString::fromUtf8(g == 1 ? escala.singular : escala.plural);
        // "mil", not "um mil".
        const QString grupo = l.portugues && g == 1 && escala.valor == 1000 ? nome : Extenso(g, l) + QLatin1Char(' ') + nome;
        grupos << LigaGrupo(grupos.isEmpty(), g, grupo, l);
    }
    // Less than 1000 is left after the last scale, as Centenas needs; zero is skipped because it
    // would add an empty group.
    if (resto > 0) grupos << LigaGrupo(grupos.isEmpty(), resto, Centenas(static_cast<int>(resto), l), l);
    return grupos.join(QLatin1Char(' '));
}

}  // namespace

QString NumeroPorExtenso(double valor, const QString& singular, const QString& plural, int32_t idioma)
{
    // The bound also keeps llround's result well inside a qint64; NaN and infinities raise the
    // same overflow error.
    if (!std::isfinite(valor) || std::fabs(valor) >= 1e15)
        Levanta(CodigoErro::Transbordo, kClasseFuncoesGlobais, QStringLiteral("Overflow"));
    // An idioma other than 2070 and 1046 is worded in English.
    const Lingua& l = idioma == 2070 ? kPortugal : idioma == 1046 ? kBrasil : kIngles;
    // Rounding the absolute value sends halves away from zero: 2.5 and -2.5 both give 3. The
    // fraction is not worded.
    const qint64 inteiro = static_cast<qint64>(std::llround(std::fabs(valor)));
    QString texto = Extenso(inteiro, l);
    // -0.4 rounds to 0 and reads "zero", without a minus.
    if (valor < 0 && inteiro != 0) texto = (l.portugues ? QStringLiteral("menos ") : QStringLiteral("minus ")) + texto;
    // Chosen after rounding, so 1.4 takes the singular; zero takes the plural.
    const QString& unidade = inteiro == 1 ? singular : plural;
    // "um milhão de euros": Portuguese puts "de" between a whole million and the unit.
    if (!unidade.isEmpty() && l.portugues && inteiro >= 1000000 && inteiro % 1000000 == 0) texto += QStringLiteral(" de");
    if (!unidade.isEmpty()) texto += QLatin1Char(' ') + unidade;
    return texto;
}

}  // namespace orv
