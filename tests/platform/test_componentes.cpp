// The release components through late binding, as an adapter calls them,
// over a real catalog and real SQLite company files.
#include "Falha.h"
#include "InstalacaoTeste.h"
#include "LigacaoTeste.h"
#include "contract/Registo.h"
#include "platform/base/ErrosPlataforma.h"
#include "platform/components/ComponentesVersoes.h"

#include <QDir>
#include <QDirIterator>

#include <gtest/gtest.h>

using namespace orv;

namespace {

RefObjecto ObjectoDe(const Variante& v)
{
    return v.Objecto();
}

// Every file below a folder, to show that a failure made none.
QStringList Ficheiros(const QString& pasta)
{
    // Hidden files are asked for too, so a stray dot file would show up. A folder that is missing
    // or empty gives an empty list.
    QStringList todos;
    QDirIterator it(pasta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) todos << it.next();
    // The iterator promises no order, so the list is sorted; two snapshots of an unchanged folder
    // then compare equal.
    todos.sort();
    return todos;
}

// The result is dereferenced without a test, so the code must be one that the release table holds,
// such as A6 or C.
const Versao& V(const char* codigo)
{
    return *VersaoPorCodigo(codigo);
}

// The product-line argument in the form a release takes it, as the adapters
// pass it; `alvo` is the variable a reference points at.
std::vector<Variante> ArgumentoLinha(FormaLinha forma, Variante& alvo)
{
    // The reference form points at the caller's variable, which must outlive the returned vector.
    // The two value forms copy it as it is, so it must already have the right width. With no line
    // argument the vector stays empty, and what the caller appends next becomes the first
    // argument.
    switch (forma) {
    case FormaLinha::Referencia32: return {Variante::Referencia(alvo)};
    case FormaLinha::Valor32:
    case FormaLinha::Valor16: return {alvo};
    case FormaLinha::Nenhuma: break;
    }
    return {};
}

Variante LinhaDaForma(FormaLinha forma, int32_t linha)
{
    return forma == FormaLinha::Valor16 ? Variante(static_cast<int16_t>(linha)) : Variante(linha);
}

}  // namespace

// One installation for the suite: every release installed (B1 too), an
// instance per release, users and companies in release A6's.
class Componentes : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, and the tests then share these files. A table
    // that one test creates stays for the rest of the run, so each test that creates one uses its
    // own name: corrida, aqui, ano.
    static void SetUpTestSuite()
    {
        // Each separate test below calls this as well, so that any of them can run alone under a
        // filter. In a full run it is therefore called several times in one process.
        RegistaComponentesVersoes();
        sInstalacao = new InstalacaoTeste({.naoInstaladas = {}});
        InstalacaoTeste& i = *sInstalacao;
        sDefault = i.Instancia("A6", 0, "Default");
        // The first flag is what Administrador answers later. The second, when false, makes Login
        // refuse a correct password: joao is true then false, so he counts as an administrator but
        // gets login code 3.
        i.Utilizador(sDefault, "admin", "pw-admin", true, true);
        i.Utilizador(sDefault, "maria", "pw-maria", false, true);
        i.Utilizador(sDefault, "joao", "pw-joao", true, false);
        // Added as 003, 001, 002 on purpose: the listing test expects 001, 002, 003, which
        // insertion order could not give.
        i.Empresa(sDefault, {"003", "Gama, Lda", "E003"});
        i.Empresa(sDefault, {"001", "Alfa, SA", "E001"});
        i.Empresa(sDefault, {"002", "Beta & Filhos", "E002"});
        // Another instance of the same line: code 003 names the same
        // database there, as every code must.
        const Instancia outra = i.Instancia("A6", 0, "Outra");
        i.Empresa(outra, {"003", "Gama (outra)", "E003"});
        // A folder named beyond ASCII, as a user's may be.
        sAcentos = i.Instancia("A6", 0, QStringLiteral("Sede São João 東京"));
        i.Empresa(sAcentos, {"009", "Nove", "E009"});
        const Instancia linha1 = i.Instancia("A6", 1, "DEFAULT");
        i.Empresa(linha1, {"001", "Linha um", "L1_001"});
        // Gives each remaining release an instance on its own line, so that the tests that loop
        // over releases can ask each of them for DEFAULT.
        for (const char* v : {"A0", "A1", "A2", "A3", "A5", "B1"}) i.Instancia(v, V(v).LinhaFixa(), "DEFAULT");
        sTerceira = i.Instancia("C", 1, "DEFAULT");
        // Companies and years both go in out of order, 002 before 001 and 2025 before 2024, so
        // that the fiscal-year listing has to sort by both.
        i.Catalogo().AdicionaEmpresa(sTerceira, {"002", "Dois", ""});
        i.Catalogo().AdicionaEmpresa(sTerceira, {"001", "Um", ""});
        i.Catalogo().AdicionaExercicio(sTerceira, "001", 2025);
        i.Catalogo().AdicionaExercicio(sTerceira, "001", 2024);
        i.Catalogo().AdicionaExercicio(sTerceira, "002", 2025);
        i.Fecha();
    }
    static void TearDownTestSuite()
    {
        delete sInstalacao;
        sInstalacao = nullptr;
    }

    // The engine of an instance, made with the release's own call.
    static Variante Motor(const Versao& v, int32_t linha, QString nome)
    {
        // The two variables are locals because the references in the argument list must stay valid
        // until the call returns. What the factory writes back into them is lost here, so a test
        // that checks the returned spelling calls the factory itself. For A6 the list is line,
        // empty object, name; for C it is just empty object and name, and the line is not sent.
        Variante fabrica(CriaObjecto(v.classeFabrica));
        Variante alvoLinha(linha), alvoNome(nome);
        std::vector<Variante> args = ArgumentoLinha(v.linhaFabrica, alvoLinha);
        args.push_back(Variante(RefObjecto()));
        args.push_back(Variante::Referencia(alvoNome));
        return ChamaMembro(fabrica, "CriaMotorAdm", args);
    }

    // A data service opened with the release's own call and this key.
    static Variante Servico(const Versao& v, int32_t linha, const QString& chave)
    {
        // Returns the service already open. A failure in AbrePlataforma passes through to the
        // caller, which is how the key test sees a refused key. The key is appended last and by
        // value, the form that the argument test requires.
        Variante servico(CriaObjecto(v.classeServico));
        Variante alvo = LinhaDaForma(v.linhaServico, linha);
        std::vector<Variante> args = ArgumentoLinha(v.linhaServico, alvo);
        args.push_back(Variante(chave));
        ChamaMembro(servico, "AbrePlataforma", args);
        return servico;
    }
    // Tests take BaseDados from this temporary and keep using it after the service variable has
    // gone, so they also rely on that object working without an outside reference to its service.
    static Variante ServicoA6() { return Servico(V("A6"), 0, Chave("Long2")); }

    static InstalacaoTeste* sInstalacao;
    static Instancia sDefault;
    static Instancia sAcentos;
    static Instancia sTerceira;
};

InstalacaoTeste* Componentes::sInstalacao = nullptr;
Instancia Componentes::sDefault;
Instancia Componentes::sAcentos;
Instancia Componentes::sTerceira;

TEST_F(Componentes, EveryReleaseRegistersItsTwoClassIdentifiers)
{
    // The order counts: releases as the table lists them, and for each the factory before the
    // service. Creating each object needs its release installed, which is why this installation
    // includes B1.
    QStringList classes;
    for (const Versao& v : Versoes()) classes << v.classeFabrica << v.classeServico;
    EXPECT_EQ(classes, QStringList({"MorvexA0.clsCriaMotorAdm", "DovraneA0.Dovrane", "MorvexA1.clsCriaMotorAdm",
                                    "DovraneA1.Dovrane", "MorvexA2.clsCriaMotorAdm", "DovraneA2.Dovrane",
                                    "MorvexA3.clsCriaMotorAdm", "DovraneA3.Dovrane", "MorvexA5.clsCriaMotorAdm",
                                    "DovraneA5.Dovrane", "MorvexA6.clsCriaMotorAdm", "DovraneA6.Dovrane",
                                    "MorvexB1.clsCriaMotorAdm", "DovraneB1.Dovrane", "MorvexC.clsCriaMotorAdm",
                                    "DovraneC1.Dovrane"}));
    for (const QString& c : classes) {
        EXPECT_TRUE(RegistoClasses::Global().Contem(c)) << c.toStdString();
        EXPECT_EQ(CriaObjecto(c)->NomeClasse(), c);
    }
}

TEST_F(Componentes, EngineFactoryChecksItsReleasesArguments)
{
    // Variables a reference may point at; the names say what they hold.
    Variante long0(int32_t{0}), int0(int16_t{0}), nome(QStringLiteral("DEFAULT")), texto(QStringLiteral("x"));
    // Holds an object reference that points at nothing. The factories accept it, so its type is
    // checked here but no object is needed.
    const Variante objecto{RefObjecto()};
    auto R = [](Variante& v) { return Variante::Referencia(v); };
    // Arguments are built by a function when the case runs, not when it is listed. The functions
    // capture the local variables by reference, so those must live until the loop below has ended.
    // An expected number of 0 means that no failure was raised.
    struct Caso {
        const char* versao;
        const char* como;
        std::function<std::vector<Variante>()> args;
        int32_t numero;
    };
    std::vector<Caso> casos;
    // Each type case changes one argument of the accepted call. An Integer variable holding 0 is
    // still refused where a Long is due, so the types are matched exactly and not converted.
    for (const char* v : {"A1", "A2", "A3", "A5", "A6"}) {
        casos.push_back({v, "ByRef Long, Object, ByRef String", [&] { return std::vector{R(long0), objecto, R(nome)}; }, 0});
        casos.push_back({v, "Long by value", [&] { return std::vector{long0, objecto, R(nome)}; }, CodigoErro::TiposIncompativeis});
        casos.push_back({v, "ByRef Integer", [&] { return std::vector{R(int0), objecto, R(nome)}; }, CodigoErro::TiposIncompativeis});
        casos.push_back({v, "instance by value", [&] { return std::vector{R(long0), objecto, nome}; }, CodigoErro::TiposIncompativeis});
        casos.push_back({v, "text for the object", [&] { return std::vector{R(long0), texto, R(nome)}; }, CodigoErro::TiposIncompativeis});
        // The first argument here also has the wrong type, yet the count error is expected: the
        // number of arguments is checked before their types.
        casos.push_back({v, "two arguments", [&] { return std::vector{objecto, R(nome)}; }, CodigoErro::NumeroArgumentos});
        casos.push_back({v, "four arguments", [&] { return std::vector{R(long0), objecto, R(nome), objecto}; }, CodigoErro::NumeroArgumentos});
    }
    // A0 takes the line by value, so what the releases above accept is refused here and the other
    // way round.
    casos.push_back({"A0", "Long 0, Object, ByRef String", [&] { return std::vector{long0, objecto, R(nome)}; }, 0});
    casos.push_back({"A0", "ByRef Long", [&] { return std::vector{R(long0), objecto, R(nome)}; }, CodigoErro::TiposIncompativeis});
    casos.push_back({"A0", "Integer 0", [&] { return std::vector{int0, objecto, R(nome)}; }, CodigoErro::TiposIncompativeis});
    casos.push_back({"A0", "two arguments", [&] { return std::vector{objecto, R(nome)}; }, CodigoErro::NumeroArgumentos});
    for (const char* v : {"B1", "C"}) {
        casos.push_back({v, "Object, ByRef String", [&] { return std::vector{objecto, R(nome)}; }, 0});
        casos.push_back({v, "a product line first", [&] { return std::vector{long0, objecto, R(nome)}; }, CodigoErro::NumeroArgumentos});
        casos.push_back({v, "instance by value", [&] { return std::vector{objecto, nome}; }, CodigoErro::TiposIncompativeis});
        casos.push_back({v, "one argument", [&] { return std::vector{R(nome)}; }, CodigoErro::NumeroArgumentos});
    }
    for (Caso& c : casos) {
        Variante fabrica(CriaObjecto(V(c.versao).classeFabrica));
        std::vector<Variante> args = c.args();
        const Falha f = FalhaDe([&] { ChamaMembro(fabrica, "CriaMotorAdm", args); });
        EXPECT_EQ(f.numero, c.numero) << c.versao << " " << c.como << ": " << f.descricao.toStdString();
    }
    // This depends on the order of the cases. A6's accepted call hands back Default, its own
    // spelling, in this shared variable; the later accepted calls for A0, B1 and C meet instances
    // spelled DEFAULT and set it back.
    EXPECT_EQ(nome.Texto(), "DEFAULT");
}

TEST_F(Componentes, ProductLineMustBeOneOfTheRelease)
{
    for (int32_t linha : {2, -1}) {
        const Falha f = FalhaDe([&] { Motor(V("A6"), linha, "DEFAULT"); });
        EXPECT_EQ(f.numero, ErroPlataforma::LinhaInvalida);
        EXPECT_TRUE(f.descricao.contains(QString::number(linha)));
    }
    EXPECT_EQ(FalhaDe([&] { Motor(V("A0"), 1, "DEFAULT"); }).numero, ErroPlataforma::LinhaInvalida);
}

TEST_F(Componentes, InstanceIsMatchedWithoutCaseAndItsSpellingHandedBack)
{
    // Calls the factory directly, not through Motor, so that the variables can be read after the
    // call. The name goes in as dEFAULT and comes back as Default, while the line comes back
    // unchanged.
    Variante fabrica(CriaObjecto("MorvexA6.clsCriaMotorAdm"));
    Variante linha(int32_t{0}), nome(QStringLiteral("dEFAULT"));
    Variante motor = Chama(fabrica, "CriaMotorAdm", Variante::Referencia(linha), RefObjecto(), Variante::Referencia(nome));
    EXPECT_EQ(nome.Texto(), "Default");
    EXPECT_EQ(linha.Inteiro32(), 0);
    EXPECT_EQ(ObjectoDe(motor)->NomeClasse(), "MorvexA6.clsMotorAdm");
    // Line 1 has its own DEFAULT, spelled in capitals.
    Variante linha1(int32_t{1}), nome1(QStringLiteral("default"));
    Chama(fabrica, "CriaMotorAdm", Variante::Referencia(linha1), RefObjecto(), Variante::Referencia(nome1));
    EXPECT_EQ(nome1.Texto(), "DEFAULT");
}

TEST_F(Componentes, UnknownInstanceOrOneWithPathOrQuoteCharactersIsOnlyAName)
{
    const QStringList antes = Ficheiros(sInstalacao->Pasta());
    // The percent sign and underscore would act as wildcards if the lookup compared by pattern,
    // and the leading space would match if names were trimmed. Each must fail as an unknown
    // instance, and the message must repeat the name as given.
    for (const char* nome : {"Nenhuma", "../Default", "Default/..", "/etc/passwd", "Default'; DROP TABLE instances; --",
                             "Def\"ault", "Default%", "Default_", "..", " Default"}) {
        const Falha f = FalhaDe([&] { Motor(V("A6"), 0, nome); });
        EXPECT_EQ(f.numero, ErroPlataforma::InstanciaDesconhecida) << nome << ": " << f.descricao.toStdString();
        EXPECT_TRUE(f.descricao.contains(QString::fromUtf8(nome))) << f.descricao.toStdString();
    }
    EXPECT_EQ(Ficheiros(sInstalacao->Pasta()), antes);
    // The real instance still opens after all the refused names, so none of their text was run
    // against the catalog.
    EXPECT_NO_THROW(Motor(V("A6"), 0, "DEFAULT"));
}

TEST_F(Componentes, EngineKnowsUsersLoginCodesAndAdministrators)
{
    Variante motor = Motor(V("A6"), 0, "DEFAULT");
    EXPECT_EQ(Chama(Chama(motor, "ListaUtilizadores"), "Count").Inteiro32(), 3);
    EXPECT_EQ(Chama(Chama(Motor(V("A6"), 1, "DEFAULT"), "ListaUtilizadores"), "Count").Inteiro32(), 0);

    Variante utilizadores = Chama(motor, "Utilizadores");
    // The codes as these rows show them: 0 for success, 1 for an unknown user, 2 for a wrong
    // password, 3 for a user whose second flag is false. User names match without regard to case,
    // as ADMIN shows, but passwords do not, as PW-ADMIN shows.
    struct Caso {
        const char* utilizador;
        const char* password;
        int32_t codigo;
    } casos[] = {
        {"admin", "pw-admin", 0}, {"ADMIN", "pw-admin", 0}, {"ninguem", "pw-admin", 1},
        {"admin", "PW-ADMIN", 2}, {"joao", "pw-joao", 3},
    };
    for (const Caso& c : casos) {
        Variante u(QString::fromUtf8(c.utilizador)), p(QString::fromUtf8(c.password));
        const Variante codigo = Chama(utilizadores, "Login", Variante::Referencia(u), Variante::Referencia(p));
        EXPECT_EQ(codigo.Tipo(), TipoVariante::Inteiro32);
        EXPECT_EQ(codigo.Inteiro32(), c.codigo) << c.utilizador;
        // Login leaves the caller's spelling alone, so ADMIN stays ADMIN, unlike the factory,
        // which rewrites the instance name.
        EXPECT_EQ(u.Texto(), c.utilizador);
    }
    Variante u(QStringLiteral("admin")), p(QStringLiteral("pw-admin"));
    // A refused login is a returned code, but a badly formed call raises a failure. Here the user
    // is passed by value, and after that the password is left out.
    EXPECT_EQ(FalhaDe([&] { Chama(utilizadores, "Login", u, Variante::Referencia(p)); }).numero, CodigoErro::TiposIncompativeis);
    EXPECT_EQ(FalhaDe([&] { Chama(utilizadores, "Login", Variante::Referencia(u)); }).numero, CodigoErro::NumeroArgumentos);

    // The first element names std::pair so that the list's type can be deduced; the others can
    // then be plain braces. joao answers true although he cannot log in, so Administrador does not
    // depend on the second flag.
    for (auto [nome, administrador] : {std::pair{"admin", true}, {"Maria", false}, {"joao", true}}) {
        Variante n(QString::fromUtf8(nome));
        const Variante a = Chama(Chama(utilizadores, "Edita", Variante::Referencia(n)), "Administrador");
        EXPECT_EQ(a.Tipo(), TipoVariante::Booleano);
        EXPECT_EQ(a.Booleano(), administrador) << nome;
    }
    Variante ninguem(QStringLiteral("ninguem"));
    // Edita raises a failure for an unknown user, where Login would return 1.
    const Falha f = FalhaDe([&] { Chama(utilizadores, "Edita", Variante::Referencia(ninguem)); });
    EXPECT_EQ(f.numero, ErroPlataforma::UtilizadorDesconhecido);
    EXPECT_TRUE(f.descricao.contains("ninguem"));
    EXPECT_EQ(FalhaDe([&] { Chama(utilizadores, "Edita", ninguem); }).numero, CodigoErro::TiposIncompativeis);
}

TEST_F(Componentes, CompanyListComesInCodeOrderWithCodeAndName)
{
    const Variante lista = Chama(Motor(V("A6"), 0, "DEFAULT"), "ListaEmpresas", int16_t{0});
    QStringList linhas;
    ParaCada(lista, [&](const Variante& e) {
        linhas << Chama(e, "Codigo").Texto() + "|" + Chama(e, "IDNome").Texto();
        // A company element from this list has no Ano member at all; the year exists only on the
        // elements of ListaExercicios.
        EXPECT_EQ(FalhaDe([&] { Chama(e, "Ano"); }).numero, CodigoErro::MembroDesconhecido);
    });
    EXPECT_EQ(linhas, QStringList({"001|Alfa, SA", "002|Beta & Filhos", "003|Gama, Lda"}));
    // Item counts from 1: item 1 is company 001, and item 3 below is the last of the three.
    EXPECT_EQ(Chama(Chama(lista, "Item", int32_t{1}), "Codigo").Texto(), "001");
    // An element outlives its list.
    Variante ultimo = Chama(Chama(Motor(V("A6"), 0, "DEFAULT"), "ListaEmpresas"), "Item", int32_t{3});
    EXPECT_EQ(Chama(ultimo, "IDNome").Texto(), "Gama, Lda");
}

TEST_F(Componentes, OnlyReleaseA6TakesTheListingOption)
{
    // The option may be left out, but when given it must be a 16-bit 0. A 32-bit 0 fails on type,
    // a 16-bit 1 has the right type but fails on value, and two arguments fail on count. The three
    // errors differ, so a caller can tell which rule was broken.
    struct Caso {
        const char* versao;
        std::vector<Variante> args;
        int32_t numero;
    } casos[] = {
        {"A6", {}, 0},
        {"A6", {Variante(int16_t{0})}, 0},
        {"A6", {Variante(int32_t{0})}, CodigoErro::TiposIncompativeis},
        {"A6", {Variante(int16_t{1})}, CodigoErro::ChamadaInvalida},
        {"A6", {Variante(int16_t{0}), Variante(int16_t{0})}, CodigoErro::NumeroArgumentos},
        {"A5", {}, 0},
        {"A5", {Variante(int16_t{0})}, CodigoErro::NumeroArgumentos},
        {"A0", {Variante(int16_t{0})}, CodigoErro::NumeroArgumentos},
        {"C", {}, 0},
    };
    for (Caso& c : casos) {
        const Variante motor = Motor(V(c.versao), V(c.versao).LinhaFixa(), "DEFAULT");
        const Falha f = FalhaDe([&] { ChamaMembro(motor, "ListaEmpresas", c.args); });
        EXPECT_EQ(f.numero, c.numero) << c.versao << " with " << c.args.size() << ": " << f.descricao.toStdString();
    }
}

TEST_F(Componentes, ThirdLineListsEachCompanyInEachFiscalYear)
{
    const Variante motor = Motor(V("C"), 1, "default");
    QStringList linhas;
    // There is one element for each pair of company and year, sorted by code and then by year.
    // Company 001 appears twice, for 2024 and 2025, and 002 once, which makes three lines from two
    // companies.
    ParaCada(Chama(motor, "ListaExercicios"), [&](const Variante& e) {
        const Variante ano = Chama(e, "Ano");
        EXPECT_EQ(ano.Tipo(), TipoVariante::Inteiro16);
        linhas << QStringLiteral("%1 %2 %3").arg(Chama(e, "Codigo").Texto()).arg(ano.Inteiro16()).arg(Chama(e, "IDNome").Texto());
    });
    EXPECT_EQ(linhas, QStringList({"001 2024 Um", "001 2025 Um", "002 2025 Dois"}));
    EXPECT_EQ(FalhaDe([&] { Chama(motor, "ListaExercicios", int16_t{0}); }).numero, CodigoErro::NumeroArgumentos);
    // A6 has no such member, so the error is an unknown member and not a wrong number of
    // arguments.
    EXPECT_EQ(FalhaDe([&] { Chama(Motor(V("A6"), 0, "DEFAULT"), "ListaExercicios"); }).numero, CodigoErro::MembroDesconhecido);
}

TEST_F(Componentes, DataServiceChecksItsReleasesArguments)
{
    Variante long0(int32_t{0}), int0(int16_t{0}), int1(int16_t{1});
    auto R = [](Variante& v) { return Variante::Referencia(v); };
    // Works like the table in the factory test, except that the builder receives the key, because
    // the releases accept different ones.
    struct Caso {
        const char* versao;
        const char* como;
        std::function<std::vector<Variante>(const QString& chave)> args;
        int32_t numero;
    };
    std::vector<Caso> casos;
    for (const char* v : {"A1", "A2", "A3", "A5", "A6"}) {
        casos.push_back({v, "ByRef Long, String", [&](const QString& k) { return std::vector{R(long0), Variante(k)}; }, 0});
        casos.push_back({v, "Long by value", [&](const QString& k) { return std::vector{long0, Variante(k)}; }, CodigoErro::TiposIncompativeis});
        casos.push_back({v, "ByRef Integer", [&](const QString& k) { return std::vector{R(int0), Variante(k)}; }, CodigoErro::TiposIncompativeis});
        casos.push_back({v, "no key", [&](const QString&) { return std::vector{R(long0)}; }, CodigoErro::NumeroArgumentos});
    }
    casos.push_back({"A0", "Long, String", [&](const QString& k) { return std::vector{long0, Variante(k)}; }, 0});
    casos.push_back({"A0", "ByRef Long", [&](const QString& k) { return std::vector{R(long0), Variante(k)}; }, CodigoErro::TiposIncompativeis});
    casos.push_back({"A0", "Integer", [&](const QString& k) { return std::vector{int0, Variante(k)}; }, CodigoErro::TiposIncompativeis});
    casos.push_back({"B1", "Integer 0, String", [&](const QString& k) { return std::vector{int0, Variante(k)}; }, 0});
    casos.push_back({"B1", "Long 0", [&](const QString& k) { return std::vector{long0, Variante(k)}; }, CodigoErro::TiposIncompativeis});
    // An Integer 1 has the right type for B1 but names a line it does not have, so the error comes
    // from the line check and not from argument matching. For C it is the reverse: 1 is accepted
    // and 0 refused.
    casos.push_back({"B1", "Integer 1", [&](const QString& k) { return std::vector{int1, Variante(k)}; }, ErroPlataforma::LinhaInvalida});
    casos.push_back({"C", "Integer 1, String", [&](const QString& k) { return std::vector{int1, Variante(k)}; }, 0});
    casos.push_back({"C", "ByRef Integer 1", [&](const QString& k) { return std::vector{R(int1), Variante(k)}; }, CodigoErro::TiposIncompativeis});
    casos.push_back({"C", "Integer 0", [&](const QString& k) { return std::vector{int0, Variante(k)}; }, ErroPlataforma::LinhaInvalida});
    for (Caso& c : casos) {
        const Versao& v = V(c.versao);
        Variante servico(CriaObjecto(v.classeServico));
        // Uses the first key the release itself lists, so that a refused case can fail only on its
        // line, types or count and not on the key.
        Variante chave = Chave(v.chaves.front().toLatin1().constData());
        std::vector<Variante> args = c.args(chave.Texto());
        const Falha f = FalhaDe([&] { ChamaMembro(servico, "AbrePlataforma", args); });
        EXPECT_EQ(f.numero, c.numero) << c.versao << " " << c.como << ": " << f.descricao.toStdString();
        // The key goes by value: a reference to it is refused.
        if (c.numero == 0 && args.size() == 2) {
            args[1] = Variante::Referencia(chave);
            EXPECT_EQ(FalhaDe([&] { ChamaMembro(servico, "AbrePlataforma", args); }).numero, CodigoErro::TiposIncompativeis);
        }
    }
}

TEST_F(Componentes, EachDataServiceAcceptsOnlyItsReleasesKeys)
{
    // The three flags stand for the keys Short, Long1 and Long2, in the order of the inner loop.
    // A6 is the one release with two accepted keys; A5 takes Long1 alone and the others take Short
    // alone.
    struct Caso {
        const char* versao;
        bool curta, longa1, longa2;
    } casos[] = {
        {"A0", true, false, false}, {"A1", true, false, false}, {"A2", true, false, false},
        {"A3", true, false, false}, {"A5", false, true, false}, {"A6", false, true, true},
        {"B1", true, false, false}, {"C", true, false, false},
    };
    for (const Caso& c : casos) {
        const Versao& v = V(c.versao);
        for (auto [nome, aceite] : {std::pair{"Short", c.curta}, {"Long1", c.longa1}, {"Long2", c.longa2}}) {
            // Each attempt makes a new service, so an accepted key cannot influence the attempt
            // that follows.
            const Falha f = FalhaDe([&] { Servico(v, v.LinhaFixa(), Chave(nome)); });
            EXPECT_EQ(f.numero, aceite ? 0 : ErroPlataforma::ChaveInvalida) << c.versao << " " << nome;
            if (!aceite) {
                EXPECT_FALSE(f.descricao.contains(Chave(nome))) << "the key is not repeated in the message";
            }
        }
        EXPECT_EQ(FalhaDe([&] { Servico(v, v.LinhaFixa(), ""); }).numero, ErroPlataforma::ChaveInvalida);
    }
}

TEST_F(Componentes, DataServiceWorksOnlyWhileOpen)
{
    Variante servico(CriaObjecto("DovraneA6.Dovrane"));
    EXPECT_EQ(FalhaDe([&] { Chama(servico, "BaseDados"); }).numero, ErroPlataforma::PlataformaFechada);
    // Closing a service that was not opened is an error too, not a silent success; the last line
    // of this test shows the same for closing twice.
    EXPECT_EQ(FalhaDe([&] { Chama(servico, "FechaPlataforma"); }).numero, ErroPlataforma::PlataformaFechada);

    Variante linha(int32_t{0});
    EXPECT_EQ(FalhaDe([&] { Chama(servico, "AbrePlataforma", Variante::Referencia(linha), Chave("Short")); }).numero,
              ErroPlataforma::ChaveInvalida);
    // A refused key leaves the service closed, not half open. The same object can then be opened
    // with a valid key, as the next step does.
    EXPECT_EQ(FalhaDe([&] { Chama(servico, "BaseDados"); }).numero, ErroPlataforma::PlataformaFechada);

    Chama(servico, "AbrePlataforma", Variante::Referencia(linha), Chave("Long1"));
    const Variante base = Chama(servico, "BaseDados");
    Variante codigo(QStringLiteral("002"));
    EXPECT_EQ(Chama(base, "DaNomeBDdaEmpresa", Variante::Referencia(codigo)).Texto(), "E002");
    Chama(servico, "FechaPlataforma");
    // A BaseDados object taken while open stops with the service.
    const Falha f = FalhaDe([&] { Chama(base, "DaNomeBDdaEmpresa", Variante::Referencia(codigo)); });
    EXPECT_EQ(f.numero, ErroPlataforma::PlataformaFechada);
    EXPECT_TRUE(f.descricao.contains("AbrePlataforma"));
    // The instance and the database both exist, so the closed service is the only thing that can
    // refuse this call.
    EXPECT_EQ(FalhaDe([&] { Chama(base, "AbreBaseDadosADO", "DEFAULT", "E002"); }).numero, ErroPlataforma::PlataformaFechada);
    EXPECT_EQ(FalhaDe([&] { Chama(servico, "FechaPlataforma"); }).numero, ErroPlataforma::PlataformaFechada);
}

TEST_F(Componentes, CompanyCodeNamesOneDatabaseInTheOpenedLine)
{
    const Variante base = Chama(ServicoA6(), "BaseDados");
    auto nome = [&](const char* c) {
        Variante codigo(QString::fromUtf8(c));
        return Chama(base, "DaNomeBDdaEmpresa", Variante::Referencia(codigo)).Texto();
    };
    EXPECT_EQ(nome("002"), "E002");
    EXPECT_EQ(nome("003"), "E003") << "the same database in two instances is no ambiguity";
    // The codes 00 and 0010 are a prefix and an extension of real codes, so only a whole match
    // counts. Their expected text includes the quotes, since a bare 00 could turn up elsewhere in
    // a message. The last literal is split in two because a hex escape would otherwise take in the
    // digits 01 after it.
    struct Caso {
        const char* codigo;
        int32_t numero;
        const char* diz;
    } casos[] = {
        {"999", ErroPlataforma::EmpresaDesconhecida, "999"},
        {"' OR 1=1 --", ErroPlataforma::EmpresaDesconhecida, "' OR 1=1 --"},
        {"00", ErroPlataforma::EmpresaDesconhecida, "\"00\""},
        {"0010", ErroPlataforma::EmpresaDesconhecida, "\"0010\""},
        {"\xc3\xa9" "01", ErroPlataforma::EmpresaDesconhecida, "\xc3\xa9" "01"},
    };
    for (const Caso& c : casos) {
        const Falha f = FalhaDe([&] { nome(c.codigo); });
        EXPECT_EQ(f.numero, c.numero) << c.codigo;
        EXPECT_TRUE(f.descricao.contains(c.diz)) << f.descricao.toStdString();
    }
    Variante codigo(QStringLiteral("002"));
    EXPECT_EQ(FalhaDe([&] { Chama(base, "DaNomeBDdaEmpresa", codigo); }).numero, CodigoErro::TiposIncompativeis);
    // Line 1 of the same release sees only its own companies.
    const Variante base1 = Chama(Servico(V("A6"), 1, Chave("Long2")), "BaseDados");
    Variante um(QStringLiteral("001"));
    EXPECT_EQ(Chama(base1, "DaNomeBDdaEmpresa", Variante::Referencia(um)).Texto(), "L1_001");
}

// A code naming two databases in one line (a catalog edited by hand: no
// writer makes one) is refused at the first company a run asks for,
// whichever it is, so that a run stops before any company's text runs.
TEST(ComponentesCatalogo, ALineWhereACodeNamesTwoDatabasesNamesNoCompanysDatabase)
{
    RegistaComponentesVersoes();
    InstalacaoTeste i;
    const Instancia sede = i.Instancia("A6", 0, "DEFAULT");
    i.Empresa(sede, {"001", "Alfa", "E001"});
    i.Empresa(sede, {"002", "Beta", "E002"});
    const Instancia outra = i.Instancia("A6", 0, "Outra");
    i.Empresa(outra, {"001", "Alfa", "E001"});
    i.Catalogo().Bd().Executa(
        QByteArray("UPDATE companies SET database = 'OUTRA_001' WHERE instance_id = " + QByteArray::number(outra.id))
            .constData());
    i.Fecha();
    // Company 002 is consistent and 999 does not exist, yet both give the ambiguity error. The
    // whole line is therefore checked before the requested code is looked up; otherwise 999 would
    // be reported as unknown.
    for (const char* codigo : {"002", "001", "999"}) {
        const Falha f = FalhaDe([&] { AbreServicoA6(codigo); });
        EXPECT_EQ(f.numero, ErroPlataforma::EmpresaAmbigua) << codigo;
        EXPECT_TRUE(f.descricao.contains("Company code \"001\" names different databases in the instances of release "
                                         "A6, product line 0: E001, OUTRA_001"))
            << f.descricao.toStdString();
    }
}

TEST_F(Componentes, StatementRunsInTwoCompanyDatabases)
{
    const Variante base = Chama(ServicoA6(), "BaseDados");
    // Three statements go in one Execute call. The sum of 3 below is 1 + 2, so both inserts ran,
    // and each ran once.
    const char* texto = "CREATE TABLE corrida (n INTEGER); INSERT INTO corrida VALUES (1); INSERT INTO corrida VALUES (2);";
    for (const char* bd : {"E001", "E002"}) {
        const Variante ligacao = Chama(base, "AbreBaseDadosADO", "default", QString::fromLatin1(bd));
        EXPECT_EQ(ObjectoDe(ligacao)->NomeClasse(), "ADODB.Connection");
        Chama(ligacao, "Execute", texto, Variante(), int32_t{-1});
        EXPECT_EQ(Chama(Chama(ligacao, "Errors"), "Count").Inteiro32(), 0);
        Chama(ligacao, "Close");
        EXPECT_EQ(ConsultaSqlite(sDefault.FicheiroBaseDados(bd), "SELECT sum(n) FROM corrida"), "3") << bd;
    }
    // E003 belongs to the same instance but was not opened, so it must not have the table.
    EXPECT_EQ(ConsultaSqlite(sDefault.FicheiroBaseDados("E003"),
                             "SELECT count(*) FROM sqlite_schema WHERE name = 'corrida'"),
              "0");
}

// The folder's name reaches SQLite as it is spelt, and a missing database is
// named in it as it is spelt.
TEST_F(Componentes, AFolderNamedBeyondAsciiHoldsItsCompaniesDatabases)
{
    // Stops the test if the folder on disk lost these characters, since the rest would then prove
    // nothing about them.
    ASSERT_TRUE(sAcentos.pasta.contains(QStringLiteral("São João 東京")));
    const Variante base = Chama(ServicoA6(), "BaseDados");
    // Just the S and J change case here; the accented letters are lower case in both spellings, so
    // this does not show how accented capitals are matched.
    const Variante ligacao = Chama(base, "AbreBaseDadosADO", QStringLiteral("sede são joão 東京"), "E009");
    Chama(ligacao, "Execute", "CREATE TABLE aqui (a INTEGER)", Variante(), int32_t{-1});
    Chama(ligacao, "Close");
    EXPECT_EQ(ConsultaSqlite(sAcentos.FicheiroBaseDados("E009"), "SELECT count(*) FROM sqlite_schema WHERE name = 'aqui'"),
              "1");
    // E010 has no file in this folder, so the call fails, and the message must hold the full path
    // with the folder's name intact.
    const Falha falta = FalhaDe([&] { Chama(base, "AbreBaseDadosADO", sAcentos.nome, "E010"); });
    EXPECT_EQ(falta.numero, ErroPlataforma::BaseDadosInexistente);
    EXPECT_TRUE(falta.descricao.contains(QDir(sAcentos.pasta).filePath("E010.db"))) << falta.descricao.toStdString();
}

TEST_F(Componentes, ThirdLineOpensAFiscalYearsDatabase)
{
    const QString ficheiro = sTerceira.FicheiroBaseDados("QVX0012025");
    {
        // A missing database is refused, so the file must exist first. SQLite takes a file of zero
        // length as an empty database. The inner block closes the file before the connection opens
        // it.
        QFile f(ficheiro);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const Variante base = Chama(Servico(V("C"), 1, Chave("Short")), "BaseDados");
    const Variante ligacao = Chama(base, "AbreBaseDadosADO", "DEFAULT", "QVX0012025");
    Chama(ligacao, "Execute", "CREATE TABLE ano (a INTEGER)", Variante(), int32_t{-1});
    EXPECT_EQ(ConsultaSqlite(ficheiro, "SELECT count(*) FROM sqlite_schema WHERE name = 'ano'"), "1");
    // Third-line companies keep no database of their own, only one per year.
    Variante codigo(QStringLiteral("001"));
    EXPECT_EQ(FalhaDe([&] { Chama(base, "DaNomeBDdaEmpresa", Variante::Referencia(codigo)); }).numero,
              ErroPlataforma::EmpresaDesconhecida);
    // The file was made by this test, so it is removed from the installation that the suite
    // shares.
    QFile::remove(ficheiro);
}

TEST_F(Componentes, OnlyAPlainNameOfAnExistingDatabaseIsOpened)
{
    const Variante base = Chama(ServicoA6(), "BaseDados");
    const QStringList antes = Ficheiros(sInstalacao->Pasta());
    // The first row is a well-formed name with no file; the rows after it fail on the name itself.
    // The extension is not part of a name, so E001.db is refused while E001 is accepted. Letters
    // beyond ASCII are refused here, although instance names may have them. In the last two rows
    // the database name is fine and the instance is unknown.
    struct Caso {
        const char* instancia;
        const char* baseDados;
        int32_t numero;
    } casos[] = {
        {"DEFAULT", "NAOEXISTE", ErroPlataforma::BaseDadosInexistente},
        {"DEFAULT", "../Outra/E001", ErroPlataforma::NomeBaseDadosInvalido},
        {"DEFAULT", "E001.db", ErroPlataforma::NomeBaseDadosInvalido},
        {"DEFAULT", "E001;", ErroPlataforma::NomeBaseDadosInvalido},
        {"DEFAULT", "E 001", ErroPlataforma::NomeBaseDadosInvalido},
        {"DEFAULT", "", ErroPlataforma::NomeBaseDadosInvalido},
        {"DEFAULT", "/tmp/x", ErroPlataforma::NomeBaseDadosInvalido},
        {"DEFAULT", "\xc3\x89" "001", ErroPlataforma::NomeBaseDadosInvalido},
        {"Nenhuma", "E001", ErroPlataforma::InstanciaDesconhecida},
        {"../Default", "E001", ErroPlataforma::InstanciaDesconhecida},
    };
    for (const Caso& c : casos) {
        const Falha f = FalhaDe([&] { Chama(base, "AbreBaseDadosADO", QString::fromUtf8(c.instancia), QString::fromUtf8(c.baseDados)); });
        EXPECT_EQ(f.numero, c.numero) << c.instancia << " " << c.baseDados << ": " << f.descricao.toStdString();
        EXPECT_FALSE(f.descricao.isEmpty());
    }
    // SQLite by default creates a file that is missing when it opens it, so an unchanged list
    // shows that the check came before the opening.
    EXPECT_EQ(Ficheiros(sInstalacao->Pasta()), antes) << "no database file was created";
}

// --- creation: installations that are missing, incomplete or damaged

TEST(CriacaoComponentes, NoInstallationIs429NamingThePath)
{
    RegistaComponentesVersoes();
    // CriaObjecto receives no path, yet its message must name this folder, so the object has to
    // stay alive through the calls below.
    InstalacaoTeste semNada({.catalogo = false});
    for (const char* classe : {"MorvexA6.clsCriaMotorAdm", "DovraneC1.Dovrane"}) {
        // The failure comes when the object is created, before any method is called on it, and it
        // is the same for factories and services.
        const Falha f = FalhaDe([&] { CriaObjecto(classe); });
        EXPECT_EQ(f.numero, CodigoErro::ComponenteNaoCria);
        EXPECT_TRUE(f.descricao.contains(semNada.Pasta())) << f.descricao.toStdString();
    }
    // A failed creation must not leave a new, empty catalog behind, which a later attempt could
    // take for a real one.
    EXPECT_TRUE(Ficheiros(semNada.Pasta()).isEmpty());
}

TEST(CriacaoComponentes, ReleaseNotInstalledIs429)
{
    RegistaComponentesVersoes();
    InstalacaoTeste instalacao({.naoInstaladas = {"B1"}});
    instalacao.Fecha();
    for (const char* classe : {"MorvexB1.clsCriaMotorAdm", "DovraneB1.Dovrane"}) {
        const Falha f = FalhaDe([&] { CriaObjecto(classe); });
        EXPECT_EQ(f.numero, CodigoErro::ComponenteNaoCria) << classe;
        EXPECT_TRUE(f.descricao.contains("B1")) << f.descricao.toStdString();
    }
    // One release that is not installed does not stop the others in the same catalog from being
    // created.
    EXPECT_NO_THROW(CriaObjecto("MorvexA0.clsCriaMotorAdm"));
}

TEST(CriacaoComponentes, DamagedCatalogIsItsOwnErrorNot429)
{
    RegistaComponentesVersoes();
    InstalacaoTeste instalacao;
    instalacao.Fecha();
    {
        // A SQLite file starts with a fixed header, so a page filled with one letter cannot be
        // read as a database. The block closes the file, and so writes it out, before the
        // component reads it.
        QFile f(instalacao.FicheiroCatalogo());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'x'));
    }
    const Falha f = FalhaDe([&] { CriaObjecto("MorvexA6.clsCriaMotorAdm"); });
    // The file exists but cannot be read, so a caller can tell a damaged catalog from a missing
    // installation, and the message says which file it is.
    EXPECT_EQ(f.numero, ErroPlataforma::CatalogoInvalido);
    EXPECT_TRUE(f.descricao.contains(instalacao.FicheiroCatalogo())) << f.descricao.toStdString();
}

// --- a catalog edited by hand

// A relative SQLite folder would be taken from the folder the program runs
// in: both page 2's engine and the run's connection refuse it, and the file
// the folder would have named there stays as it was.
TEST(CatalogoEditadoAMao, ARelativeFolderIsRefusedAndNothingUnderTheWorkingFolderChanges)
{
    RegistaComponentesVersoes();
    InstalacaoTeste instalacao;
    const Instancia a6 = instalacao.Instancia("A6", 0, "DEFAULT");
    instalacao.Empresa(a6, {"001", "Alfa", "E001"});
    instalacao.Fecha();
    ExecutaSqlite(instalacao.FicheiroCatalogo(), "UPDATE instances SET folder = 'db'", false);
    QTemporaryDir trabalho;
    ASSERT_TRUE(QDir(trabalho.path()).mkdir("db"));
    // This is where the relative folder db would lead from the working folder, and E001 is the
    // company's database name. If the folder were accepted, the DROP below would reach this table.
    const QString alheio = trabalho.path() + "/db/E001.db";
    ExecutaSqlite(alheio, "CREATE TABLE alheia (x)");

    // The working folder belongs to the whole process. It is put back before any expectation is
    // checked, and no ASSERT stands between the change and the return, so a failed check cannot
    // leave later tests in a folder that is deleted.
    const QString anterior = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(trabalho.path()));
    Variante linha(int32_t{0}), nome(QStringLiteral("DEFAULT"));
    const Falha motor = FalhaDe([&] {
        Chama(Variante(CriaObjecto("MorvexA6.clsCriaMotorAdm")), "CriaMotorAdm", Variante::Referencia(linha), RefObjecto(),
              Variante::Referencia(nome));
    });
    // The whole sequence runs in one block because the refusal may come at any step. Execute is
    // reached only if no step refused, and the count of 1 at the end shows that the table was not
    // dropped.
    const Falha ligacao = FalhaDe([&] {
        Variante servico(CriaObjecto("DovraneA6.Dovrane"));
        Chama(servico, "AbrePlataforma", Variante::Referencia(linha), Chave("Long2"));
        const Variante aberta = Chama(Chama(servico, "BaseDados"), "AbreBaseDadosADO", "DEFAULT", "E001");
        Chama(aberta, "Execute", "DROP TABLE alheia", Variante(), int32_t{-1});
    });
    QDir::setCurrent(anterior);

    for (const Falha& f : {motor, ligacao}) {
        EXPECT_EQ(f.numero, ErroPlataforma::CatalogoInvalido) << f.descricao.toStdString();
        EXPECT_TRUE(f.descricao.contains("absolute path")) << f.descricao.toStdString();
        EXPECT_TRUE(f.descricao.contains("\"db\"")) << f.descricao.toStdString();
    }
    EXPECT_EQ(ConsultaSqlite(alheio, "SELECT count(*) FROM sqlite_schema WHERE name = 'alheia'"), "1");
}
