// Resource texts: the store's files, the lookup's object per call, and the
// guarantee that a successful lookup leaves the caller's error as it was.
#include "ImpressaoQt.h"
#include "contract/Erro.h"
#include "contract/Registo.h"
#include "platform/base/ArmazemTextos.h"
#include "platform/components/Componentes.h"
#include "platform/components/FuncoesGlobais.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>

using namespace StdGlobalizacao;

namespace {

// A texts folder of its own, served by the real global-functions component.
class LojaTextos : public ::testing::Test {
protected:
    // The ADM subfolder is made here because Escreve opens files without creating folders. The
    // registration answers each creation of the global-functions class with a new component over
    // this folder, so the lookups read the files a test writes.
    void SetUp() override
    {
        ASSERT_TRUE(mPasta.isValid());
        QDir(mPasta.path()).mkpath("ADM");
        mRegisto = std::make_unique<orv::RegistoTemporario>(orv::kClasseFuncoesGlobais, [p = mPasta.path()] {
            return std::make_shared<orv::FuncoesGlobais>(p);
        });
        // The current error outlives a test, and several tests here compare it, so both ends of
        // the fixture clear it.
        orv::LimpaErroActual();
    }
    void TearDown() override { orv::LimpaErroActual(); }

    // The folder part of the name must already exist. The file is closed, and so flushed, when f
    // goes out of scope, before the test's next lookup.
    void Escreve(const QString& nome, const QByteArray& conteudo)
    {
        QFile f(mPasta.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }

    QTemporaryDir mPasta;
    std::unique_ptr<orv::RegistoTemporario> mRegisto;
};

// Gives a copy of the orv::Erro that the action raises, or one with number 0 if it raises none, so
// that a comparison with the expected number fails. An exception of another type passes through.
orv::Erro ErroDe(const std::function<void()>& accao)
{
    try {
        accao();
    } catch (const orv::Erro& e) {
        return e;
    }
    return orv::Erro(0, "", "");
}

}  // namespace

TEST_F(LojaTextos, LooksUpByModuleNumberAndLanguage)
{
    Escreve("ADM/2070.txt", "# comentário\n8094=ORVANTA Tessaly\n7966=Bem-vindo ao @1@\n\n0=zero\n-5=menos\n");
    Escreve("ADM/1033.txt", "8094=ORVANTA Tessaly (en)\r\n");
    EXPECT_EQ(DaTextoRecurso("ADM", 8094, 2070), "ORVANTA Tessaly");
    EXPECT_EQ(DaTextoRecurso("adm", 8094, 1033), "ORVANTA Tessaly (en)") << "module codes ignore case; CR LF ends a line";
    EXPECT_EQ(DaTextoRecurso("ADM", 7966, 2070), "Bem-vindo ao @1@");
    EXPECT_EQ(DaTextoRecurso("ADM", 0, 2070), "zero") << "0 and negative numbers are numbers like any other";
    EXPECT_EQ(DaTextoRecurso("ADM", -5, 2070), "menos");
    EXPECT_EQ(DaTextoRecurso("ADM", 4242, 2070), "") << "a number the store does not hold";
    EXPECT_EQ(DaTextoOuDefeito("ADM", 4242, 2070, "Design"), "Design");
    EXPECT_EQ(DaTextoOuDefeito("ADM", 8094, 2070, "Design"), "ORVANTA Tessaly");
}

TEST_F(LojaTextos, EscapesSurviveTheRoundTripExactly)
{
    // The doubled backslashes put the escapes themselves in the file: text 1 holds a backslash and
    // an r where the lookup gives a CR, while the single \n ends each entry. In text 3 two
    // backslashes come back as one and \t as a tab; text 4 is split at its first equals sign.
    Escreve("ADM/2070.txt", "1=Linha 1\\r\\nLinha 2\\r\\n\n2= espaços \n3=a\\\\b\\tc @1@ @2@\n4=igual=aqui\n");
    EXPECT_EQ(DaTextoRecurso("ADM", 1, 2070), "Linha 1\r\nLinha 2\r\n");
    EXPECT_EQ(DaTextoRecurso("ADM", 2, 2070), " espaços ");
    EXPECT_EQ(DaTextoRecurso("ADM", 3, 2070), "a\\b\tc @1@ @2@");
    EXPECT_EQ(DaTextoRecurso("ADM", 4, 2070), "igual=aqui");
}

TEST_F(LojaTextos, BadStoresRaiseErrorsThatNameTheFile)
{
    // Each file breaks one rule: a line without an equals sign, a number given twice, an unknown
    // escape, and a 0xE9 byte, which in UTF-8 begins a longer sequence and is here followed by a
    // line end.
    Escreve("ADM/1036.txt", "1=bon\nsans égal\n");
    Escreve("ADM/1046.txt", "1=um\n1=dois\n");
    Escreve("ADM/3082.txt", "1=mal \\q escape\n");
    Escreve("ADM/2057.txt", QByteArray("1=caf\xe9\n"));
    QDir(mPasta.path()).mkpath("ADM/1033.txt");  // a folder where a file should be
    // ADM has its folder but no 2070.txt, which counts as a missing file; XYZ and ../ADM are
    // refused as modules, with the code itself in the description.
    struct Caso {
        const char* modulo;
        int32_t idioma;
        int32_t numero;
        const char* nomeado;
    } casos[] = {
        {"ADM", 2070, orv::CodigoErro::FicheiroNaoEncontrado, "ADM/2070.txt"},
        {"ADM", 1033, orv::CodigoErro::ErroAcessoFicheiro, "ADM/1033.txt"},
        {"ADM", 1036, orv::CodigoErroTextos::FicheiroInvalido, "ADM/1036.txt, line 2"},
        {"ADM", 1046, orv::CodigoErroTextos::FicheiroInvalido, "line 2: text 1 appears twice"},
        {"ADM", 3082, orv::CodigoErroTextos::FicheiroInvalido, "ADM/3082.txt"},
        {"ADM", 2057, orv::CodigoErroTextos::FicheiroInvalido, "not valid UTF-8"},
        {"XYZ", 2070, orv::CodigoErroTextos::ModuloDesconhecido, "XYZ"},
        {"../ADM", 2070, orv::CodigoErroTextos::ModuloDesconhecido, "../ADM"},
    };
    for (const auto& c : casos) {
        orv::Erro e = ErroDe([&] { DaTextoRecurso(c.modulo, 1, c.idioma); });
        EXPECT_EQ(e.Numero(), c.numero) << c.modulo << " " << c.idioma;
        EXPECT_TRUE(e.Descricao().contains(c.nomeado)) << e.Descricao().toStdString();
        EXPECT_EQ(e.Origem(), "TarvendA6.StdGlobalFunctions");
        EXPECT_EQ(orv::ErroActual().Numero, c.numero) << "a failed lookup leaves its own error current";
    }
}

TEST_F(LojaTextos, EachFileIsReadOncePerProcess)
{
    Escreve("ADM/2070.txt", "1=primeiro\n");
    EXPECT_EQ(DaTextoRecurso("ADM", 1, 2070), "primeiro");
    // The new content goes to the same path, so the first text coming back shows that a file's
    // texts outlast the component object, which each lookup creates and releases. Tests that need
    // other texts rely on having a folder of their own.
    Escreve("ADM/2070.txt", "1=segundo\n");
    EXPECT_EQ(DaTextoRecurso("ADM", 1, 2070), "primeiro");
}

TEST_F(LojaTextos, ASuccessfulLookupKeepsTheCallersErrorAndReleasesItsObject)
{
    Escreve("ADM/2070.txt", "1=texto\n");
    orv::ErroActual() = {5, "Chamador", "O erro do chamador"};
    const int antes = orv::FuncoesGlobais::Vivos();
    EXPECT_EQ(DaTextoRecurso("ADM", 1, 2070), "texto");
    // A text not found counts as success too: it gives an empty string, raises nothing and must
    // leave the error alone.
    EXPECT_EQ(DaTextoRecurso("ADM", 2, 2070), "");
    EXPECT_EQ(orv::ErroActual(), (orv::EstadoErro{5, "Chamador", "O erro do chamador"}));
    EXPECT_EQ(orv::FuncoesGlobais::Vivos(), antes) << "each lookup releases the object it created";
}

TEST(TextosRecurso, AFailedCreationRaises429AndReplacesTheCallersError)
{
    orv::RegistoTemporario semComponente(orv::kClasseFuncoesGlobais, [] { return orv::RefObjecto(); });
    orv::ErroActual() = {5, "Chamador", "O erro do chamador"};
    orv::Erro e = ErroDe([] { DaTextoRecurso("ADM", 8094, 2070); });
    EXPECT_EQ(e.Numero(), orv::CodigoErro::ComponenteNaoCria);
    EXPECT_EQ(orv::ErroActual().Numero, orv::CodigoErro::ComponenteNaoCria);
    EXPECT_EQ(orv::ErroActual().Descricao, e.Descricao());
    // No fixture clears the error here, so the test does it for the ones that follow.
    orv::LimpaErroActual();
}

TEST(TextosRecurso, SharedObjectServesLookupsUntilTerminated)
{
    orv::RegistaComponentes();
    IniciaFuncoesGlobais();
    // Counted after the start, so the shared object is included; ending it must bring the count
    // down by one.
    const int comPartilhado = orv::FuncoesGlobais::Vivos();
    EXPECT_GE(comPartilhado, 1);
    EXPECT_NO_THROW(DefineEmTestes(true));
    EXPECT_EQ(DaValorExtenso(1234, "euro", "euros", 2070), "mil duzentos e trinta e quatro euros");
    EXPECT_EQ(orv::FuncoesGlobais::Vivos(), comPartilhado) << "the shared object served the call";
    TerminaFuncoesGlobais();
    EXPECT_EQ(orv::FuncoesGlobais::Vivos(), comPartilhado - 1);
}

TEST(ParaExtenso, SpellsWholeNumbers)
{
    // The rows turn on the rules that differ: 16 is spelled one way under 2070 and another under
    // 1046, 100 is cem but 101 cento e um, and 2500000000 counts in thousands of millions under
    // 2070 while 1046 has bilhão. A number ending in whole millions takes "de" before the
    // currency; 1000001 and 1002000 do not.
    struct Caso {
        double valor;
        int32_t idioma;
        const char* esperado;
    } casos[] = {
        {0, 2070, "zero euros"},
        {1, 2070, "um euro"},
        {16, 2070, "dezasseis euros"},
        {16, 1046, "dezesseis euros"},
        {100, 2070, "cem euros"},
        {101, 2070, "cento e um euros"},
        {2000, 2070, "dois mil euros"},
        {1000001, 2070, "um milhão e um euros"},
        {2500000000.0, 2070, "dois mil e quinhentos milhões de euros"},
        {1000000000.0, 1046, "um bilhão de euros"},
        {1002000, 2070, "um milhão e dois mil euros"},
        {-21, 1033, "minus twenty-one euros"},
        {115, 2057, "one hundred and fifteen euros"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(orv::NumeroPorExtenso(c.valor, "euro", "euros", c.idioma), c.esperado) << c.valor;
}

// The texts the programs ship: each number in every language, with the same
// placeholders, so that no message is lost or loses a value in one of them.
TEST(TextosPrograma, EveryTextIsInAllSixLanguagesWithTheSamePlaceholders)
{
    const QString pasta = orv::ArmazemTextos::PastaDoPrograma();
    // Gives the distinct placeholders of a text. Being a set, it ignores order and repetition, so
    // a translation may move or repeat one: "@2@ e @1@ e @1@" equals "@1@ @2@".
    const auto marcas = [](const QString& texto) {
        static const QRegularExpression marca(QStringLiteral("@[0-9]{1,2}@"));
        std::set<QString> vistas;
        for (auto m = marca.globalMatch(texto); m.hasNext();) vistas.insert(m.next().captured());
        return vistas;
    };
    const auto& ingles = orv::ArmazemTextos::Textos(pasta, "ADM", 1033);
    ASSERT_FALSE(ingles.empty());
    for (const int32_t idioma : {2057, 1036, 1046, 2070, 3082}) {
        SCOPED_TRACE(idioma);
        const auto& textos = orv::ArmazemTextos::Textos(pasta, "ADM", idioma);
        for (const auto& [numero, texto] : ingles) {
            const auto outro = textos.find(numero);
            if (outro == textos.end()) {
                ADD_FAILURE() << "text " << numero << " is missing";
                continue;
            }
            EXPECT_EQ(marcas(outro->second), marcas(texto)) << "text " << numero;
        }
        // The other direction: the loop above walks the English numbers and would miss one that
        // exists in this language alone.
        for (const auto& [numero, texto] : textos) EXPECT_TRUE(ingles.count(numero)) << "text " << numero << " only here";
    }
}
