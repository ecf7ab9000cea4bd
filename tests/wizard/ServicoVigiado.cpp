/*
 * Puts a watcher round the real service and, through it, round what the service hands out. The
 * service's BaseDados result is wrapped, that object's AbreBaseDadosADO result is wrapped in turn,
 * and the connection so reached fires the execute, close and cancel hooks. One shared
 * GanchosServico serves the whole chain, so a test may set or change a hook after the service is
 * registered.
 */
#include "ServicoVigiado.h"

#include "contract/Objecto.h"

namespace {

using Ganchos = std::shared_ptr<GanchosServico>;

// Passes every call on to the real object, through what the test does first.
class Vigia : public orv::Objecto {
public:
    using Accao = std::function<orv::Variante(orv::Objecto& real, const QString& membro, orv::Argumentos& args)>;
    Vigia(orv::RefObjecto real, Accao accao) : mReal(std::move(real)), mAccao(std::move(accao)) {}
    QString NomeClasse() const override { return mReal->NomeClasse(); }
    orv::Variante Chama(const QString& membro, orv::Argumentos& args) override { return mAccao(*mReal, membro, args); }
    void Define(const QString& membro, orv::Argumentos& args, const orv::Variante& valor) override
    {
        mReal->Define(membro, args, valor);
    }

private:
    orv::RefObjecto mReal;
    Accao mAccao;
};

bool E(const QString& membro, const char* nome)
{
    return membro.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0;
}

void Corre(const std::function<void()>& gancho)
{
    // An unset hook is skipped; calling an empty std::function would raise.
    if (gancho) gancho();
}

orv::Variante Ligacao(const orv::Variante& real, const Ganchos& g)
{
    return std::make_shared<Vigia>(real.Objecto(), [g](orv::Objecto& r, const QString& m, orv::Argumentos& a) {
        if (E(m, "Execute")) Corre(g->execute);
        if (E(m, "Close")) Corre(g->close);
        if (E(m, "Cancel")) Corre(g->cancel);
        return r.Chama(m, a);
    });
}

orv::Variante BaseDados(const orv::Variante& real, const Ganchos& g)
{
    return std::make_shared<Vigia>(real.Objecto(), [g](orv::Objecto& r, const QString& m, orv::Argumentos& a) {
        orv::Variante resultado = r.Chama(m, a);
        return E(m, "AbreBaseDadosADO") ? Ligacao(resultado, g) : resultado;
    });
}

}  // namespace

ServicoVigiado::ServicoVigiado(const QString& classeServico, std::shared_ptr<GanchosServico> ganchos)
    : mRegisto(classeServico, [real = *orv::RegistoClasses::Global().Fabrica(classeServico), g = std::move(ganchos)] {
          return orv::RefObjecto(std::make_shared<Vigia>(real(), [g](orv::Objecto& r, const QString& m, orv::Argumentos& a) {
              if (E(m, "FechaPlataforma")) Corre(g->fechaPlataforma);
              orv::Variante resultado = r.Chama(m, a);
              return E(m, "BaseDados") ? BaseDados(resultado, g) : resultado;
          }));
      })
{
}
