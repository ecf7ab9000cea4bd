/*
 * Turns a Qt locale into a Windows locale identifier and bundles it with the short date picture
 * and the locale itself. LocaleUtilizador builds that bundle from the system's locale on each
 * call, unless the slot behind Substituto holds a replacement. SubstituiLocale fills the slot and
 * puts the former content back when it ends. The slot is one for the whole process, not one per
 * thread, so a replacement is seen by every caller.
 */
#include "tessaly/core/system/Locale.h"

#include <array>

namespace tessaly {

namespace {

using L = QLocale;

struct Identificador {
    QLocale::Language lingua;
    QLocale::Territory territorio;  // AnyTerritory: the language's primary identifier
    // Primary language in the low 10 bits, sublanguage in the 6 above: 0x0816 is language 0x16
    // with sublanguage 2. Sixteen bits leave no room for a sort order, so that part of
    // DadosLocale::Lcid stays 0.
    uint16_t lcid;
};

// The identifiers Windows gives the common locales, written out because Qt
// publishes no mapping from its locales to them. A row with AnyTerritory
// holds the primary language, which stands, as a neutral identifier, for the
// language's territories not listed; what the user's language then becomes
// depends only on that primary language, as on Windows.
constexpr std::array kIdentificadores{
    Identificador{L::English, L::UnitedStates, 0x0409},
    Identificador{L::English, L::UnitedKingdom, 0x0809},
    Identificador{L::English, L::Australia, 0x0C09},
    Identificador{L::English, L::Canada, 0x1009},
    Identificador{L::English, L::NewZealand, 0x1409},
    Identificador{L::English, L::Ireland, 0x1809},
    Identificador{L::English, L::SouthAfrica, 0x1C09},
    Identificador{L::English, L::India, 0x4009},
    Identificador{L::English, L::Singapore, 0x4809},
    Identificador{L::English, L::AnyTerritory, 0x0009},
    Identificador{L::Portuguese, L::Brazil, 0x0416},
    Identificador{L::Portuguese, L::Portugal, 0x0816},
    Identificador{L::Portuguese, L::AnyTerritory, 0x0016},
    Identificador{L::Spanish, L::Spain, 0x0C0A},  // modern sort, the Windows default
    Identificador{L::Spanish, L::Mexico, 0x080A},
    Identificador{L::Spanish, L::Venezuela, 0x200A},
    Identificador{L::Spanish, L::Colombia, 0x240A},
    Identificador{L::Spanish, L::Peru, 0x280A},
    Identificador{L::Spanish, L::Argentina, 0x2C0A},
    Identificador{L::Spanish, L::Chile, 0x340A},
    Identificador{L::Spanish, L::UnitedStates, 0x540A},
    Identificador{L::Spanish, L::AnyTerritory, 0x000A},
    Identificador{L::French, L::France, 0x040C},
    Identificador{L::French, L::Belgium, 0x080C},
    Identificador{L::French, L::Canada, 0x0C0C},
    Identificador{L::French, L::Switzerland, 0x100C},
    Identificador{L::French, L::Luxembourg, 0x140C},
    Identificador{L::French, L::AnyTerritory, 0x000C},
    Identificador{L::German, L::Germany, 0x0407},
    Identificador{L::German, L::Switzerland, 0x0807},
    Identificador{L::German, L::Austria, 0x0C07},
    Identificador{L::German, L::Luxembourg, 0x1007},
    Identificador{L::German, L::AnyTerritory, 0x0007},
    Identificador{L::Italian, L::Italy, 0x0410},
    Identificador{L::Italian, L::Switzerland, 0x0810},
    Identificador{L::Italian, L::AnyTerritory, 0x0010},
    Identificador{L::Dutch, L::Netherlands, 0x0413},
    Identificador{L::Dutch, L::Belgium, 0x0813},
    Identificador{L::Dutch, L::AnyTerritory, 0x0013},
    Identificador{L::Chinese, L::Taiwan, 0x0404},
    Identificador{L::Chinese, L::China, 0x0804},
    Identificador{L::Chinese, L::HongKong, 0x0C04},
    Identificador{L::Chinese, L::AnyTerritory, 0x0004},
    Identificador{L::Arabic, L::SaudiArabia, 0x0401},
    Identificador{L::Arabic, L::AnyTerritory, 0x0001},
    Identificador{L::Catalan, L::Spain, 0x0403},
    Identificador{L::Catalan, L::AnyTerritory, 0x0003},
    Identificador{L::Czech, L::Czechia, 0x0405},
    Identificador{L::Czech, L::AnyTerritory, 0x0005},
    Identificador{L::Danish, L::Denmark, 0x0406},
    Identificador{L::Danish, L::AnyTerritory, 0x0006},
    Identificador{L::Greek, L::Greece, 0x0408},
    Identificador{L::Greek, L::AnyTerritory, 0x0008},
    Identificador{L::Finnish, L::Finland, 0x040B},
    Identificador{L::Finnish, L::AnyTerritory, 0x000B},
    Identificador{L::Hebrew, L::Israel, 0x040D},
    Identificador{L::Hebrew, L::AnyTerritory, 0x000D},
    Identificador{L::Hungarian, L::Hungary, 0x040E},
    Identificador{L::Hungarian, L::AnyTerritory, 0x000E},
    Identificador{L::Japanese, L::Japan, 0x0411},
    Identificador{L::Japanese, L::AnyTerritory, 0x0011},
    Identificador{L::Korean, L::SouthKorea, 0x0412},
    Identificador{L::Korean, L::AnyTerritory, 0x0012},
    Identificador{L::NorwegianBokmal, L::Norway, 0x0414},
    Identificador{L::NorwegianBokmal, L::AnyTerritory, 0x0014},
    Identificador{L::Polish, L::Poland, 0x0415},
    Identificador{L::Polish, L::AnyTerritory, 0x0015},
    Identificador{L::Romanian, L::Romania, 0x0418},
    Identificador{L::Romanian, L::AnyTerritory, 0x0018},
    Identificador{L::Russian, L::Russia, 0x0419},
    Identificador{L::Russian, L::AnyTerritory, 0x0019},
    Identificador{L::Swedish, L::Sweden, 0x041D},
    Identificador{L::Swedish, L::Finland, 0x081D},
    Identificador{L::Swedish, L::AnyTerritory, 0x001D},
    Identificador{L::Turkish, L::Turkey, 0x041F},
    Identificador{L::Turkish, L::AnyTerritory, 0x001F},
    Identificador{L::Ukrainian, L::Ukraine, 0x0422},
    Identificador{L::Ukrainian, L::AnyTerritory, 0x0022},
    Identificador{L::Basque, L::Spain, 0x042D},
    Identificador{L::Basque, L::AnyTerritory, 0x002D},
    Identificador{L::Galician, L::Spain, 0x0456},
    Identificador{L::Galician, L::AnyTerritory, 0x0056},
};

// Where the search in LcidDoLocale starts, and so its result when no row has the language.
constexpr uint32_t kLocaleInvariante = 0x007F;

// An empty optional means that nothing is replaced. A DadosLocale with an empty date picture still
// counts as a replacement, which a plain DadosLocale could not tell apart.
std::optional<DadosLocale>& Substituto()
{
    static std::optional<DadosLocale> substituto;
    return substituto;
}

}  // namespace

// One pass over the table, comparing language and territory only. Portuguese of Angola passes
// 0x0416 and 0x0816 without a match, remembers 0x0016 and returns it; Swedish of Finland returns
// 0x081D on its exact row.
uint32_t LcidDoLocale(const QLocale& locale)
{
    const QLocale::Language lingua = locale.language();
    const QLocale::Territory territorio = locale.territory();
    uint32_t neutro = kLocaleInvariante;
    for (const Identificador& i : kIdentificadores) {
        if (i.lingua != lingua) continue;
        if (i.territorio == territorio) return i.lcid;
        // Remembered, not returned, so that an exact row still wins wherever it stands in the
        // table. A locale whose own territory is AnyTerritory has already returned at the test
        // above, with the same identifier.
        if (i.territorio == QLocale::AnyTerritory) neutro = i.lcid;
    }
    return neutro;
}

DadosLocale DadosDoLocale(const QLocale& locale)
{
    DadosLocale dados;
    dados.Lcid = LcidDoLocale(locale);
    // For QLocale::system() Qt asks the system's settings, so this picture can differ from the one
    // Qt holds for the same language and territory.
    dados.FormatoDataCurta = locale.dateFormat(QLocale::ShortFormat);
    dados.Locale = locale;
    return dados;
}

DadosLocale LocaleUtilizador()
{
    // Returned as a copy, which stays valid after the replacement ends.
    if (Substituto()) return *Substituto();
    return DadosDoLocale(QLocale::system());
}

// The former content is saved before the body overwrites the slot; the other order would save the
// new data and lose the old.
SubstituiLocale::SubstituiLocale(DadosLocale dados) : mAnterior(std::move(Substituto()))
{
    // Needed even after the move: a moved-from optional still counts as full, with its value moved
    // out.
    Substituto() = std::move(dados);
}

SubstituiLocale::~SubstituiLocale()
{
    // Putting back an empty optional clears the slot, and LocaleUtilizador reports the system
    // again. Lifetimes must nest: if A, then B are made and A ends first, A clears the slot and B
    // then puts A's data back, where it stays.
    Substituto() = std::move(mAnterior);
}

}  // namespace tessaly
