/*
 * Fakes the platform's objects and notes what is asked of them in one shared Guiao. Instalacao
 * registers a creator for each release's factory and data service. A created Fabrica hands out a
 * Motor, which leads on to the user list, the company list, Utilizadores and Ficha. These objects
 * hold the same Guiao and read its script when they are called, so a test can change an answer
 * between two calls on a living object. Regras is copied into the objects' lambdas and stays
 * fixed.
 */
#include "ComponenteGravador.h"

namespace gravador {

namespace {

using orv::Argumentos;
using orv::TipoVariante;
using orv::Variante;

// How a release wants a product-line argument.
enum class Linha { Nenhuma, RefLong, Long, Integer };

struct Regras {
    QString fabrica;       // engine-factory class identifier
    QString servico;       // data-service class identifier
    Linha linhaMotor;      // CriaMotorAdm's first argument
    Linha linhaServico;    // the data service's AbrePlataforma's first argument
    bool listaComTipo;     // ListaEmpresas takes an optional Integer (A6 serves A4, which passes none)
    bool exercicios;       // the engine lists fiscal years, not companies
};

// The releases as the platform defines them.
const std::vector<Regras>& Releases()
{
    // Eight rows serve nine adapter classes, because A4 and A6 share one. The two line columns are
    // independent: MorvexB1 takes no line when the engine is made, yet its service wants an
    // Integer.
    static const std::vector<Regras> releases{
        {"MorvexA0.clsCriaMotorAdm", "DovraneA0.Dovrane", Linha::Long, Linha::Long, false, false},
        {"MorvexA1.clsCriaMotorAdm", "DovraneA1.Dovrane", Linha::RefLong, Linha::RefLong, false, false},
        {"MorvexA2.clsCriaMotorAdm", "DovraneA2.Dovrane", Linha::RefLong, Linha::RefLong, false, false},
        {"MorvexA3.clsCriaMotorAdm", "DovraneA3.Dovrane", Linha::RefLong, Linha::RefLong, false, false},
        {"MorvexA5.clsCriaMotorAdm", "DovraneA5.Dovrane", Linha::RefLong, Linha::RefLong, false, false},
        {"MorvexA6.clsCriaMotorAdm", "DovraneA6.Dovrane", Linha::RefLong, Linha::RefLong, true, false},
        {"MorvexB1.clsCriaMotorAdm", "DovraneB1.Dovrane", Linha::Nenhuma, Linha::Integer, false, false},
        {"MorvexC.clsCriaMotorAdm", "DovraneC1.Dovrane", Linha::Nenhuma, Linha::Integer, false, true},
    };
    return releases;
}

// The prefix of a class identifier ("MorvexA6"), which names its sub-objects.
QString Prefixo(const QString& classId)
{
    return classId.section(QLatin1Char('.'), 0, 0);
}

// Checks the product-line argument at position i; returns the next position.
int ExigeLinha(Argumentos& a, int i, Linha linha)
{
    // Returning the next position lets callers check what follows without knowing whether a line
    // was passed. From position 0, Nenhuma gives 0 and the other kinds give 1.
    switch (linha) {
    case Linha::Nenhuma: return i;
    case Linha::RefLong: a.ExigeReferencia(i, TipoVariante::Inteiro32); break;
    case Linha::Long: a.ExigeValor(i, TipoVariante::Inteiro32); break;
    case Linha::Integer: a.ExigeValor(i, TipoVariante::Inteiro16); break;
    }
    return i + 1;
}

// Keeps the live count of one kind of object.
class Vivo {
public:
    // The map entry starts at zero the first time a kind is counted. Copying is deleted because a
    // copy would lower the count on destruction without ever having raised it.
    Vivo(std::shared_ptr<Guiao> g, QString tipo) : mGuiao(std::move(g)), mTipo(std::move(tipo)) { ++mGuiao->vivos[mTipo]; }
    ~Vivo() { --mGuiao->vivos[mTipo]; }
    Vivo(const Vivo&) = delete;
    Vivo& operator=(const Vivo&) = delete;

private:
    // Shared ownership keeps the script there for the destructor, even when the counted object
    // outlives the Instalacao.
    std::shared_ptr<Guiao> mGuiao;
    QString mTipo;
};

// An object that records each call before it answers it, and raises the
// error the script gives for the member.
class Gravado : public orv::ObjectoComMembros {
public:
    Gravado(std::shared_ptr<Guiao> g, QString classe) : mGuiao(std::move(g)), mClasse(std::move(classe)) {}
    QString NomeClasse() const override { return mClasse; }

    Variante Chama(const QString& membro, Argumentos& args) override
    {
        QStringList descritos;
        // The arguments are described before the member runs, so the record shows what the caller
        // passed and not what the member later writes through a reference.
        for (int i = 0; i < args.Conta(); ++i) descritos << Descreve(args[i]);
        mGuiao->chamadas << QStringLiteral("%1.%2(%3)").arg(mClasse, membro, descritos.join(QStringLiteral(", ")));
        // Errors are looked up by member name alone, whatever the class. A scripted error is
        // raised after the call is recorded but before the member checks its arguments, so it
        // hides a wrong count or type.
        auto erro = mGuiao->erros.find(membro);
        if (erro != mGuiao->erros.end()) throw erro->second;
        return ObjectoComMembros::Chama(membro, args);
    }

protected:
    std::shared_ptr<Guiao> mGuiao;

private:
    QString mClasse;
};

// A list whose Count and Item calls are recorded too.
class ListaGravada : public orv::ColecaoValores {
public:
    ListaGravada(std::shared_ptr<Guiao> g, QString classe, std::vector<Variante> valores)
        : ColecaoValores(std::move(classe), std::move(valores)), mGuiao(std::move(g))
    {
    }
    Variante Chama(const QString& membro, Argumentos& args) override
    {
        // Arguments are left out here, so an Item call appears with empty brackets. Scripted
        // errors are not consulted for lists either.
        mGuiao->chamadas << QStringLiteral("%1.%2()").arg(NomeClasse(), membro);
        return ColecaoValores::Chama(membro, args);
    }

private:
    std::shared_ptr<Guiao> mGuiao;
};

class Ficha : public Gravado {
public:
    Ficha(std::shared_ptr<Guiao> g, const QString& prefixo) : Gravado(g, prefixo + ".clsUtilizador")
    {
        Membro("Administrador", [this](Argumentos& a) {
            a.ExigeConta(0);
            return Variante(mGuiao->administrador);
        });
    }
};

class Utilizadores : public Gravado {
public:
    Utilizadores(std::shared_ptr<Guiao> g, const QString& prefixo) : Gravado(g, prefixo + ".clsUtilizadores")
    {
        // The user name must come by reference because the catalogue's spelling is written back
        // into the caller's variable. With utilizadorCatalogo empty the variable keeps what was
        // passed. The code is returned as the script's own Variante, so a test can answer with an
        // Integer or a Double as well as a Long.
        Membro("Login", [this](Argumentos& a) {
            a.ExigeConta(2);
            Variante& utilizador = a.ExigeReferencia(0, TipoVariante::Texto);
            a.ExigeReferencia(1, TipoVariante::Texto);
            if (!mGuiao->utilizadorCatalogo.isEmpty()) utilizador.Atribui(mGuiao->utilizadorCatalogo);
            return mGuiao->codigoLogin;
        });
        // Any name is accepted, and each call makes a new Ficha.
        Membro("Edita", [this, prefixo](Argumentos& a) {
            a.ExigeConta(1);
            a.ExigeReferencia(0, TipoVariante::Texto);
            return Variante(std::make_shared<Ficha>(mGuiao, prefixo));
        });
    }
};

class Motor : public Gravado {
public:
    Motor(std::shared_ptr<Guiao> g, const Regras& r, QString instancia)
        : Gravado(g, Prefixo(r.fabrica) + ".clsMotorAdm"), mVivo(g, "Motor"), mInstancia(std::move(instancia))
    {
        const QString prefixo = Prefixo(r.fabrica);
        Membro("ListaUtilizadores", [this, prefixo](Argumentos& a) {
            a.ExigeConta(0);
            auto proprio = mGuiao->utilizadoresPorInstancia.find(mInstancia);
            // A count set for this engine's instance name wins over the general one. With
            // {"LINHA0", 0} in the script, an engine named LINHA0 answers 0 while others answer
            // with utilizadores.
            const int32_t n = proprio != mGuiao->utilizadoresPorInstancia.end() ? proprio->second : mGuiao->utilizadores;
            // The list holds n default values, since only their number matters. The count must not
            // be negative, or the cast would turn it into a huge size.
            return Variante(std::make_shared<ListaGravada>(mGuiao, prefixo + ".ListaUtilizadores",
                                                           std::vector<Variante>(static_cast<size_t>(n))));
        });
        Membro("Utilizadores", [this, prefixo](Argumentos& a) {
            a.ExigeConta(0);
            return Variante(std::make_shared<Utilizadores>(mGuiao, prefixo));
        });
        const bool comTipo = r.listaComTipo;
        Membro(r.exercicios ? "ListaExercicios" : "ListaEmpresas", [this, prefixo, comTipo](Argumentos& a) {
            // With comTipo the call may have no argument or one; otherwise it must have none.
            a.ExigeConta(0, comTipo ? 1 : 0);
            if (a.Conta() == 1) a.ExigeValor(0, TipoVariante::Inteiro16);
            auto lista = std::make_shared<ListaGravada>(mGuiao, prefixo + ".Empresas", std::vector<Variante>{});
            // This raw pointer does not keep the list alive, so it may be compared but not
            // followed once the list has been released.
            mGuiao->ultimaLista = lista.get();
            return Variante(lista);
        });
    }

private:
    Vivo mVivo;
    QString mInstancia;
};

class Fabrica : public Gravado {
public:
    Fabrica(std::shared_ptr<Guiao> g, const Regras& r) : Gravado(g, r.fabrica), mVivo(g, "Fabrica")
    {
        Membro("CriaMotorAdm", [this, r](Argumentos& a) {
            // The line, when the release takes one, comes before the object and the instance name.
            // RefLong therefore means three arguments with the name at position 2, and Nenhuma
            // means two with the name at position 1.
            a.ExigeConta(r.linhaMotor == Linha::Nenhuma ? 2 : 3);
            int i = ExigeLinha(a, 0, r.linhaMotor);
            a.ExigeValor(i, TipoVariante::Objecto);
            Variante& instancia = a.ExigeReferencia(i + 1, TipoVariante::Texto);
            // The spelling is written back before the Motor is made, so the engine is named, and
            // its user count looked up, by the catalogue's spelling.
            if (!mGuiao->instanciaCatalogo.isEmpty()) instancia.Atribui(mGuiao->instanciaCatalogo);
            return Variante(std::make_shared<Motor>(mGuiao, r, instancia.Texto()));
        });
    }

private:
    Vivo mVivo;
};

class Servico : public Gravado {
public:
    Servico(std::shared_ptr<Guiao> g, const Regras& r) : Gravado(g, r.servico), mVivo(g, "Servico")
    {
        Membro("AbrePlataforma", [this, r](Argumentos& a) {
            a.ExigeConta(2);
            const int i = ExigeLinha(a, 0, r.linhaServico);
            a.ExigeValor(i, TipoVariante::Texto);
            // Only a by-reference line can carry a value back. For Long and Integer releases
            // linhaDevolvida has no effect.
            if (r.linhaServico == Linha::RefLong && mGuiao->linhaDevolvida) a[0].Atribui(*mGuiao->linhaDevolvida);
            return Variante(true);
        });
        Membro("FechaPlataforma", [](Argumentos& a) {
            a.ExigeConta(0);
            return Variante();
        });
    }

private:
    Vivo mVivo;
};

template <typename T>
orv::FabricaObjecto Criador(std::shared_ptr<Guiao> g, const Regras& r, const QString& classId)
{
    return [g, r, classId]() -> orv::RefObjecto {
        // The set is read at each creation and not at registration, so a test can make a release
        // unavailable after it has already bound an adapter. A refused creation is not added to
        // criadas.
        if (g->naoInstaladas.count(classId)) return nullptr;  // as if never registered: 429
        g->criadas << classId;
        return std::make_shared<T>(g, r);
    };
}

}  // namespace

QString Descreve(const orv::Variante& valor)
{
    const QString ref = valor.PorReferencia() ? QStringLiteral("ByRef ") : QString();
    QString conteudo;
    // An object is shown by its class name, and an empty object reference is told apart from a
    // Null value.
    if (valor.Tipo() == TipoVariante::Objecto)
        conteudo = valor.Objecto() ? valor.Objecto()->NomeClasse() : QStringLiteral("Nothing");
    else
        conteudo = valor.ENulo() ? QStringLiteral("Null") : valor.ComoTexto();
    return ref + orv::NomeTipo(valor.Tipo()) + QLatin1Char(' ') + conteudo;
}

int Guiao::Vivos(const QString& tipo) const
{
    // A kind that was never created counts as zero, and looking it up adds no entry.
    auto it = vivos.find(tipo);
    return it == vivos.end() ? 0 : it->second;
}

QStringList Guiao::ChamadasDe(const QString& membro) const
{
    QStringList de;
    for (const QString& c : chamadas)
        if (c.section(QLatin1Char('('), 0, 0).endsWith(QLatin1Char('.') + membro)) de << c;
    return de;
}

Instalacao::Instalacao() : mGuiao(std::make_shared<Guiao>())
{
    // Both classes of every release are registered at once, so one Instalacao serves whichever
    // adapter a test drives.
    for (const Regras& r : Releases()) {
        mRegistos.push_back(std::make_unique<orv::RegistoTemporario>(r.fabrica, Criador<Fabrica>(mGuiao, r, r.fabrica)));
        mRegistos.push_back(std::make_unique<orv::RegistoTemporario>(r.servico, Criador<Servico>(mGuiao, r, r.servico)));
    }
}

// Members go in reverse order, so the registrations end before this object's hold on the script
// does.
Instalacao::~Instalacao() = default;

}  // namespace gravador
