// The user's language and date format, and the placeholders of texts.
#include "ImpressaoQt.h"
#include "contract/Erro.h"
#include "platform/base/TextosPlataforma.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"
#include "tessaly/core/system/Locale.h"

#include <gtest/gtest.h>

#include <vector>

using namespace StdGlobalizacao;

namespace {

// A real locale, Portugal's unless told (decimal comma), with a short date
// picture of the test's own.
tessaly::DadosLocale LocaleCom(const QString& formato, const char* nome = "pt_PT")
{
    tessaly::DadosLocale dados = tessaly::DadosDoLocale(QLocale(QString::fromLatin1(nome)));
    dados.FormatoDataCurta = formato;
    return dados;
}

tessaly::DadosLocale LocaleComLcid(uint32_t lcid)
{
    tessaly::DadosLocale dados = LocaleCom(QStringLiteral("dd-MM-yyyy"));
    dados.Lcid = lcid;
    return dados;
}

QDateTime Data(int ano, int mes, int dia)
{
    return QDateTime(QDate(ano, mes, dia), QTime(23, 59, 58));
}

}  // namespace

// ---- DaIdiomaUtilizador --------------------------------------------------------

TEST(Regional, IdiomaDoLocaleQt)
{
    struct Caso {
        const char* locale;
        uint32_t lcid;
        int32_t idioma;
    };
    const Caso casos[] = {
        {"en_US", 0x0409, 1033}, {"en_GB", 0x0809, 2057}, {"en_AU", 0x0C09, 2057},
        {"en_PH", 0x0009, 2057},  // a territory without its own identifier: the neutral English one
        {"pt_BR", 0x0416, 1046}, {"pt_PT", 0x0816, 2070}, {"pt_AO", 0x0016, 2070},
        {"es_ES", 0x0C0A, 3082}, {"es_MX", 0x080A, 3082}, {"es_CR", 0x000A, 3082},
        {"fr_FR", 0x040C, 1036}, {"fr_CA", 0x0C0C, 1036}, {"fr_SN", 0x000C, 1036},
        {"de_DE", 0x0407, 2070}, {"de_AT", 0x0C07, 2070}, {"ja_JP", 0x0411, 2070},
        {"C", 0x007F, 2070},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.locale);
        const QLocale locale(QString::fromLatin1(c.locale));
        EXPECT_EQ(tessaly::LcidDoLocale(locale), c.lcid);
        tessaly::SubstituiLocale substituto(tessaly::DadosDoLocale(locale));
        EXPECT_EQ(DaIdiomaUtilizador(), c.idioma);
        // The platform finds the same language, so that a run speaks one.
        EXPECT_EQ(orv::IdiomaDoLocale(locale), c.idioma);
    }
}

TEST(Regional, IdiomaDoIdentificadorWindows)
{
    struct Caso {
        uint32_t lcid;
        int32_t idioma;
    };
    const Caso casos[] = {
        {0x0409, 1033}, {0x040C, 1036}, {0x0416, 1046}, {0x0809, 2057}, {0x0816, 2070}, {0x0C0A, 3082},
        {0x040A, 3082},                      // traditional sort Spanish
        {0x0001040A, 3082}, {0x00010407, 2070}, {0x00050804, 2070},  // sort-order bits
        {0x00010409, 1033}, {0x00010416, 1046},
        {0x1009, 2057}, {0x0C0C, 1036}, {0x2C0A, 3082}, {0x0016, 2070},
        {0x0410, 2070}, {0x0419, 2070}, {0x0000, 2070}, {0x007F, 2070}, {0xFFFF, 2070},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString::number(c.lcid, 16).toStdString());
        EXPECT_EQ(IdiomaDoLocale(c.lcid), c.idioma);
        tessaly::SubstituiLocale substituto(LocaleComLcid(c.lcid));
        EXPECT_EQ(DaIdiomaUtilizador(), c.idioma);
    }
}

TEST(Regional, SubstituicoesEncaixadasRepoemOLocaleAnterior)
{
    const int32_t doSistema = DaIdiomaUtilizador();
    EXPECT_TRUE(QList<int32_t>({1033, 1036, 1046, 2057, 2070, 3082}).contains(doSistema));
    {
        tessaly::SubstituiLocale exterior(LocaleComLcid(0x0409));
        {
            tessaly::SubstituiLocale interior(LocaleComLcid(0x040C));
            EXPECT_EQ(DaIdiomaUtilizador(), 1036);
        }
        EXPECT_EQ(DaIdiomaUtilizador(), 1033);
    }
    EXPECT_EQ(DaIdiomaUtilizador(), doSistema);
}

// ---- DaFormatoData ---------------------------------------------------------------

TEST(Regional, FormatoDataDoLocaleOuDefeito)
{
    {
        tessaly::SubstituiLocale substituto(LocaleCom(QStringLiteral("d.M.yyyy")));
        EXPECT_EQ(DaFormatoData(), QStringLiteral("d.M.yyyy"));
    }
    {
        tessaly::SubstituiLocale substituto(LocaleCom(QString()));
        EXPECT_EQ(DaFormatoData(), QStringLiteral("dd-MM-yyyy"));
    }
    tessaly::SubstituiLocale britanico(tessaly::DadosDoLocale(QLocale(QStringLiteral("en_GB"))));
    EXPECT_EQ(DaFormatoData(), QStringLiteral("dd/MM/yyyy"));
}

// ---- FormataTexto ----------------------------------------------------------------

TEST(Regional, FormataTextoSubstituiMarcadores)
{
    tessaly::SubstituiLocale substituto(LocaleCom(QStringLiteral("dd-MM-yyyy")));
    std::vector<orv::Variante> doze;
    for (int i = 1; i <= 12; ++i) doze.emplace_back(QStringLiteral("v%1").arg(i));

    struct Caso {
        QString texto;
        std::vector<orv::Variante> valores;
        QString esperado;
    };
    const std::vector<Caso> casos = {
        {"", {}, ""},
        {"Sem marcadores.", {}, "Sem marcadores."},
        {"a@b", {"X"}, "a@b"},                                   // one "@" alone stays
        {"fim@", {"X"}, "fim@"},
        {"@1@", {"X"}, "X"},
        {"Bem-vindo ao @1@!", {"Tessaly"}, "Bem-vindo ao Tessaly!"},
        {"@1@@2@", {"A", "B"}, "AB"},                            // back to back
        {"Versão @1@.@2@", {int32_t(3), int32_t(12)}, "Versão 3.12"},
        {"@2@ antes de @1@", {"um", "dois"}, "dois antes de um"},
        {"@1@ e @1@", {"x"}, "x e x"},
        {"@12@", doze, "v12"},
        {"@01@", {"X"}, "X"},
        {"@123@", {"X"}, "@123@"},                               // three characters: no placeholder
        {"@1234@1@", {"X"}, "@1234X"},                          // the second "@" opens one
        {"a@bcd@1@z", {"X"}, "a@bcdXz"},
        {"mail@host.pt @1@", {"X"}, "mail@host.pt X"},
        {"@1@", {QString()}, ""},
        {"@1@", {orv::Variante()}, ""},                         // empty value
        {"[@1@]", {int16_t(-7)}, "[-7]"},
        {"[@1@]", {int32_t(2147483647)}, "[2147483647]"},
        {"[@1@]", {true}, "[True]"},
        {"[@1@]", {2.5}, "[2,5]"},                              // the user's decimal separator
        {"[@1@]", {1e20}, "[1E+20]"},
        {"[@1@]", {0.1 + 0.2}, "[0,3]"},
        {"@1@ @2@", {"a", Data(2024, 3, 5)}, "a 05-03-2024"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(FormataTexto(c.texto, c.valores), c.esperado);
    }
}

// A placeholder's number is digits only: a number written with a sign, a
// space or a decimal point opens no placeholder and stays in the text, and
// the scan goes on from its second character, as after any "@" that opens none.
TEST(Regional, FormataTextoSoAceitaAlgarismosNoNumero)
{
    struct Caso {
        QString texto;
        QString esperado;
    };
    const std::vector<orv::Variante> valores = {"A", "B"};
    const std::vector<Caso> casos = {
        {"@+1@", "@+1@"},
        {"@ 1@", "@ 1@"},
        {"@1 @", "@1 @"},
        {"@.6@", "@.6@"},
        {"@6.@", "@6.@"},
        {"@-1@", "@-1@"},
        {"@\t1@", "@\t1@"},
        {"@ 2@ e @2@", "@ 2@ e B"},
        {"@+1@2@", "@+1B"},            // the second "@" opens one
        {"@1@@.6@", "A@.6@"},
        {"@1@ @02@", "A B"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(FormataTexto(c.texto, valores), c.esperado);
    }
}

TEST(Regional, FormataTextoFalhas)
{
    struct Caso {
        QString texto;
        std::vector<orv::Variante> valores;
        int32_t numero;
    };
    const std::vector<Caso> casos = {
        {"@@", {"X"}, 13},                 // nothing between
        {"a@@b", {"X"}, 13},
        {"@x@", {"X"}, 13},                // not a number
        {"@1a@", {"X"}, 13},
        {"@0@", {"X"}, 9},
        {"@00@", {"X"}, 9},
        {"@2@", {"X"}, 9},                 // no second element
        {"@1@", {}, 9},
        {"@1@", {orv::Variante::Nulo{}}, 94},
        {"ok @1@ e @2@", {"X", orv::Variante::Nulo{}}, 94},
        {"@1@", {orv::RefObjecto()}, 13},  // an object has no text form
        {"@1@", {QDateTime()}, 13},        // nor a date that is none
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        try {
            FormataTexto(c.texto, c.valores);
            ADD_FAILURE() << "no error raised";
        } catch (const orv::Erro& erro) {
            EXPECT_EQ(erro.Numero(), c.numero);
            EXPECT_FALSE(erro.Origem().isEmpty());
            EXPECT_FALSE(erro.Descricao().isEmpty());
        }
    }
}

// The names are the locale's (United States English unless told); the
// picture's forms are Windows', not all of which Qt's pictures have.
TEST(Regional, FormataTextoEscreveDatasComOFormatoDoUtilizador)
{
    struct Caso {
        QString formato;
        QDateTime data;
        QString esperado;
        const char* locale = "en_US";
    };
    const QDateTime terca = Data(2024, 3, 5);   // a Tuesday
    const QDateTime domingo = Data(2005, 1, 2); // a Sunday
    const std::vector<Caso> casos = {
        {"dd-MM-yyyy", terca, "05-03-2024"},
        {"", terca, "05-03-2024"},                 // no short date format: the default
        {"d/M/yy", terca, "5/3/24"},
        {"M/d/yyyy", Data(2024, 11, 25), "11/25/2024"},
        {"yyyy-MM-dd", domingo, "2005-01-02"},
        {"y", domingo, "5"},
        {"y", Data(2024, 3, 5), "24"},
        {"yy", domingo, "05"},
        {"yyy", domingo, "2005"},
        {"yyyyy", domingo, "2005"},
        {"yyyy", Data(812, 6, 1), "0812"},
        {"ddd dddd", terca, "Tue Tuesday"},
        {"ddd dddd dddddd", domingo, "Sun Sunday Sunday"},  // longer runs as the longest form
        {"MMM MMMM MMMMM", terca, "Mar March March"},
        {"dddd, d 'de' MMMM 'de' yyyy", terca, "terça-feira, 5 de março de 2024", "pt_PT"},
        {"'dd' dd", terca, "dd 05"},
        {"yy''MM", terca, "24'03"},
        {"'it''s' d", terca, "it's 5"},
        {"d 'de MMMM", terca, "5 de MMMM"},        // a quote left open runs to the end
        {"d.M.yyyy 'r.'", terca, "5.3.2024 r."},
        {"gg yyyy", terca, " 2024"},
        {"MgM dgd yygyy", terca, "33 55 2424"},   // an era between runs keeps them apart
        {"yy'''x'MM''", terca, "24'x03'"},
        {"dd hh:mm ap t z A", terca, "05 hh:mm ap t z A"},  // no time in a date picture
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.formato.toStdString());
        tessaly::SubstituiLocale substituto(LocaleCom(c.formato, c.locale));
        const std::vector<orv::Variante> valores{c.data};
        EXPECT_EQ(FormataTexto(QStringLiteral("@1@"), valores), c.esperado);
    }
    // The system's own short date picture, as the locale gives it.
    tessaly::SubstituiLocale britanico(tessaly::DadosDoLocale(QLocale(QStringLiteral("en_GB"))));
    const std::vector<orv::Variante> valores{terca};
    EXPECT_EQ(FormataTexto(QStringLiteral("@1@"), valores), QStringLiteral("05/03/2024"));
}
