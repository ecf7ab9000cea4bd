/*
 * Exposes one instance's users and companies as members called by name: the constructors register
 * lambdas that check their arguments, then ask the shared catalog using the instance's id. The
 * engine keeps no results, so each listing asks the catalog again and builds new objects. The
 * object behind Login and Edita holds its own share of the catalog and a copy of the instance, so
 * it does not depend on the engine staying alive.
 */
#include "platform/components/MotorAdm.h"

#include "platform/base/ErrosPlataforma.h"
#include "platform/catalog/Nomes.h"
#include "platform/components/ColecaoEmpresas.h"

namespace orv {

namespace {

// One user, as ListaUtilizadores lists them and Edita gives them.
class ObjectoUtilizador : public ObjectoComMembros {
public:
    // The lambdas capture this object's address, so it must stay where it was built: a copied or
    // moved object would carry members that still read the old one.
    ObjectoUtilizador(QString classe, Utilizador utilizador) : mClasse(std::move(classe)), mUtilizador(std::move(utilizador))
    {
        Membro(QStringLiteral("Nome"), [this](Argumentos& a) {
            a.ExigeConta(0);
            return Variante(mUtilizador.nome);
        });
        Membro(QStringLiteral("Administrador"), [this](Argumentos& a) {
            a.ExigeConta(0);
            return Variante(mUtilizador.administrador);
        });
        Membro(QStringLiteral("Activo"), [this](Argumentos& a) {
            a.ExigeConta(0);
            return Variante(mUtilizador.activo);
        });
    }
    // Given by the creator because the prefix changes with the release, as in
    // "MorvexA6.clsUtilizador".
    QString NomeClasse() const override { return mClasse; }

private:
    QString mClasse;
    Utilizador mUtilizador;
};

// The instance's users: Login(user, password) and Edita(user), both by reference.
class ObjectoUtilizadores : public ObjectoComMembros {
public:
    ObjectoUtilizadores(QString prefixo, std::shared_ptr<Catalogo> catalogo, Instancia instancia)
        : mPrefixo(std::move(prefixo)), mCatalogo(std::move(catalogo)), mInstancia(std::move(instancia))
    {
        Membro(QStringLiteral("Login"), [this](Argumentos& a) {
            a.ExigeConta(2);
            const QString nome = a.ExigeReferencia(0, TipoVariante::Texto).Texto();
            const QString password = a.ExigeReferencia(1, TipoVariante::Texto).Texto();
            // The catalog's outcome goes back to the caller as a 32-bit number; a refused login is
            // not turned into an error here.
            return Variante(static_cast<int32_t>(mCatalogo->Login(mInstancia.id, nome, password)));
        });
        Membro(QStringLiteral("Edita"), [this](Argumentos& a) {
            a.ExigeConta(1);
            const QString nome = a.ExigeReferencia(0, TipoVariante::Texto).Texto();
            auto utilizador = mCatalogo->ProcuraUtilizador(mInstancia.id, nome);
            // An unknown name raises here, before the result is dereferenced, so the caller never
            // receives an empty user.
            if (!utilizador)
                Levanta(ErroPlataforma::UtilizadorDesconhecido, NomeClasse(),
                        QStringLiteral("Instance %1 has no user %2").arg(mInstancia.nome, CitaValor(nome)));
            return Variante(std::make_shared<ObjectoUtilizador>(mPrefixo + QStringLiteral(".clsUtilizador"), *utilizador));
        });
    }
    QString NomeClasse() const override { return mPrefixo + QStringLiteral(".clsUtilizadores"); }

private:
    QString mPrefixo;
    std::shared_ptr<Catalogo> mCatalogo;
    Instancia mInstancia;
};

}  // namespace

// The prefix is what precedes the first dot of the factory's class name: "MorvexA6.X" gives
// "MorvexA6". The release is held by reference and must outlive the engine; the catalog is shared
// and the instance is the engine's own.
MotorAdm::MotorAdm(const Versao& versao, std::shared_ptr<Catalogo> catalogo, Instancia instancia)
    : mVersao(versao), mPrefixo(versao.classeFabrica.section(u'.', 0, 0)), mCatalogo(std::move(catalogo)),
      mInstancia(std::move(instancia))
{
    Membro(QStringLiteral("ListaUtilizadores"), [this](Argumentos& a) {
        a.ExigeConta(0);
        std::vector<Variante> utilizadores;
        // Each user object takes its own copy of the entry, so it stays valid after the catalog's
        // list is gone.
        for (Utilizador& u : mCatalogo->Utilizadores(mInstancia.id))
            utilizadores.emplace_back(std::make_shared<ObjectoUtilizador>(mPrefixo + QStringLiteral(".clsUtilizador"), u));
        return Variante(std::make_shared<ColecaoValores>(mPrefixo + QStringLiteral(".clsListaUtilizadores"),
                                                         std::move(utilizadores)));
    });
    Membro(QStringLiteral("Utilizadores"), [this](Argumentos& a) {
        a.ExigeConta(0);
        return Variante(std::make_shared<ObjectoUtilizadores>(mPrefixo, mCatalogo, mInstancia));
    });
    Membro(QStringLiteral("ListaEmpresas"), [this](Argumentos& a) {
        // One release takes a 16-bit listing option here; 0, the only one,
        // lists every company, as no option does.
        if (mVersao.listaComOpcao) {
            // With the option allowed, no argument and a 16-bit 0 give the same list, while a
            // 16-bit 1 raises ChamadaInvalida. The type is checked before the value is read as 16
            // bits.
            a.ExigeConta(0, 1);
            if (a.Conta() == 1) {
                a.ExigeValor(0, TipoVariante::Inteiro16);
                if (a[0].Inteiro16() != 0)
                    Levanta(CodigoErro::ChamadaInvalida, NomeClasse(),
                            QStringLiteral("ListaEmpresas: there is no listing option %1").arg(a[0].Inteiro16()));
            }
        } else {
            a.ExigeConta(0);
        }
        return Variante(std::make_shared<ColecaoEmpresas>(mPrefixo, mCatalogo->Empresas(mInstancia.id), false));
    });
    // Registered only for releases that have it; elsewhere the engine has no member of this name.
    // The final true, against false in ListaEmpresas, tells the shared collection class which
    // listing it holds.
    if (mVersao.exercicios) {
        Membro(QStringLiteral("ListaExercicios"), [this](Argumentos& a) {
            a.ExigeConta(0);
            return Variante(std::make_shared<ColecaoEmpresas>(mPrefixo, mCatalogo->Exercicios(mInstancia.id), true));
        });
    }
}

}  // namespace orv
