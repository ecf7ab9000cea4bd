// The platform's own descriptions in the user's language: the resource texts
// of every language, the description a connection raises in each, and what
// is told when the texts cannot be had.
#include "Falha.h"
#include "platform/base/ArmazemTextos.h"
#include "platform/base/ErrosPlataforma.h"
#include "platform/base/TextosPlataforma.h"
#include "platform/connection/LigacaoSqlite.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>
#include <utility>

using namespace orv;

namespace {

constexpr int32_t kIdiomas[] = {1033, 2057, 1036, 2070, 1046, 3082};

std::set<QString> Marcadores(const QString& texto)
{
    static const QRegularExpression marcador(QStringLiteral("@[0-9]+@"));
    std::set<QString> m;
    for (auto it = marcador.globalMatch(texto); it.hasNext();) m.insert(it.next().captured());
    return m;
}

// Each of the platform's numbers is in every language, with the same placeholders as in English.
TEST(TextosPlataforma, EveryLanguageHoldsEveryDescriptionWithItsPlaceholders)
{
    const auto& ingles = ArmazemTextos::Textos(ArmazemTextos::PastaDoPrograma(), "ADM", 1033);
    for (const int32_t idioma : kIdiomas) {
        const auto& textos = ArmazemTextos::Textos(ArmazemTextos::PastaDoPrograma(), "ADM", idioma);
        for (const auto& [primeiro, ultimo] : {std::pair{8200, 8249}, std::pair{8350, 8350}, std::pair{8370, 8370}})
            for (int32_t numero = primeiro; numero <= ultimo; ++numero) {
                const auto it = textos.find(numero);
                ASSERT_TRUE(it != textos.end() && !it->second.isEmpty()) << idioma << ": " << numero;
                EXPECT_EQ(Marcadores(it->second), Marcadores(ingles.at(numero))) << idioma << ": " << numero;
            }
    }
}

// A missing company database is told in the platform's language, with the
// error number every language shares; a name holding "@1@" is left as it is.
TEST(TextosPlataforma, AConnectionTellsItsFailureInThePlatformsLanguage)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString ficheiro = pasta.path() + "/x@1@y/NOVA.db";
    const struct {
        int32_t idioma;
        const char* dito;
    } casos[] = {
        {1033, "The database file %1 does not exist"},
        {2057, "The database file %1 does not exist"},
        {1036, "Le fichier de base de données %1 n'existe pas"},
        {2070, "O ficheiro de base de dados %1 não existe"},
        {1046, "O arquivo de banco de dados %1 não existe"},
        {3082, "El archivo de base de datos %1 no existe"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.idioma);
        const FixaIdiomaPlataforma idioma(c.idioma);
        EXPECT_EQ(IdiomaPlataforma(), c.idioma);
        const Falha f = FalhaDe([&] { AbreLigacaoSqlite(ficheiro); });
        EXPECT_EQ(f.numero, ErroPlataforma::BaseDadosInexistente);
        EXPECT_EQ(f.descricao, QString::fromUtf8(c.dito).arg(ficheiro));
    }
}

// Without its texts (a store missing or not readable) the platform still says
// what failed, in English; a placeholder without a value stays as written.
TEST(TextosPlataforma, WithoutItsTextsTheDescriptionIsStillTold)
{
    QTemporaryDir vazia;
    ASSERT_TRUE(vazia.isValid());
    const QByteArray antes = qgetenv("TESSALY_SHARE");
    qputenv("TESSALY_SHARE", QFile::encodeName(vazia.path()));
    const FixaIdiomaPlataforma frances(1036);
    const Falha f = FalhaDe([] { AbreLigacaoSqlite(QStringLiteral("/nao/ha/NOVA.db")); });
    if (antes.isEmpty())
        qunsetenv("TESSALY_SHARE");
    else
        qputenv("TESSALY_SHARE", antes);
    EXPECT_EQ(f.numero, ErroPlataforma::BaseDadosInexistente);
    EXPECT_EQ(f.descricao, "The database file /nao/ha/NOVA.db does not exist");
    EXPECT_EQ(PreencheMarcadores("@2@ and @1@, @3@, @@, @x@", {"a@2@", "b"}), "b and a@2@, @3@, @@, @x@");
}

}  // namespace
