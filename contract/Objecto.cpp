/*
 * A late-bound call starts in ChamaMembro or DefineMembro, which take the object out of its value,
 * wrap the arguments in an Argumentos and hand both to the object's virtual Chama or Define. The
 * object finds the member by name through MesmoNome, and the member checks its arguments before
 * reading them. A name nobody answers ends in error 438 with the class name.
 */
#include "contract/Objecto.h"

#include <cstring>

namespace orv {

// Names of different length never match. After the whole-name comparison fails, ASCII letters are
// folded one at a time, so "Count" equals "COUNT" without any copy.
bool MesmoNome(QStringView a, QStringView b)
{
    if (a.size() != b.size()) return false;
    if (a.isEmpty()) return true;
    // Callers spell a member as it is registered: that match takes one
    // comparison of the whole name, not a letter at a time.
    if (std::memcmp(a.utf16(), b.utf16(), static_cast<size_t>(a.size()) * sizeof(char16_t)) == 0) return true;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y) continue;
        // Outside ASCII the simple folding is not enough, so Qt compares the whole names from the
        // start.
        if (x >= 0x80 || y >= 0x80) return a.compare(b, Qt::CaseInsensitive) == 0;
        // Only A to Z are shifted: adding the same 32 to "[" would make it equal to "{".
        if (x >= u'A' && x <= u'Z') x += u'a' - u'A';
        if (y >= u'A' && y <= u'Z') y += u'a' - u'A';
        if (x != y) return false;
    }
    return true;
}

Argumentos::Argumentos(const Objecto& alvo, const QString& membro, std::span<Variante> valores)
    : mAlvo(alvo), mMembro(membro), mValores(valores)
{
}

QString Argumentos::Origem() const
{
    return mAlvo.NomeClasse();
}

void Argumentos::ExigeConta(int n) const
{
    // This check must come before any argument is indexed, since operator[] does no range check of
    // its own.
    if (Conta() != n) LevantaNumeroArgumentos(Origem(), mMembro);
}

void Argumentos::ExigeConta(int minimo, int maximo) const
{
    if (Conta() < minimo || Conta() > maximo) LevantaNumeroArgumentos(Origem(), mMembro);
}

// Positions count from 0 in code and from 1 in the message: a String variable at i = 0 where a
// Long value is needed reads "argument 1: ByRef String where Long is expected".
void Argumentos::Incompativel(int i, const QString& quer) const
{
    const Variante& v = (*this)[i];
    LevantaTiposIncompativeis(Origem(), QStringLiteral("%1, argument %2: %3%4 where %5 is expected")
                                           .arg(mMembro)
                                           .arg(i + 1)
                                           .arg(v.PorReferencia() ? QStringLiteral("ByRef ") : QString(),
                                                NomeTipo(v.Tipo()), quer));
}

void Argumentos::ExigeValor(int i, TipoVariante tipo) const
{
    const Variante& v = (*this)[i];
    if (v.PorReferencia() || v.Tipo() != tipo) Incompativel(i, NomeTipo(tipo));
}

Variante& Argumentos::ExigeReferencia(int i, TipoVariante tipo)
{
    Variante& v = (*this)[i];
    // The type must match exactly, as the callee writes its result into the caller's variable;
    // even an Integer variable is refused where Long is asked.
    if (!v.PorReferencia() || v.Tipo() != tipo) Incompativel(i, QStringLiteral("ByRef ") + NomeTipo(tipo));
    return v;
}

void Argumentos::ExigeTipo(int i, TipoVariante tipo) const
{
    if ((*this)[i].Tipo() != tipo) Incompativel(i, NomeTipo(tipo));
}

QString Argumentos::Texto(int i) const
{
    ExigeTipo(i, TipoVariante::Texto);
    return (*this)[i].Texto();
}

int16_t Argumentos::Inteiro16(int i) const
{
    ExigeTipo(i, TipoVariante::Inteiro16);
    return (*this)[i].Inteiro16();
}

int32_t Argumentos::Inteiro32(int i) const
{
    ExigeTipo(i, TipoVariante::Inteiro32);
    return (*this)[i].Inteiro32();
}

Variante Objecto::Chama(const QString& membro, Argumentos&)
{
    LevantaMembroDesconhecido(NomeClasse(), membro);
}

void Objecto::Define(const QString& membro, Argumentos&, const Variante&)
{
    LevantaMembroDesconhecido(NomeClasse(), membro);
}

// Registering a name again, in any letter case, replaces its function and keeps its place in the
// table, so a derived class can override a member its base has registered.
template <typename F>
void ObjectoComMembros::Regista(Tabela<F>& tabela, const QString& nome, F funcao)
{
    for (Entrada<F>& e : tabela)
        if (MesmoNome(e.nome, nome)) {
            e.funcao = std::move(funcao);
            return;
        }
    tabela.append(Entrada<F>{nome, std::move(funcao)});
}

template <typename F>
const F* ObjectoComMembros::Procura(const Tabela<F>& tabela, const QString& nome)
{
    for (const Entrada<F>& e : tabela)
        if (MesmoNome(e.nome, nome)) return &e.funcao;
    return nullptr;
}

Variante ObjectoComMembros::Chama(const QString& membro, Argumentos& args)
{
    // The pointer leads into the table itself, so a running member must not register members on
    // its own object: that could move or replace the function being run.
    const Metodo* metodo = Procura(mMetodos, membro);
    if (!metodo) LevantaMembroDesconhecido(NomeClasse(), membro);
    return (*metodo)(args);
}

void ObjectoComMembros::Define(const QString& membro, Argumentos& args, const Variante& valor)
{
    // Writers have a table of their own: a name registered only through Membro can be read but
    // raises 438 when written.
    const Escritor* escritor = Procura(mEscritores, membro);
    if (!escritor) LevantaMembroDesconhecido(NomeClasse(), membro);
    (*escritor)(args, valor);
}

void ObjectoComMembros::Membro(const QString& nome, Metodo metodo)
{
    Regista(mMetodos, nome, std::move(metodo));
}

void ObjectoComMembros::Escrita(const QString& nome, Escritor escritor)
{
    Regista(mEscritores, nome, std::move(escritor));
}

Variante Colecao::Chama(const QString& membro, Argumentos& args)
{
    if (MesmoNome(membro, u"Count")) {
        args.ExigeConta(0);
        return Conta();
    }
    if (MesmoNome(membro, u"Item")) {
        args.ExigeConta(1);
        // Item converts its argument instead of demanding a Long, so the text "2" works too. With
        // a first index of 1 and three elements, Item(3) gives position 2, while Item(0) gives -1
        // and raises error 9.
        const int32_t posicao = args[0].ComoInteiro32() - PrimeiroIndice();
        if (posicao < 0 || posicao >= Conta())
            Levanta(CodigoErro::IndiceForaDosLimites, NomeClasse(), QStringLiteral("Subscript out of range"));
        return Elemento(posicao);
    }
    return Objecto::Chama(membro, args);
}

ColecaoValores::ColecaoValores(QString nomeClasse, std::vector<Variante> valores, int32_t primeiroIndice)
    : mNomeClasse(std::move(nomeClasse)), mValores(std::move(valores)), mPrimeiroIndice(primeiroIndice)
{
}

namespace {
// The object a value holds, held for the whole call whatever the callee
// releases.
RefObjecto ObjectoDe(const Variante& valor, const QString& membro)
{
    if (valor.Tipo() != TipoVariante::Objecto)
        LevantaTiposIncompativeis(QStringLiteral("Automacao"),
                                  QStringLiteral("%1 is not an object (%2)").arg(NomeTipo(valor.Tipo()), membro));
    RefObjecto objecto = valor.Objecto();
    // The value can have the object type and still hold an empty reference; that is error 91,
    // apart from the 13 for a value of another type.
    if (!objecto) LevantaObjectoNaoDefinido(QStringLiteral("Automacao"));
    return objecto;
}
}  // namespace

Variante ChamaMembro(const Variante& objecto, const QString& membro, std::span<Variante> args)
{
    const RefObjecto dono = ObjectoDe(objecto, membro);
    // The Argumentos keeps references to the object and to the name, so dono is declared first and
    // outlives it.
    Argumentos a(*dono, membro, args);
    return dono->Chama(membro, a);
}

void DefineMembro(const Variante& objecto, const QString& membro, const Variante& valor)
{
    const RefObjecto dono = ObjectoDe(objecto, membro);
    // A property write carries no index arguments: the writer sees a count of 0 and gets the new
    // value separately.
    Argumentos a(*dono, membro, {});
    dono->Define(membro, a, valor);
}

// The local reference ends on return, so the caller must keep the value holding the collection for
// as long as it uses the result.
const Colecao& ComoColecao(const Variante& valor)
{
    const RefObjecto objecto = ObjectoDe(valor, QStringLiteral("For Each"));
    auto colecao = dynamic_cast<const Colecao*>(objecto.get());
    if (!colecao) LevantaMembroDesconhecido(objecto->NomeClasse(), QStringLiteral("_NewEnum"));
    return *colecao;
}

}  // namespace orv
