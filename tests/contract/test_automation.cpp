// The late-binding core: values, references, calls by name, collections,
// creation by class identifier, and the errors each raises.
#include "contract/Erro.h"
#include "contract/Objecto.h"
#include "contract/Registo.h"

#include <gtest/gtest.h>

using namespace orv;

namespace {

// Turns the outcome of an action into a number that a table of cases can compare: the number of
// the Erro it raised, or 0 when it returned. An exception of another type is not caught here and
// leaves the helper.
int32_t NumeroDoErro(const std::function<void()>& accao)
{
    try {
        accao();
    } catch (const Erro& e) {
        return e.Numero();
    }
    return 0;
}

// A small object: a property, a method with a by-reference argument, and a
// method that checks its argument's width.
class Contador : public ObjectoComMembros {
public:
    // The handlers that need the object's state capture this, so they act on this very object and
    // must not be called after it is gone.
    Contador()
    {
        Membro("Valor", [this](Argumentos& a) {
            a.ExigeConta(0);
            return Variante(mValor);
        });
        // The value to write comes apart from the arguments, so a plain property write still
        // counts zero of them. ComoInteiro32 converts, so a text such as " 42 " would be accepted
        // here, where a strict reader would refuse it.
        Escrita("Valor", [this](Argumentos& a, const Variante& v) {
            a.ExigeConta(0);
            mValor = v.ComoInteiro32();
        });
        // The upper-cased text is assigned through the reference and so lands in the caller's
        // variable; the call itself gives back an empty value. Passing the variable without
        // Variante::Referencia is refused before anything is changed.
        Membro("Canoniza", [](Argumentos& a) {
            a.ExigeConta(1);
            Variante& nome = a.ExigeReferencia(0, TipoVariante::Texto);
            nome.Atribui(nome.Texto().toUpper());
            return Variante();
        });
        // Both checks come before the addition, so a refused call leaves the total as it was.
        // ExigeValor turns away a reference as well as another width.
        Membro("Soma16", [this](Argumentos& a) {
            a.ExigeConta(1);
            a.ExigeValor(0, TipoVariante::Inteiro16);
            mValor += a[0].Inteiro16();
            return Variante(mValor);
        });
    }
    QString NomeClasse() const override { return QStringLiteral("Teste.Contador"); }

private:
    int32_t mValor = 0;
};

}  // namespace

TEST(Variante, HoldsEachKindWithItsType)
{
    // The two sevens differ only in their C++ type, which alone decides the kind held. An object
    // reference that points to nothing still counts as an object, not as empty or Nulo.
    struct Caso {
        Variante valor;
        TipoVariante tipo;
    } casos[] = {
        {Variante(), TipoVariante::Vazio},
        {Variante(Variante::Nulo{}), TipoVariante::Nulo},
        {Variante(true), TipoVariante::Booleano},
        {Variante(int16_t(7)), TipoVariante::Inteiro16},
        {Variante(int32_t(7)), TipoVariante::Inteiro32},
        {Variante(1.5), TipoVariante::Duplo},
        {Variante("texto"), TipoVariante::Texto},
        {Variante(QDateTime(QDate(2026, 12, 18), QTime(9, 0))), TipoVariante::Data},
        {Variante(RefObjecto()), TipoVariante::Objecto},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(c.valor.Tipo(), c.tipo) << NomeTipo(c.tipo).toStdString();
        EXPECT_FALSE(c.valor.PorReferencia());
    }
}

TEST(Variante, StrictReadersRefuseAnotherWidth)
{
    // The number 1 would fit either width, yet both directions are refused: a strict reader
    // compares the type held, not whether the value could be converted.
    EXPECT_EQ(NumeroDoErro([] { (void)Variante(int32_t(1)).Inteiro16(); }), CodigoErro::TiposIncompativeis);
    EXPECT_EQ(NumeroDoErro([] { (void)Variante(int16_t(1)).Inteiro32(); }), CodigoErro::TiposIncompativeis);
    EXPECT_EQ(Variante(int16_t(-3)).Inteiro16(), -3);
}

TEST(Variante, ConversionsFollowLateBinding)
{
    EXPECT_EQ(Variante(int16_t(12)).ComoTexto(), "12");
    EXPECT_EQ(Variante(int32_t(-4)).ComoTexto(), "-4");
    EXPECT_EQ(Variante().ComoTexto(), "");
    EXPECT_EQ(Variante(" 42 ").ComoInteiro32(), 42);
    EXPECT_EQ(Variante(2.5).ComoInteiro32(), 2);  // to even
    // Nulo is not the empty value: the empty one became "" above, while Nulo has no text and
    // raises an error of its own.
    EXPECT_EQ(NumeroDoErro([] { (void)Variante(Variante::Nulo{}).ComoTexto(); }), CodigoErro::UsoInvalidoNulo);
    EXPECT_EQ(NumeroDoErro([] { (void)Variante("abc").ComoInteiro32(); }), CodigoErro::TiposIncompativeis);
    // 1e12 is a number but lies beyond 2147483647, the largest 32-bit integer, so the error is an
    // overflow; "abc" is no number at all and gives a type mismatch.
    EXPECT_EQ(NumeroDoErro([] { (void)Variante(1e12).ComoInteiro32(); }), CodigoErro::Transbordo);
}

TEST(Variante, ReferenceLetsTheCalleeChangeTheCallersVariable)
{
    Variante nome("default");
    // The reference reaches into nome itself, so nome has to live as long as ref is used. Tipo
    // answers for the variable behind it.
    Variante ref = Variante::Referencia(nome);
    EXPECT_TRUE(ref.PorReferencia());
    EXPECT_EQ(ref.Tipo(), TipoVariante::Texto);
    ref.Atribui(Variante("DEFAULT"));
    EXPECT_EQ(nome.Texto(), "DEFAULT");
    // A reference to a reference still reaches the variable.
    Variante refRef = Variante::Referencia(ref);
    // Assigning replaces the kind too: nome held a text and now holds a 32-bit integer, which the
    // strict reader below confirms.
    refRef.Atribui(Variante(int32_t(3)));
    EXPECT_EQ(nome.Inteiro32(), 3);
    // A copy of the value is no longer a reference.
    EXPECT_FALSE(ref.Valor().PorReferencia());
}

TEST(Objecto, CallsByNameWithoutRegardToCase)
{
    Variante obj(std::make_shared<Contador>());
    DefineMembro(obj, "valor", int32_t(40));
    // The cast matters: a plain 2 is an int, which Soma16 refuses. Valor was set to 40, so 40 + 2
    // gives 42, and reading VALOR afterwards shows that the sum stayed in the object.
    EXPECT_EQ(Chama(obj, "Soma16", int16_t(2)).Inteiro32(), 42);
    EXPECT_EQ(Chama(obj, "VALOR").Inteiro32(), 42);

    Variante nome("default");
    Chama(obj, "Canoniza", Variante::Referencia(nome));
    EXPECT_EQ(nome.Texto(), "DEFAULT");
}

// Names are compared in place: only letter case may differ, never a
// neighbouring character one bit away, a length, or a letter beyond ASCII.
TEST(Objecto, NamesMatchWithLetterCaseAsideAndNothingElse)
{
    // '@' (0x40) and '`' (0x60) differ by the bit 0x20, just as 'A' (0x41) and 'a' (0x61) do, and
    // so do '[' and '{'. A comparison that merely ignored that bit would take these pairs for
    // equal. An accent is not letter case either: "Acao" is another name than "Ação".
    struct Caso {
        const char16_t* a;
        const char16_t* b;
        bool mesmo;
    } casos[] = {
        {u"Valor", u"valor", true},       {u"Valor", u"VALOR", true},   {u"Count", u"cOUNT", true},
        {u"Valor", u"Valo", false},       {u"Valor", u"ValorX", false}, {u"Valor", u"Vapor", false},
        {u"A@", u"a`", false},            {u"A[", u"a{", false},        {u"Z", u"z", true},
        {u"_Item", u"_item", true},       {u"Ação", u"AÇÃO", true},     {u"Ação", u"Acao", false},
        {u"", u"", true},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(MesmoNome(QStringView(c.a), QStringView(c.b)), c.mesmo)
            << QString::fromUtf16(c.a).toStdString() << " / " << QString::fromUtf16(c.b).toStdString();
        // Asked the other way round as well, so that a comparison measuring only one side's length
        // cannot pass with "Valor" and "Valo".
        EXPECT_EQ(MesmoNome(QStringView(c.b), QStringView(c.a)), c.mesmo);
    }

    // A call finds its member only under a name that is the same name.
    Variante obj(std::make_shared<Contador>());
    EXPECT_EQ(NumeroDoErro([&] { Chama(obj, "Valo"); }), CodigoErro::MembroDesconhecido);
    EXPECT_EQ(NumeroDoErro([&] { Chama(obj, "ValorX"); }), CodigoErro::MembroDesconhecido);
    EXPECT_EQ(NumeroDoErro([&] { Chama(obj, "vALOR"); }), 0);
}

// A member registered again under another spelling replaces the first.
class Redefinido : public ObjectoComMembros {
public:
    // The two handlers return different numbers so that a call shows which of them answered.
    Redefinido()
    {
        Membro(QStringLiteral("Versao"), [](Argumentos&) { return Variante(int32_t(1)); });
        Membro(QStringLiteral("VERSAO"), [](Argumentos&) { return Variante(int32_t(2)); });
    }
    QString NomeClasse() const override { return QStringLiteral("Teste.Redefinido"); }
};

TEST(Objecto, ARegisteredAgainMemberReplacesTheFirstAndErrorsNameTheClass)
{
    Variante obj(std::make_shared<Redefinido>());
    EXPECT_EQ(Chama(obj, "versao").Inteiro32(), 2);
    Variante contador(std::make_shared<Contador>());
    try {
        // Soma16 wants one argument and gets none. The try block is written out, instead of using
        // NumeroDoErro, because the error's origin is checked as well as its number.
        Chama(contador, "Soma16");
        ADD_FAILURE() << "no error";
    } catch (const Erro& e) {
        EXPECT_EQ(e.Numero(), CodigoErro::NumeroArgumentos);
        EXPECT_EQ(e.Origem(), "Teste.Contador");
    }
}

TEST(Objecto, LateBindingErrors)
{
    Variante obj(std::make_shared<Contador>());
    Variante nome("x");
    // The actions capture obj and nome by reference and run only in the loop below, while both
    // still exist. "Soma16" fails as a property to write although it can be called, since Contador
    // registers no Escrita under that name.
    struct Caso {
        const char* oque;
        std::function<void()> accao;
        int32_t numero;
    } casos[] = {
        {"unknown member", [&] { Chama(obj, "Nada"); }, CodigoErro::MembroDesconhecido},
        {"unknown property to write", [&] { DefineMembro(obj, "Soma16", 1); }, CodigoErro::MembroDesconhecido},
        {"too many arguments", [&] { Chama(obj, "Valor", 1); }, CodigoErro::NumeroArgumentos},
        {"too few arguments", [&] { Chama(obj, "Soma16"); }, CodigoErro::NumeroArgumentos},
        {"32 bits where 16 are wanted", [&] { Chama(obj, "Soma16", int32_t(1)); }, CodigoErro::TiposIncompativeis},
        {"by reference where a value is wanted",
         [&] {
             // The variable has the right width, so being a reference is the only thing left to
             // refuse.
             Variante v(int16_t(1));
             Chama(obj, "Soma16", Variante::Referencia(v));
         },
         CodigoErro::TiposIncompativeis},
        {"value where a reference is wanted", [&] { Chama(obj, "Canoniza", nome); }, CodigoErro::TiposIncompativeis},
        {"empty object reference", [&] { Chama(Variante(RefObjecto()), "Valor"); }, CodigoErro::ObjectoNaoDefinido},
        {"call on a value that is no object", [&] { Chama(Variante(int32_t(1)), "Valor"); }, CodigoErro::TiposIncompativeis},
        {"enumerating what is no collection", [&] { ParaCada(obj, [](const Variante&) {}); }, CodigoErro::MembroDesconhecido},
    };
    for (const auto& c : casos) EXPECT_EQ(NumeroDoErro(c.accao), c.numero) << c.oque;
}

TEST(Colecao, EnumeratesInOrderAndAnswersCountAndItem)
{
    auto lista = std::make_shared<ColecaoValores>("Teste.Lista", std::vector<Variante>{"a", "b", "c"});
    Variante v(lista);
    QString visto;
    // Joining the texts checks order and completeness at once: a skipped, repeated or swapped
    // element would give something other than "abc".
    ParaCada(v, [&](const Variante& e) { visto += e.Texto(); });
    EXPECT_EQ(visto, "abc");
    EXPECT_EQ(Chama(v, "Count").Inteiro32(), 3);
    // Without a third constructor argument the first index is 1, so three values answer to 1 to 3,
    // and 4 is the first index out of range. The collection below passes 0 and starts there.
    EXPECT_EQ(Chama(v, "Item", 1).Texto(), "a");
    EXPECT_EQ(NumeroDoErro([&] { Chama(v, "Item", 4); }), CodigoErro::IndiceForaDosLimites);

    auto zeroBased = std::make_shared<ColecaoValores>("Teste.Erros", std::vector<Variante>{"x"}, 0);
    EXPECT_EQ(Chama(Variante(zeroBased), "Item", 0).Texto(), "x");
}

TEST(Registo, CreatesRegisteredClassesAndRaises429Otherwise)
{
    EXPECT_EQ(NumeroDoErro([] { CriaObjecto("Teste.Contador"); }), CodigoErro::ComponenteNaoCria);
    {
        // The registration lasts as long as this variable; the same creation fails before the
        // block and again after it.
        RegistoTemporario registo("Teste.Contador", [] { return std::make_shared<Contador>(); });
        RefObjecto a = CriaObjecto("teste.CONTADOR");
        RefObjecto b = CriaObjecto("Teste.Contador");
        ASSERT_TRUE(a && b);
        // The factory runs for each creation, so two requests give two separate objects, whatever
        // the letter case of the identifier.
        EXPECT_NE(a, b);
        EXPECT_EQ(a->NomeClasse(), "Teste.Contador");
    }
    EXPECT_EQ(NumeroDoErro([] { CriaObjecto("Teste.Contador"); }), CodigoErro::ComponenteNaoCria);
    // A factory that gives nothing cannot create the object either.
    RegistoTemporario vazio("Teste.Vazio", [] { return RefObjecto(); });
    EXPECT_EQ(NumeroDoErro([] { CriaObjecto("Teste.Vazio"); }), CodigoErro::ComponenteNaoCria);
}

TEST(ErroActual, HandlersSetItAndAnyExceptionBecomesAnError)
{
    // The current error is reached through free functions and outlives a single test, so it is
    // cleared here before it is read and again at the end.
    LimpaErroActual();
    EXPECT_EQ(ErroActual().Numero, 0);
    try {
        Levanta(5, "Origem", "Descricao");
    } catch (...) {
        // CapturaErro takes no argument: it works on the exception being handled and so has to be
        // called inside a catch block. It returns the error and also records it as the current
        // one.
        Erro e = CapturaErro();
        EXPECT_EQ(e.Numero(), 5);
    }
    EXPECT_EQ(ErroActual(), (EstadoErro{5, "Origem", "Descricao"}));
    try {
        // This is no Erro and has no number, so it gets ChamadaInvalida, and its message is kept
        // as the description.
        throw std::runtime_error("boom");
    } catch (...) {
        CapturaErro();
    }
    EXPECT_EQ(ErroActual().Numero, CodigoErro::ChamadaInvalida);
    EXPECT_EQ(ErroActual().Descricao, "boom");
    LimpaErroActual();
}
