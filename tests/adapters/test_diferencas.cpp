// What each release adapter asks of its own release: the class identifiers it
// creates, the arguments of every call with their types, widths and
// by-reference flags, the access key, the company list and the text shown for
// a wrong password. The recording components refuse what their release does
// not take, and the transcript shows what was passed.
#include "AdaptadoresTeste.h"
#include "CapturaCaixas.h"
#include "ComponenteGravador.h"
#include "ImpressaoQt.h"
#include "PastaPartilhadaTeste.h"

#include <gtest/gtest.h>

using namespace tessaly;

using PastaPartilhadaTeste::Chave;
using PastaPartilhadaTeste::Texto;

namespace {

// The part of a class identifier before its first dot: "MorvexA6.clsCriaMotorAdm" gives
// "MorvexA6".
QString Prefixo(const char* classId)
{
    return QString::fromLatin1(classId).section(QLatin1Char('.'), 0, 0);
}

// Every operation once, in the wizard's order, with a wrong password at login.
void UsaTodasAsOperacoes(Condutor& a)
{
    a.Inicializa("DEFAULT");
    EXPECT_TRUE(a.ExistemUtilizadores());
    // False is expected because the callers set the recorder's codigoLogin to 2 first; a caller
    // that leaves that out would not be testing a refused login.
    EXPECT_FALSE(a.ValidaLogin("ana", "segredo"));
    a.ListaEmpresas();
    a.AbrePlataforma();
}

// Each release gets a fixture of its own, so its transcript, list of created classes and captured
// boxes start empty and can be compared whole.
class Diferencas : public ::testing::TestWithParam<Release> {
protected:
    // Clears the current error after each release, so that one left by a test is not seen by the
    // next.
    void TearDown() override { orv::LimpaErroActual(); }

    gravador::Instalacao mInstalacao;
    CapturaCaixas mCaixas;
};

}  // namespace

TEST_P(Diferencas, CallsItsReleaseAsTheReleaseWants)
{
    const Release& r = GetParam();
    gravador::Guiao& g = mInstalacao.G();
    // Makes the recorded Login answer 2, the wrong-password code whose text is checked in the
    // message box further down.
    g.codigoLogin = int32_t{2};
    auto a = r.cria(1);
    EXPECT_EQ(a->LinhaPrincipal(), r.linhaPrincipal) << "Inicializa and AbrePlataforma take a product line";

    a->Inicializa("DEFAULT");
    EXPECT_TRUE(a->ExistemUtilizadores());
    EXPECT_FALSE(a->ValidaLogin("ana", "segredo"));
    const orv::Variante lista = a->ListaEmpresas();
    const orv::Variante servico = a->AbrePlataforma();

    // The engine, the user list and the users object are expected under the same library name as
    // the factory, so the prefix is taken from the factory's class identifier and not kept as
    // another column of the table.
    const QString m = Prefixo(r.fabrica);
    // A null linhaMotor marks a release whose factory takes no line: the text stays empty and the
    // call starts at "Object Nothing". Otherwise the separator comes with it, so "ByRef Long 0"
    // becomes "ByRef Long 0, " and the pattern below needs no second form.
    const QString linhaMotor = r.linhaMotor ? QString::fromLatin1(r.linhaMotor) + ", " : QString();
    // The comparison is exact in order and number, so an extra call to the engine fails as surely
    // as a missing one. ExistemUtilizadores accounts for ListaUtilizadores and Count, ValidaLogin
    // for Utilizadores and Login, and the other operations for one call each.
    const QStringList esperadas{
        QString("%1.CriaMotorAdm(%2Object Nothing, ByRef String DEFAULT)").arg(r.fabrica, linhaMotor),
        m + ".clsMotorAdm.ListaUtilizadores()",
        m + ".ListaUtilizadores.Count()",
        m + ".clsMotorAdm.Utilizadores()",
        m + ".clsUtilizadores.Login(ByRef String ana, ByRef String segredo)",
        m + ".clsMotorAdm." + r.lista,
        QString("%1.AbrePlataforma(%2, String %3)").arg(r.servico, r.linhaServico, Chave(r.chave)),
    };
    EXPECT_EQ(g.chamadas, esperadas);
    // Two objects are created by class identifier; the engine, users and lists are return values
    // of calls and so do not belong here.
    EXPECT_EQ(g.criadas, QStringList({r.fabrica, r.servico}));

    ASSERT_EQ(mCaixas.Caixas().size(), 1u);
    EXPECT_EQ(mCaixas.Caixas()[0].tipo, basSubs::TipoCaixa::Informacao);
    EXPECT_EQ(mCaixas.Caixas()[0].texto, Texto(r.textoCodigo2)) << "the wrong-password text";

    ASSERT_EQ(lista.Tipo(), orv::TipoVariante::Objecto);
    // Compares the pointers, not the contents: an adapter that copied the companies into a
    // collection of its own would fail.
    EXPECT_EQ(lista.Objecto().get(), g.ultimaLista) << "the engine's own collection, as it came";
    ASSERT_EQ(servico.Tipo(), orv::TipoVariante::Objecto);
    EXPECT_EQ(servico.Objecto()->NomeClasse(), r.servico);
}

// The class name becomes part of the test name, which makes a failure say which release it is.
// GoogleTest needs these names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Releases, Diferencas, ::testing::ValuesIn(Releases()),
                         [](const auto& info) { return std::string(info.param.classe); });

TEST(Diferencas, clsA4AndclsA6CreateTheSameClassesAndDifferOnlyInTheKey)
{
    QStringList transcricoes[2];
    QStringList criadas[2];
    const char* classes[] = {"clsA4", "clsA6"};
    for (int i = 0; i < 2; ++i) {
        // Both recorders are made inside the loop so that the second class starts with empty
        // lists. The transcript and the created classes are copied out before the recorder goes
        // out of scope.
        CapturaCaixas caixas;
        gravador::Instalacao instalacao;
        instalacao.G().codigoLogin = int32_t{2};
        UsaTodasAsOperacoes(*ReleaseDe(classes[i]).cria(0));
        transcricoes[i] = instalacao.G().chamadas;
        criadas[i] = instalacao.G().criadas;
    }
    EXPECT_EQ(criadas[0], criadas[1]);
    // An assertion, since the loop below uses one index for both lists.
    ASSERT_EQ(transcricoes[0].size(), transcricoes[1].size());
    EXPECT_EQ(transcricoes[0].last(), "DovraneA6.Dovrane.AbrePlataforma(ByRef Long 0, String " + Chave(ChavesAdaptadores::Chave::Longa1) + ")");
    EXPECT_EQ(transcricoes[1].last(), "DovraneA6.Dovrane.AbrePlataforma(ByRef Long 0, String " + Chave(ChavesAdaptadores::Chave::Longa2) + ")");
    // Apart from the key, only A6's one-argument company list sets them apart.
    for (qsizetype i = 0; i + 1 < transcricoes[0].size(); ++i) {
        // The last call is left out of the loop because it holds the key: with seven calls the
        // index runs from 0 to 5. Where clsA6 passes "Integer 0" to ListaEmpresas, clsA4 must pass
        // nothing; all the other calls must match to the letter.
        if (transcricoes[1][i].endsWith("ListaEmpresas(Integer 0)"))
            EXPECT_EQ(transcricoes[0][i], "MorvexA6.clsMotorAdm.ListaEmpresas()");
        else
            EXPECT_EQ(transcricoes[0][i], transcricoes[1][i]);
    }
    orv::LimpaErroActual();
}

// The recording components must refuse what their release does not take, or
// the transcripts above would prove nothing about widths and counts.
TEST(ComponenteGravador, RefusesWhatItsReleaseDoesNotTake)
{
    // Has to be alive while the cases run, as the class identifiers they create are answered by
    // the recording components.
    gravador::Instalacao instalacao;
    // Named variables, because an argument by reference needs something to point at that outlives
    // the call. The cases that pass a literal instead are the ones testing by-value arguments.
    orv::Variante linha(int32_t{0}), instancia(QString("DEFAULT")), chave(QString("K"));
    const orv::Variante nada(orv::RefObjecto{});
    auto ref = [](orv::Variante& v) { return orv::Variante::Referencia(v); };
    auto cria = [](const char* classId) { return orv::Variante(orv::CriaObjecto(classId)); };
    // Makes an engine with three arguments and the line as a 32-bit reference. That is the shape
    // the A6 and A1 factories take; B1 and A0 are called through it too, precisely because it does
    // not fit them.
    auto motor = [&](const char* classId) {
        return orv::Chama(cria(classId), "CriaMotorAdm", ref(linha), nada, ref(instancia));
    };
    // The expected number tells the refusals apart: 450 for a wrong count of arguments, 13 for a
    // wrong type, width or by-reference flag, and 438 for a method the engine does not have. A row
    // therefore fails when the call is refused for another reason than the one it names.
    struct Caso {
        const char* oque;
        std::function<void()> chamada;
        int32_t numero;
    } casos[] = {
        {"A6 factory, 16-bit line", [&] { orv::Chama(cria("MorvexA6.clsCriaMotorAdm"), "CriaMotorAdm", int16_t{0}, nada, ref(instancia)); }, 13},
        {"A6 factory, line by value", [&] { orv::Chama(cria("MorvexA6.clsCriaMotorAdm"), "CriaMotorAdm", int32_t{0}, nada, ref(instancia)); }, 13},
        {"A6 factory, instance by value", [&] { orv::Chama(cria("MorvexA6.clsCriaMotorAdm"), "CriaMotorAdm", ref(linha), nada, QString("X")); }, 13},
        {"A6 factory, two arguments", [&] { orv::Chama(cria("MorvexA6.clsCriaMotorAdm"), "CriaMotorAdm", nada, ref(instancia)); }, 450},
        {"B1 factory, three arguments", [&] { motor("MorvexB1.clsCriaMotorAdm"); }, 450},
        {"A0 factory, line by reference", [&] { motor("MorvexA0.clsCriaMotorAdm"); }, 13},
        {"A6 engine, list with two arguments", [&] { orv::Chama(motor("MorvexA6.clsCriaMotorAdm"), "ListaEmpresas", int16_t{0}, int16_t{0}); }, 450},
        {"A6 engine, list with a 32-bit argument", [&] { orv::Chama(motor("MorvexA6.clsCriaMotorAdm"), "ListaEmpresas", int32_t{0}); }, 13},
        {"A1 engine, list with an argument", [&] { orv::Chama(motor("MorvexA1.clsCriaMotorAdm"), "ListaEmpresas", int16_t{0}); }, 450},
        {"C engine, companies", [&] { orv::Chama(orv::Chama(cria("MorvexC.clsCriaMotorAdm"), "CriaMotorAdm", nada, ref(instancia)), "ListaEmpresas"); }, 438},
        {"A6 service, 16-bit line", [&] { orv::Chama(cria("DovraneA6.Dovrane"), "AbrePlataforma", int16_t{0}, QString("K")); }, 13},
        {"A6 service, key by reference", [&] { orv::Chama(cria("DovraneA6.Dovrane"), "AbrePlataforma", ref(linha), ref(chave)); }, 13},
        {"B1 service, 32-bit line", [&] { orv::Chama(cria("DovraneB1.Dovrane"), "AbrePlataforma", int32_t{0}, QString("K")); }, 13},
        {"A0 service, 16-bit line", [&] { orv::Chama(cria("DovraneA0.Dovrane"), "AbrePlataforma", int16_t{0}, QString("K")); }, 13},
        {"C1 service, line by reference", [&] { orv::Chama(cria("DovraneC1.Dovrane"), "AbrePlataforma", ref(linha), QString("K")); }, 13},
        {"C1 service, one argument", [&] { orv::Chama(cria("DovraneC1.Dovrane"), "AbrePlataforma", int16_t{1}); }, 450},
    };
    for (const Caso& c : casos) {
        auto e = ErroDe(c.chamada);
        ASSERT_TRUE(e) << c.oque;
        EXPECT_EQ(e->Numero(), c.numero) << c.oque << ": " << e->what();
    }
}
