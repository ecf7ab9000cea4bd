// The cases every release adapter must get right, run against each of the
// nine classes: binding and rebinding, a failed binding, the login codes and
// their texts, errors that go on unchanged, and the data services it opens.
#include "AdaptadoresTeste.h"
#include "CapturaCaixas.h"
#include "ComponenteGravador.h"
#include "ImpressaoQt.h"
#include "PastaPartilhadaTeste.h"
#include "contract/Registo.h"

#include <gtest/gtest.h>

using namespace tessaly;

using PastaPartilhadaTeste::Texto;

namespace {

// Each test gets a fresh set of components, script and box capture. An adapter made in a test body
// is destroyed before them, so its release is still counted.
class Casos : public ::testing::TestWithParam<Release> {
protected:
    // The current error is not part of the fixture and would otherwise carry over into the next
    // test.
    void TearDown() override { orv::LimpaErroActual(); }

    gravador::Guiao& G() { return mInstalacao.G(); }

    // The error must reach the caller with its own number, source and
    // description; after a clean-up it is also the current error, as the
    // handler that cleaned up leaves it.
    static void EsperaOMesmoErro(const std::optional<orv::Erro>& e, const orv::Erro& esperado, bool tratado = true)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(e) << "no error was raised";
        EXPECT_EQ(e->Numero(), esperado.Numero());
        EXPECT_EQ(e->Origem(), esperado.Origem());
        EXPECT_EQ(e->Descricao(), esperado.Descricao());
        // Callers pass false where the error passes straight through the adapter with no clean-up,
        // and the current error is then not checked.
        if (tratado) {
            EXPECT_EQ(orv::ErroActual(), (orv::EstadoErro{esperado.Numero(), esperado.Origem(), esperado.Descricao()}));
        }
    }

    gravador::Instalacao mInstalacao;
    CapturaCaixas mCaixas;
};

}  // namespace

TEST_P(Casos, StartsUnboundAndTouchesNothingUntilBound)
{
    {
        // The inner block ends before the record is checked, so destroying an unbound adapter must
        // not reach the platform either.
        auto a = GetParam().cria(0);
        EXPECT_EQ(a->Instancia(), "");
        auto e = ErroDe([&] { a->ExistemUtilizadores(); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Numero(), orv::CodigoErro::ObjectoNaoDefinido);
        e = ErroDe([&] { a->ListaEmpresas(); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Numero(), orv::CodigoErro::ObjectoNaoDefinido);
    }
    EXPECT_TRUE(G().criadas.isEmpty());
    EXPECT_TRUE(G().chamadas.isEmpty());
}

TEST_P(Casos, KeepsTheFactorysSpellingAndReleasesTheFactory)
{
    const Release& r = GetParam();
    // The script answers "Default" to a request for "dEFAULT", so the name the adapter reports can
    // only have come back through the by-reference argument.
    G().instanciaCatalogo = "Default";
    {
        auto a = r.cria(0);
        a->Inicializa("dEFAULT");
        EXPECT_EQ(a->Instancia(), "Default");
        EXPECT_EQ(G().Vivos("Fabrica"), 0) << "the factory lives only while the engine is made";
        EXPECT_EQ(G().Vivos("Motor"), 1);

        // With no catalogue spelling the factory leaves the name as passed, so the second binding
        // must report "OUTRA" and not the earlier answer.
        G().instanciaCatalogo.clear();
        a->Inicializa("OUTRA");
        EXPECT_EQ(a->Instancia(), "OUTRA");
        EXPECT_EQ(G().Vivos("Motor"), 1) << "binding anew releases the engine bound before";
        EXPECT_EQ(G().ChamadasDe("CriaMotorAdm").size(), 2);
        // Emptied so that anything found after the block was called by the destructor.
        G().chamadas.clear();
    }
    EXPECT_EQ(G().Vivos("Motor"), 0) << "destroying the adapter releases its engine";
    EXPECT_TRUE(G().chamadas.isEmpty()) << "and calls nothing on the platform";
}

TEST_P(Casos, AFailedInicializaKeepsItsNameDropsTheEngineAndRaisesTheSameError)
{
    const Release& r = GetParam();
    auto a = r.cria(0);
    // A first successful binding gives the failing one an engine to drop.
    a->Inicializa("PRIMEIRA");
    ASSERT_EQ(G().Vivos("Motor"), 1);

    const orv::Erro recusa(orv::CodigoErro::BaseComponentes + 3, r.fabrica, "No instance SEGUNDA in this release");
    G().erros.emplace("CriaMotorAdm", recusa);
    // Cleared so that the current error checked next can only come from this failure.
    orv::LimpaErroActual();
    EsperaOMesmoErro(ErroDe([&] { a->Inicializa("SEGUNDA"); }), recusa);
    // The new name is kept although the binding failed, so the name alone does not show that an
    // engine is bound.
    EXPECT_EQ(a->Instancia(), "SEGUNDA");
    EXPECT_EQ(G().Vivos("Motor"), 0) << "the engine bound before is dropped";
    EXPECT_EQ(G().Vivos("Fabrica"), 0);

    // With the old engine gone, a later call fails as on an adapter that was never bound.
    auto e = ErroDe([&] { a->ExistemUtilizadores(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Numero(), orv::CodigoErro::ObjectoNaoDefinido);
}

TEST_P(Casos, ANotInstalledReleaseRaises429Unchanged)
{
    const Release& r = GetParam();
    auto a = r.cria(0);
    a->Inicializa("DEFAULT");
    // Set after the binding, so the failed rebinding also has to let go of a living engine.
    G().naoInstaladas = {r.fabrica, r.servico};
    // The expected errors are taken from direct creations, so the adapter is compared with what
    // the platform itself raises and not with a text written out here.
    const auto semFabrica = ErroDe([&] { orv::CriaObjecto(r.fabrica); });
    const auto semServico = ErroDe([&] { orv::CriaObjecto(r.servico); });
    ASSERT_TRUE(semFabrica && semServico);
    ASSERT_EQ(semFabrica->Numero(), orv::CodigoErro::ComponenteNaoCria);

    EsperaOMesmoErro(ErroDe([&] { a->Inicializa("DEFAULT"); }), *semFabrica);
    EXPECT_EQ(G().Vivos("Motor"), 0);
    EsperaOMesmoErro(ErroDe([&] { a->AbrePlataforma(); }), *semServico);
}

TEST_P(Casos, ErrorsOfTheEngineReachTheCallerUnchanged)
{
    const Release& r = GetParam();
    auto a = r.cria(0);
    a->Inicializa("DEFAULT");
    const orv::Erro falha(orv::CodigoErro::BaseComponentes + 2, "MorvexCatalogo", "The catalog cannot be read");
    G().erros.emplace("ListaUtilizadores", falha);
    // The script is keyed by bare member name, so whatever follows a bracket in the release's list
    // call is cut off.
    G().erros.emplace(QString(r.lista).section('(', 0, 0), falha);
    EsperaOMesmoErro(ErroDe([&] { a->ExistemUtilizadores(); }), falha, false);
    EsperaOMesmoErro(ErroDe([&] { a->ListaEmpresas(); }), falha, false);
}

TEST_P(Casos, CountsUsers)
{
    auto a = GetParam().cria(0);
    a->Inicializa("DEFAULT");
    // The adapter is not bound again between the two counts, so the second answer must come from
    // asking the engine anew.
    G().utilizadores = 0;
    EXPECT_FALSE(a->ExistemUtilizadores());
    G().utilizadores = 3;
    EXPECT_TRUE(a->ExistemUtilizadores());
}

TEST_P(Casos, ShowsTheTextOfEachLoginRefusal)
{
    const Release& r = GetParam();
    // Code 0 is accepted only for an administrator; without the flag it is refused with text 8122.
    // Codes outside 0 to 3 are refused without a box. The last three rows vary the type: an
    // Integer 3 and a Double 2.0 count as 3 and 2, while 0.5 must not be rounded to 0 or 1 and is
    // refused silently.
    struct Caso {
        orv::Variante codigo;
        bool administrador;
        bool aceite;
        int32_t texto;  // 0: no box
    } casos[] = {
        {int32_t{0}, true, true, 0},
        {int32_t{0}, false, false, 8122},
        {int32_t{1}, true, false, 8123},
        {int32_t{2}, true, false, r.textoCodigo2},
        {int32_t{3}, true, false, 1712},
        {int32_t{4}, true, false, 0},
        {int32_t{-1}, true, false, 0},
        {int16_t{3}, true, false, 1712},
        {2.0, true, false, r.textoCodigo2},
        {0.5, true, false, 0},
    };
    auto a = r.cria(0);
    a->Inicializa("DEFAULT");
    for (const Caso& c : casos) {
        // One adapter serves all rows, so the boxes of the row before have to go first.
        mCaixas.Limpa();
        G().codigoLogin = c.codigo;
        G().administrador = c.administrador;
        const QString utilizador = "ana", palavraChave = "segredo";
        EXPECT_EQ(a->ValidaLogin(utilizador, palavraChave), c.aceite) << gravador::Descreve(c.codigo).toStdString();
        if (c.texto == 0) {
            EXPECT_TRUE(mCaixas.Caixas().empty()) << gravador::Descreve(c.codigo).toStdString();
        } else {
            ASSERT_EQ(mCaixas.Caixas().size(), 1u) << gravador::Descreve(c.codigo).toStdString();
            EXPECT_EQ(mCaixas.Caixas()[0].tipo, basSubs::TipoCaixa::Informacao);
            EXPECT_EQ(mCaixas.Caixas()[0].texto, Texto(c.texto));
        }
    }
}

TEST_P(Casos, AsksForTheAdministratorFlagUnderTheNameLoginGaveBack)
{
    const Release& r = GetParam();
    auto a = r.cria(0);
    a->Inicializa("DEFAULT");
    // Login changes "ANA" to "Ana" in the variable it is lent. The adapter must ask Edita for the
    // changed name while the caller's own string stays as it was.
    G().utilizadorCatalogo = "Ana";
    const QString utilizador = "ANA";
    EXPECT_TRUE(a->ValidaLogin(utilizador, "segredo"));
    EXPECT_EQ(utilizador, "ANA");
    EXPECT_EQ(G().ChamadasDe("Edita"),
              QStringList{QString(r.fabrica).section('.', 0, 0) + ".clsUtilizadores.Edita(ByRef String Ana)"});
}

TEST_P(Casos, ValidaLoginWarnsWith8125AndTheErrorAndNeverRaises)
{
    const Release& r = GetParam();
    auto a = r.cria(0);
    // An earlier error is planted so that the check below shows it was replaced and not merely
    // left empty.
    orv::ErroActual() = {5, "Antes", "An earlier error"};
    // Starts as true, so the false expected afterwards must come from the call.
    bool aceite = true;
    EXPECT_NO_THROW(aceite = a->ValidaLogin("ana", "segredo")) << "without an engine";
    EXPECT_FALSE(aceite);
    EXPECT_EQ(orv::ErroActual().Numero, orv::CodigoErro::ObjectoNaoDefinido);

    a->Inicializa("DEFAULT");
    const orv::Erro falha(orv::CodigoErro::BaseComponentes + 2, "MorvexCatalogo", "database is locked");
    G().erros.emplace("Login", falha);
    EXPECT_NO_THROW(aceite = a->ValidaLogin("ana", "segredo")) << "when Login fails";
    EXPECT_FALSE(aceite);

    // One box for each failed call: first the unbound adapter, then the failing Login. Each holds
    // the text of 8125, a blank line, and the error's number and description.
    ASSERT_EQ(mCaixas.Caixas().size(), 2u);
    for (const auto& caixa : mCaixas.Caixas()) EXPECT_EQ(caixa.tipo, basSubs::TipoCaixa::Aviso);
    EXPECT_EQ(mCaixas.Caixas()[0].texto, Texto(8125) + "\r\n\r\n91 - Object variable not set");
    EXPECT_EQ(mCaixas.Caixas()[1].texto, Texto(8125) + QString("\r\n\r\n%1 - database is locked").arg(falha.Numero()));
}

TEST_P(Casos, EachAbrePlataformaGivesANewServiceThatTheAdapterNeverCloses)
{
    const Release& r = GetParam();
    auto a = r.cria(1);
    // The service writes 7 through a by-reference line. For a main-line adapter it must land in
    // the driver's linha, which started at 1; an adapter that passed a copy would leave the 1
    // there.
    G().linhaDevolvida = 7;
    orv::Variante primeiro = a->AbrePlataforma();
    if (r.linhaPrincipal) {
        EXPECT_EQ(a->linha, 7) << "the caller's own variable was lent to the service";
    }
    orv::Variante segundo = a->AbrePlataforma();
    ASSERT_TRUE(primeiro.Objecto() && segundo.Objecto());
    // Both services are still held here, so different addresses do mean two objects.
    EXPECT_NE(primeiro.Objecto(), segundo.Objecto());
    EXPECT_EQ(G().Vivos("Servico"), 2) << "both are the caller's";
    EXPECT_TRUE(G().ChamadasDe("FechaPlataforma").isEmpty());
    EXPECT_EQ(G().criadas, QStringList({r.servico, r.servico})) << "no engine is needed to open the platform";
    // Emptying the two variants drops the caller's hold; a service still counted after that would
    // be one the adapter had kept.
    primeiro = orv::Variante();
    segundo = orv::Variante();
    EXPECT_EQ(G().Vivos("Servico"), 0) << "the adapter keeps none";
}

TEST_P(Casos, AFailingAbrePlataformaReleasesTheServiceAndRaisesTheSameError)
{
    const Release& r = GetParam();
    auto a = r.cria(0);
    const orv::Erro recusa(orv::CodigoErro::BaseComponentes + 8, r.servico, "The access key is not accepted");
    // The error is raised by the call and not by the creation, so a service already exists and has
    // to be released on the way out.
    G().erros.emplace("AbrePlataforma", recusa);
    EsperaOMesmoErro(ErroDe([&] { a->AbrePlataforma(); }), recusa);
    EXPECT_EQ(G().Vivos("Servico"), 0);
}

TEST_P(Casos, AMissingKeyFileIsAClearErrorFromAbrePlataforma)
{
    const Release& r = GetParam();
    auto a = r.cria(0);
    // The new folder has no key file. It must live to the end of the test, because Ficheiro() is
    // asked again below for the path that the description should contain.
    PastaPartilhadaTeste::OutraPasta semChaves;
    auto e = ErroDe([&] { a->AbrePlataforma(); });
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Numero(), orv::CodigoErro::FicheiroNaoEncontrado);
    EXPECT_EQ(e->Origem(), "Tessaly.ChavesAdaptadores");
    EXPECT_TRUE(e->Descricao().contains(ChavesAdaptadores::Ficheiro())) << e->what();
    EXPECT_EQ(orv::ErroActual().Numero, orv::CodigoErro::FicheiroNaoEncontrado);
    // Holds whether the adapter reads the key before creating the service or after; what counts is
    // that none remains and none was opened.
    EXPECT_EQ(G().Vivos("Servico"), 0);
    EXPECT_TRUE(G().ChamadasDe("AbrePlataforma").isEmpty()) << "the platform is not opened without a key";
}

// The class name becomes part of each test's name, so GoogleTest needs it to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Releases, Casos, ::testing::ValuesIn(Releases()),
                         [](const auto& info) { return std::string(info.param.classe); });

TEST(LinhasDeProduto, TheTwoEntriesOfOneReleaseHaveTheirOwnEngineAndName)
{
    gravador::Instalacao instalacao;
    gravador::Guiao& g = instalacao.G();
    // The two instances answer differently, 0 users and 4, so an engine shared or swapped between
    // the two adapters shows up in ExistemUtilizadores.
    g.utilizadoresPorInstancia = {{"LINHA0", 0}, {"LINHA1", 4}};
    for (const char* classe : {"clsA1", "clsA2", "clsA3", "clsA4", "clsA5", "clsA6"}) {
        const Release& r = ReleaseDe(classe);
        // The record is shared by all passes of the loop; without this the count of two creations
        // would fail from the second class on.
        g.chamadas.clear();
        // Both adapters live at the same time, so state held in common by the class would be
        // overwritten by the second binding.
        auto linha0 = r.cria(0), linha1 = r.cria(1);
        linha0->Inicializa("LINHA0");
        linha1->Inicializa("LINHA1");
        EXPECT_EQ(linha0->Instancia(), "LINHA0") << classe;
        EXPECT_EQ(linha1->Instancia(), "LINHA1") << classe;
        EXPECT_FALSE(linha0->ExistemUtilizadores()) << classe;
        EXPECT_TRUE(linha1->ExistemUtilizadores()) << classe;
        const QStringList criacoes = g.ChamadasDe("CriaMotorAdm");
        ASSERT_EQ(criacoes.size(), 2) << classe;
        // The recorded text shows the value, the width and the by-reference flag of the line
        // together.
        EXPECT_TRUE(criacoes[0].contains("(ByRef Long 0,")) << criacoes[0].toStdString();
        EXPECT_TRUE(criacoes[1].contains("(ByRef Long 1,")) << criacoes[1].toStdString();
    }
}
