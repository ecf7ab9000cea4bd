/*
 * Answers an engine's calls from a MotorFalsoDados that the test keeps. Creating the registered
 * class gives a factory, its CriaMotorAdm gives an engine, and the engine builds its lists anew at
 * each call. The engines share the one data object, so a change the test makes after registering
 * shows in the next call, and the call count runs across them.
 */
#include "MotorFalso.h"

using namespace orv;

namespace {

class ElementoFalso : public Objecto {
public:
    explicit ElementoFalso(EmpresaFalsa e) : mEmpresa(std::move(e)) {}
    QString NomeClasse() const override { return QStringLiteral("Teste.Empresa"); }
    Variante Chama(const QString& membro, Argumentos& args) override
    {
        if (membro == QLatin1String("Codigo")) return mEmpresa.codigo;
        if (membro == QLatin1String("IDNome")) return mEmpresa.nome;
        // An entry without a year falls through to the base class, just like a member this class
        // does not know.
        if (membro == QLatin1String("Ano") && mEmpresa.ano) {
            // A year that does not fit in 16 bits comes as a wider number,
            // as from a platform that keeps years wider.
            if (*mEmpresa.ano < INT16_MIN || *mEmpresa.ano > INT16_MAX) return *mEmpresa.ano;
            return int16_t(*mEmpresa.ano);
        }
        return Objecto::Chama(membro, args);
    }

private:
    EmpresaFalsa mEmpresa;
};

class MotorFalso : public ObjectoComMembros {
public:
    explicit MotorFalso(std::shared_ptr<MotorFalsoDados> d) : mDados(std::move(d))
    {
        Membro("ListaUtilizadores", [this](Argumentos&) {
            // Counted before the failure is raised, so a failing call counts too.
            ++mDados->chamadasUtilizadores;
            if (mDados->falhaUtilizadores) Levanta(-2147221000, QStringLiteral("Teste.Motor"), QStringLiteral("users unavailable"));
            // Only the length of the list matters: 3 users give three elements, each a plain 0.
            std::vector<Variante> u(static_cast<size_t>(mDados->utilizadores), Variante(int32_t(0)));
            return Variante(std::make_shared<ColecaoValores>("Teste.Utilizadores", std::move(u)));
        });
        // Both lists come from the same companies, and each element takes its own copy of the
        // entry.
        auto lista = [this](Argumentos&) {
            std::vector<Variante> elementos;
            for (const auto& e : mDados->empresas) elementos.emplace_back(RefObjecto(std::make_shared<ElementoFalso>(e)));
            return Variante(std::make_shared<ColecaoValores>("Teste.Empresas", std::move(elementos)));
        };
        Membro("ListaEmpresas", lista);
        Membro("ListaExercicios", lista);
    }
    QString NomeClasse() const override { return QStringLiteral("Teste.Motor"); }

private:
    std::shared_ptr<MotorFalsoDados> mDados;
};

class FabricaFalsa : public ObjectoComMembros {
public:
    explicit FabricaFalsa(std::shared_ptr<MotorFalsoDados> d)
    {
        Membro("CriaMotorAdm", [d](Argumentos&) { return Variante(std::make_shared<MotorFalso>(d)); });
    }
    QString NomeClasse() const override { return QStringLiteral("Teste.Fabrica"); }
};

}  // namespace

FabricaMotorFalsa::FabricaMotorFalsa(const QString& classId, std::shared_ptr<MotorFalsoDados> dados)
    : mRegisto(classId, [dados] { return std::make_shared<FabricaFalsa>(dados); })
{
}
