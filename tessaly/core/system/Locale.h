// The user's regional settings as the operating system reports them: the
// locale as a Windows locale identifier, the short date picture, and the Qt
// locale whose names, digits and decimal separator write dates and numbers.
#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>
#include <optional>

namespace tessaly {

struct DadosLocale {
    // Windows locale identifier: language identifier in the low 16 bits
    // (primary language in the low 10), sort order above.
    uint32_t Lcid = 0;
    // Short date picture (d, M, y runs and quoted literals); empty when the
    // locale has none.
    QString FormatoDataCurta;
    // Month and weekday names, digits and decimal separator.
    QLocale Locale = QLocale::c();
};

// The Windows locale identifier that stands for a Qt locale: the usual
// identifier of its language and territory, the language's neutral identifier
// (sublanguage 0) for a territory the table does not hold, and the invariant
// locale (0x007F) for the C locale or a language the table does not hold.
uint32_t LcidDoLocale(const QLocale& locale);

// Everything above for one Qt locale.
DadosLocale DadosDoLocale(const QLocale& locale);

// The user's locale: the system's, or the one a SubstituiLocale put in its place.
DadosLocale LocaleUtilizador();

// While it lives, LocaleUtilizador reports `dados` instead of the system's
// locale, so that tests can stand in any locale, even one without a short
// date format. Nested replacements restore each other in order.
class SubstituiLocale {
public:
    explicit SubstituiLocale(DadosLocale dados);
    ~SubstituiLocale();
    SubstituiLocale(const SubstituiLocale&) = delete;
    SubstituiLocale& operator=(const SubstituiLocale&) = delete;

private:
    std::optional<DadosLocale> mAnterior;
};

}  // namespace tessaly
