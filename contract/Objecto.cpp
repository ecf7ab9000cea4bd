#include "contract/Objecto.h"

namespace orv {

namespace {
QString Chave(const QString& nome) { return nome.toLower(); }
}  // namespace

Argumentos::Argumentos(QString origem, QString membro, std::span<Variante> valores)
    : mOrigem(std::move(origem)), mMembro(std::move(membro)), mValores(valores)
{
}

void Argumentos::ExigeConta(int n) const
{
    if (Conta() != n) LevantaNumeroArgumentos(mOrigem, mMembro);
}

void Argumentos::ExigeConta(int minimo, int maximo) const
{
    if (Conta() < minimo || Conta() > maximo) LevantaNumeroArgumentos(mOrigem, mMembro);
}

void Argumentos::Incompativel(int i, const QString& quer) const
{
    const Variante& v = (*this)[i];
    LevantaTiposIncompativeis(mOrigem, QStringLiteral("%1, argument %2: %3%4 where %5 is expected")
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

Variante ObjectoComMembros::Chama(const QString& membro, Argumentos& args)
{
    auto it = mMetodos.find(Chave(membro));
    if (it == mMetodos.end()) LevantaMembroDesconhecido(NomeClasse(), membro);
    return it->second(args);
}

void ObjectoComMembros::Define(const QString& membro, Argumentos& args, const Variante& valor)
{
    auto it = mEscritores.find(Chave(membro));
    if (it == mEscritores.end()) LevantaMembroDesconhecido(NomeClasse(), membro);
    it->second(args, valor);
}

void ObjectoComMembros::Membro(const QString& nome, Metodo metodo)
{
    mMetodos[Chave(nome)] = std::move(metodo);
}

void ObjectoComMembros::Escrita(const QString& nome, Escritor escritor)
{
    mEscritores[Chave(nome)] = std::move(escritor);
}

Variante Colecao::Chama(const QString& membro, Argumentos& args)
{
    if (membro.compare(QLatin1String("Count"), Qt::CaseInsensitive) == 0) {
        args.ExigeConta(0);
        return Conta();
    }
    if (membro.compare(QLatin1String("Item"), Qt::CaseInsensitive) == 0) {
        args.ExigeConta(1);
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
Objecto& ObjectoDe(const Variante& valor, const QString& membro)
{
    if (valor.Tipo() != TipoVariante::Objecto)
        LevantaTiposIncompativeis(QStringLiteral("Automacao"),
                                  QStringLiteral("%1 is not an object (%2)").arg(NomeTipo(valor.Tipo()), membro));
    RefObjecto objecto = valor.Objecto();
    if (!objecto) LevantaObjectoNaoDefinido(QStringLiteral("Automacao"));
    return *objecto;
}
}  // namespace

Variante ChamaMembro(const Variante& objecto, const QString& membro, std::span<Variante> args)
{
    // Keep the object alive for the whole call, whatever the callee releases.
    Variante dono = objecto.Valor();
    Objecto& alvo = ObjectoDe(dono, membro);
    Argumentos a(alvo.NomeClasse(), membro, args);
    return alvo.Chama(membro, a);
}

void DefineMembro(const Variante& objecto, const QString& membro, const Variante& valor)
{
    Variante dono = objecto.Valor();
    Objecto& alvo = ObjectoDe(dono, membro);
    Argumentos a(alvo.NomeClasse(), membro, {});
    alvo.Define(membro, a, valor);
}

const Colecao& ComoColecao(const Variante& valor)
{
    const Objecto& objecto = ObjectoDe(valor, QStringLiteral("For Each"));
    auto colecao = dynamic_cast<const Colecao*>(&objecto);
    if (!colecao) LevantaMembroDesconhecido(objecto.NomeClasse(), QStringLiteral("_NewEnum"));
    return *colecao;
}

}  // namespace orv
