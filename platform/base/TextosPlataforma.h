// The platform's own descriptions (its errors, the connections' and the
// catalog's) in the user's language: resource texts of module ADM, numbers
// 8200 to 8249, in the language the platform finds on this system by the
// rule the programs that drive it follow, so that one run speaks one language.
#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <optional>

namespace orv {

// One of the six languages of the resource texts for a locale: English
// (United States) 1033 and every other English 2057, Portuguese (Brazil)
// 1046 and every other Portuguese 2070, French 1036, Spanish 3082, any
// other language (the C locale too) 2070.
int32_t IdiomaDoLocale(const QLocale& locale);

// The platform's language: the user's locale's, read once, or the one a
// FixaIdiomaPlataforma put in its place.
int32_t IdiomaPlataforma();

// While it lives, the platform's texts are in `idioma` whatever the locale:
// orvanta-admin, whose own texts are English, speaks English throughout, and
// tests fix the language their expected texts are in. Nested ones restore
// each other.
class FixaIdiomaPlataforma {
public:
    explicit FixaIdiomaPlataforma(int32_t idioma);
    ~FixaIdiomaPlataforma();
    FixaIdiomaPlataforma(const FixaIdiomaPlataforma&) = delete;
    FixaIdiomaPlataforma& operator=(const FixaIdiomaPlataforma&) = delete;

private:
    std::optional<int32_t> mAnterior;
};

// Text `numero` in the platform's language, each @N@ replaced in one pass by
// the Nth of `valores` (what a value holds is never read as a placeholder).
// `ingles`, filled the same way, when the store cannot give the text: a
// description is never lost for want of its translation.
QString TextoPlataforma(int32_t numero, const char* ingles, std::initializer_list<QString> valores = {});

// Fills the @N@ of `texto` with `valores`; a placeholder without a value stays as written.
QString PreencheMarcadores(const QString& texto, std::initializer_list<QString> valores);

}  // namespace orv
