/*
 * Adapts a release whose callers never choose a product line: neither Inicializa nor
 * AbrePlataforma takes one. Inicializa stores the instance name and loads the engine into
 * mobjMotor, on which the user check, login and company list rely. AbrePlataforma is independent
 * of that engine.
 */
#include "clsB1.h"

#include "Objecto.h"
#include "RotinasAdaptador.h"

namespace {
const QString kFabrica = QStringLiteral("MorvexB1.clsCriaMotorAdm");
const QString kServico = QStringLiteral("DovraneB1.Dovrane");
constexpr ChavesAdaptadores::Chave kChave = ChavesAdaptadores::Chave::Curta;
constexpr int32_t kTextoPalavraChave = 8124;
}  // namespace

QString clsB1::Instancia() const
{
    return mstrInstancia;
}

void clsB1::Inicializa(const QString& strInstancia)
{
    // CarregaMotor has no parameters and reads the name from this field, so the assignment must
    // stay ahead of the call.
    mstrInstancia = strInstancia;
    CarregaMotor();
}

bool clsB1::ExistemUtilizadores()
{
    return RotinasAdaptador::ExistemUtilizadores(mobjMotor);
}

bool clsB1::ValidaLogin(const QString& strUtilizador, const QString& strPassword)
{
    return RotinasAdaptador::ValidaLogin(mobjMotor, strUtilizador, strPassword, kTextoPalavraChave);
}

orv::Variante clsB1::ListaEmpresas()
{
    return orv::Chama(mobjMotor, QStringLiteral("ListaEmpresas"));
}

orv::Variante clsB1::AbrePlataforma()
{
    // The product line is a constant here: 0, a 16-bit integer.
    return RotinasAdaptador::AbrePlataforma(kServico, orv::Variante(int16_t{0}), kChave);
}

void clsB1::CarregaMotor()
{
    // This release's CriaMotorAdm takes no product-line argument.
    RotinasAdaptador::CarregaMotor(mobjMotor, kFabrica, std::nullopt, mstrInstancia);
}
