// The access keys: read from the key file of the shared folder, each setting
// checked for its key's length and characters, every fault a clear error
// naming the file.
#include "AdaptadoresTeste.h"
#include "ImpressaoQt.h"
#include "PastaPartilhadaTeste.h"
#include "tessaly/core/adapters/ChavesAdaptadores.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tessaly;

using ChavesAdaptadores::Chave;
using PastaPartilhadaTeste::OutraPasta;

TEST(ChavesAdaptadores, ReadsEachKeyFromTheSharedFolder)
{
    for (Chave c : {Chave::Curta, Chave::Longa1, Chave::Longa2})
        EXPECT_EQ(ChavesAdaptadores::Le(c), PastaPartilhadaTeste::Chave(c));
}

TEST(ChavesAdaptadores, EveryFaultOfTheFileIsAClearError)
{
    // The faulty files below are built from good keys, so that a row breaks the rule it is named
    // for and little else. Replacing the first character of a long key leaves its length right,
    // which leaves the refusal to the character check. The list row is 15 + 1 + 15 = 31
    // characters, the right length for the short key, so counting the raw text would let it
    // through.
    const QString curta = PastaPartilhadaTeste::Chave(Chave::Curta);
    const QString longa1 = PastaPartilhadaTeste::Chave(Chave::Longa1);
    const QString longa2 = PastaPartilhadaTeste::Chave(Chave::Longa2);
    auto ficheiro = [](const QString& definicoes) { return ("[General]\n" + definicoes + "\n").toUtf8(); };
    struct Caso {
        const char* oque;
        QByteArray conteudo;  // empty: no file
        bool pasta;           // a folder in place of the file
        Chave chave;
        int32_t numero;
        const char* diz;
    } casos[] = {
        {"no file", {}, false, Chave::Curta, orv::CodigoErro::FicheiroNaoEncontrado, "does not exist"},
        {"a folder", {}, true, Chave::Curta, orv::CodigoErro::ErroAcessoFicheiro, "cannot be read"},
        {"no setting", ficheiro("Short=" + curta + "\nLong1=" + longa1), false, Chave::Longa2,
         ChavesAdaptadores::ChaveInvalida, "has no setting Long2"},
        {"an empty setting", ficheiro("Short="), false, Chave::Curta, ChavesAdaptadores::ChaveInvalida, "setting Short must be 31"},
        {"one character short", ficheiro("Short=" + curta.left(30)), false, Chave::Curta, ChavesAdaptadores::ChaveInvalida,
         "setting Short must be 31"},
        {"one character long", ficheiro("Long1=" + longa1 + "A"), false, Chave::Longa1, ChavesAdaptadores::ChaveInvalida,
         "setting Long1 must be 736"},
        {"lower case in the short key", ficheiro("Short=" + curta.toLower()), false, Chave::Curta,
         ChavesAdaptadores::ChaveInvalida, "upper-case letters and digits"},
        {"a minus sign in base64", ficheiro("Long1=-" + longa1.mid(1)), false, Chave::Longa1, ChavesAdaptadores::ChaveInvalida,
         "base64"},
        {"a slash in the second long key", ficheiro("Long2=/" + longa2.mid(1)), false, Chave::Longa2,
         ChavesAdaptadores::ChaveInvalida, "setting Long2"},
        {"a list, not a key", ficheiro("Short=" + curta.left(15) + "," + curta.left(15)), false, Chave::Curta,
         ChavesAdaptadores::ChaveInvalida, "setting Short"},
    };
    for (const Caso& c : casos) {
        // A new folder for each row keeps the file of one case from being found by the next. The
        // first row depends on it: it writes nothing and expects the file to be missing.
        OutraPasta pasta;
        if (c.pasta) pasta.PoePastaNoLugarDasChaves();
        if (!c.conteudo.isEmpty()) pasta.EscreveChaves(c.conteudo);
        auto e = ErroDe([&] { ChavesAdaptadores::Le(c.chave); });
        // Stops the test when nothing was thrown, because the lines below dereference the error.
        ASSERT_TRUE(e) << c.oque;
        EXPECT_EQ(e->Numero(), c.numero) << c.oque;
        EXPECT_EQ(e->Origem(), "Tessaly.ChavesAdaptadores") << c.oque;
        EXPECT_TRUE(e->Descricao().contains(ChavesAdaptadores::Ficheiro())) << c.oque << ": " << e->what();
        EXPECT_TRUE(e->Descricao().contains(c.diz)) << c.oque << ": " << e->what();
    }
}

TEST(ChavesAdaptadores, TheShippedKeyFileHoldsThreeWellFormedKeys)
{
    const QString partilhada = QStringLiteral(TESSALY_SOURCE_RESOURCES);
    if (!QFileInfo::exists(partilhada + "/keys/access-keys.ini")) GTEST_SKIP() << "no key file is shipped yet";
    const QByteArray anterior = qgetenv("TESSALY_SHARE");
    qputenv("TESSALY_SHARE", partilhada.toUtf8());
    QString chaves[3];
    // ErroDe turns a throw into a value, so the line that puts the environment back runs even when
    // a key is refused.
    const auto e = ErroDe([&] {
        chaves[0] = ChavesAdaptadores::Le(Chave::Curta);
        chaves[1] = ChavesAdaptadores::Le(Chave::Longa1);
        chaves[2] = ChavesAdaptadores::Le(Chave::Longa2);
    });
    // Must come before the assertion: a failed ASSERT returns from the test at once and would
    // leave later tests reading the source folder.
    qputenv("TESSALY_SHARE", anterior);
    ASSERT_FALSE(e) << e->what();
    // Length and character checks pass just as well when one long key is pasted into both
    // settings, so the difference is checked here.
    EXPECT_NE(chaves[1], chaves[2]);
}
