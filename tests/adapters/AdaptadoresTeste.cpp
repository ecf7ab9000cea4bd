/*
 * Lets tests drive adapter classes with differing signatures through the one Condutor interface.
 * CondutorDe owns an adapter and settles the differences at compile time, Releases() pairs each
 * class with its factory and related data, and ReleaseDe finds a row by class name. ErroDe turns a
 * raised error into a value that a test can inspect.
 */
#include "AdaptadoresTeste.h"

#include "tessaly/core/adapters/clsAdaptador.h"

#include <cstring>
#include <stdexcept>

using namespace tessaly;

namespace {

template <typename T>
class CondutorDe final : public Condutor {
public:
    // True when AbrePlataforma accepts an int32_t lvalue, so an adapter taking the line by
    // non-const reference is detected too. The same flag also chooses the Inicializa call, so an
    // adapter's two methods must agree or its instantiation will not compile.
    static constexpr bool kLinhaPrincipal = requires(T& a, int32_t& l) { a.AbrePlataforma(l); };

    // Assigned in the body because linha belongs to the base class, which a member initialiser
    // list cannot name.
    explicit CondutorDe(int32_t l) { linha = l; }

    bool LinhaPrincipal() const override { return kLinhaPrincipal; }
    QString Instancia() const override { return mAdaptador.Instancia(); }
    void Inicializa(const QString& strInstancia) override
    {
        // The branch not taken is discarded for each T, so the overload an adapter lacks is never
        // compiled.
        if constexpr (kLinhaPrincipal)
            mAdaptador.Inicializa(strInstancia, linha);
        else
            mAdaptador.Inicializa(strInstancia);
    }
    bool ExistemUtilizadores() override { return mAdaptador.ExistemUtilizadores(); }
    bool ValidaLogin(const QString& u, const QString& p) override { return mAdaptador.ValidaLogin(u, p); }
    orv::Variante ListaEmpresas() override { return mAdaptador.ListaEmpresas(); }
    orv::Variante AbrePlataforma() override
    {
        // Passes the member itself, not a copy: an adapter that takes it by reference can change
        // the line later calls use.
        if constexpr (kLinhaPrincipal)
            return mAdaptador.AbrePlataforma(linha);
        else
            return mAdaptador.AbrePlataforma();
    }

private:
    T mAdaptador;
};

// Each instantiation is an ordinary function, so a table row can hold it; the caller owns the new
// object.
template <typename T>
std::unique_ptr<Condutor> Cria(int32_t linha)
{
    return std::make_unique<CondutorDe<T>>(linha);
}

using ChavesAdaptadores::Chave;

}  // namespace

const std::vector<Release>& Releases()
{
    // Built on the first call and kept until the program ends, so references handed out by
    // ReleaseDe stay valid.
    static const std::vector<Release> releases{
        {"clsA1", true, Cria<clsA1>, "MorvexA1.clsCriaMotorAdm", "DovraneA1.Dovrane", Chave::Curta,
         "ByRef Long 1", "ByRef Long 1", "ListaEmpresas()", 8124},
        {"clsA2", true, Cria<clsA2>, "MorvexA2.clsCriaMotorAdm", "DovraneA2.Dovrane", Chave::Curta,
         "ByRef Long 1", "ByRef Long 1", "ListaEmpresas()", 8124},
        {"clsA3", true, Cria<clsA3>, "MorvexA3.clsCriaMotorAdm", "DovraneA3.Dovrane", Chave::Curta,
         "ByRef Long 1", "ByRef Long 1", "ListaEmpresas()", 8124},
        {"clsA4", true, Cria<clsA4>, "MorvexA6.clsCriaMotorAdm", "DovraneA6.Dovrane", Chave::Longa1,
         "ByRef Long 1", "ByRef Long 1", "ListaEmpresas()", 8124},
        {"clsA5", true, Cria<clsA5>, "MorvexA5.clsCriaMotorAdm", "DovraneA5.Dovrane", Chave::Longa1,
         "ByRef Long 1", "ByRef Long 1", "ListaEmpresas()", 8124},
        {"clsA6", true, Cria<clsA6>, "MorvexA6.clsCriaMotorAdm", "DovraneA6.Dovrane", Chave::Longa2,
         "ByRef Long 1", "ByRef Long 1", "ListaEmpresas(Integer 0)", 8124},
        {"clsB1", false, Cria<clsB1>, "MorvexB1.clsCriaMotorAdm", "DovraneB1.Dovrane", Chave::Curta,
         nullptr, "Integer 0", "ListaEmpresas()", 8124},
        {"clsB2", false, Cria<clsB2>, "MorvexA0.clsCriaMotorAdm", "DovraneA0.Dovrane", Chave::Curta,
         "Long 0", "Long 0", "ListaEmpresas()", 8126},
        {"clsC1", false, Cria<clsC1>, "MorvexC.clsCriaMotorAdm", "DovraneC1.Dovrane", Chave::Curta,
         nullptr, "Integer 1", "ListaExercicios()", 8124},
    };
    return releases;
}

const Release& ReleaseDe(const char* classe)
{
    // Compares characters, case included; == would compare only the pointers.
    for (const Release& r : Releases())
        if (std::strcmp(r.classe, classe) == 0) return r;
    throw std::invalid_argument(classe);
}

void PrintTo(const Release& r, std::ostream* os)
{
    *os << r.classe;
}

// Returns nullopt when the action finishes normally. Exceptions of other types pass through to the
// caller.
std::optional<orv::Erro> ErroDe(const std::function<void()>& accao)
{
    try {
        accao();
    } catch (const orv::Erro& e) {
        return e;
    }
    return std::nullopt;
}

namespace orv {

// GoogleTest finds PrintTo by argument-dependent lookup, hence the overloads inside orv.
void PrintTo(const Erro& e, std::ostream* os)
{
    *os << e.what();
}

void PrintTo(const EstadoErro& e, std::ostream* os)
{
    *os << e.Numero << " (" << e.Origem.toStdString() << "): " << e.Descricao.toStdString();
}

}  // namespace orv
