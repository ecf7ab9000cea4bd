/*
 * Presents a list of company rows as a collection of objects. The collection and its elements
 * share one constant block of rows and class names through a shared pointer, so an element stays
 * usable after the collection is gone. Elemento makes a new small object at each call, and that
 * object looks up its row whenever a member is read.
 */
#include "platform/components/ColecaoEmpresas.h"

namespace orv {

struct ColecaoEmpresas::Dados {
    QString classeColecao;
    QString classeElemento;
    std::vector<Empresa> empresas;
    bool comAno;
};

namespace {


// One element: the rows it reads from stay alive as long as it does.
class ElementoEmpresa : public Objecto {
public:
    ElementoEmpresa(std::shared_ptr<const ColecaoEmpresas::Dados> dados, size_t posicao)
        : mDados(std::move(dados)), mPosicao(posicao)
    {
    }
    QString NomeClasse() const override { return mDados->classeElemento; }

    Variante Chama(const QString& membro, Argumentos& args) override
    {
        // The position is used as it came from Elemento, so it must lie between 0 and Conta() - 1.
        const Empresa& e = mDados->empresas[mPosicao];
        if (MesmoNome(membro, u"Codigo")) return Le(args, e.codigo);
        if (MesmoNome(membro, u"IDNome")) return Le(args, e.nome);
        // Without years, Ano is handled like any name this class does not know and goes to the
        // base class.
        if (mDados->comAno && MesmoNome(membro, u"Ano")) {
            args.ExigeConta(0);
            return Ano(e);
        }
        return Objecto::Chama(membro, args);
    }

private:
    // The property is 16 bits wide: a year the catalog holds beyond that is
    // an overflow, never another year.
    Variante Ano(const Empresa& e) const
    {
        // Checked before the cast, which would otherwise wrap: 40000 would come out as -25536.
        if (e.ano < INT16_MIN || e.ano > INT16_MAX)
            Levanta(CodigoErro::Transbordo, NomeClasse(),
                    QStringLiteral("Overflow: fiscal year %1 of company %2 does not fit in 16 bits").arg(e.ano).arg(e.codigo));
        return static_cast<int16_t>(e.ano);
    }

    static Variante Le(Argumentos& args, Variante valor)
    {
        args.ExigeConta(0);
        return valor;
    }

    std::shared_ptr<const ColecaoEmpresas::Dados> mDados;
    size_t mPosicao;
};

}  // namespace

// The flag picks the class names as well as the members: "MorvexC" with years gives
// MorvexC.clsExercicios holding MorvexC.clsExercicio elements.
ColecaoEmpresas::ColecaoEmpresas(const QString& prefixoClasse, std::vector<Empresa> empresas, bool comAno)
    : mDados(std::make_shared<const Dados>(Dados{prefixoClasse + (comAno ? QStringLiteral(".clsExercicios")
                                                                          : QStringLiteral(".clsEmpresas")),
                                                 prefixoClasse + (comAno ? QStringLiteral(".clsExercicio")
                                                                          : QStringLiteral(".clsEmpresa")),
                                                 std::move(empresas), comAno}))
{
}

QString ColecaoEmpresas::NomeClasse() const
{
    return mDados->classeColecao;
}

int32_t ColecaoEmpresas::Conta() const
{
    return static_cast<int32_t>(mDados->empresas.size());
}

Variante ColecaoEmpresas::Elemento(int32_t posicao) const
{
    return Variante(std::make_shared<ElementoEmpresa>(mDados, static_cast<size_t>(posicao)));
}

}  // namespace orv
