/*
 * Adapts a release that lists fiscal years where the other adapters list companies, behind the
 * same ListaEmpresas method. Inicializa loads the engine into mobjMotor before the user check,
 * login or list can use it. AbrePlataforma opens the data service without it.
 */
#include "clsC1.h"

#include "Objecto.h"
#include "RotinasAdaptador.h"

namespace {
const QString kFabrica = QStringLiteral("MorvexC.clsCriaMotorAdm");
const QString kServico = QStringLiteral("DovraneC1.Dovrane");
constexpr ChavesAdaptadores::Chave kChave = ChavesAdaptadores::Chave::Curta;
constexpr int32_t kTextoPalavraChave = 8124;
}  // namespace

QString clsC1::Instancia() const
{
    return mstrInstancia;
}

void clsC1::Inicializa(const QString& strInstancia)
{
    mstrInstancia = strInstancia;
    CarregaMotor();
}

bool clsC1::ExistemUtilizadores()
{
    return RotinasAdaptador::ExistemUtilizadores(mobjMotor);
}

bool clsC1::ValidaLogin(const QString& strUtilizador, const QString& strPassword)
{
    return RotinasAdaptador::ValidaLogin(mobjMotor, strUtilizador, strPassword, kTextoPalavraChave);
}

orv::Variante clsC1::ListaEmpresas()
{
    // A company with three fiscal years therefore comes back as three elements, so callers cannot
    // take the element count as the number of companies.
    return orv::Chama(mobjMotor, QStringLiteral("ListaExercicios"));
}

orv::Variante clsC1::AbrePlataforma()
{
    // The product line is a constant here: 1, a 16-bit integer.
    return RotinasAdaptador::AbrePlataforma(kServico, orv::Variante(int16_t{1}), kChave);
}

void clsC1::CarregaMotor()
{
    // This release's CriaMotorAdm takes no product-line argument.
    RotinasAdaptador::CarregaMotor(mobjMotor, kFabrica, std::nullopt, mstrInstancia);
}
