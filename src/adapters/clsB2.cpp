#include "clsB2.h"

#include "Objecto.h"
#include "RotinasAdaptador.h"

namespace {
const QString kFabrica = QStringLiteral("MorvexA0.clsCriaMotorAdm");
const QString kServico = QStringLiteral("DovraneA0.Dovrane");
constexpr ChavesAdaptadores::Chave kChave = ChavesAdaptadores::Chave::Curta;
constexpr int32_t kTextoPalavraChave = 8126;
}  // namespace

QString clsB2::Instancia() const
{
    return mstrInstancia;
}

void clsB2::Inicializa(const QString& strInstancia)
{
    mstrInstancia = strInstancia;
    CarregaMotor();
}

bool clsB2::ExistemUtilizadores()
{
    return RotinasAdaptador::ExistemUtilizadores(mobjMotor);
}

bool clsB2::ValidaLogin(const QString& strUtilizador, const QString& strPassword)
{
    return RotinasAdaptador::ValidaLogin(mobjMotor, strUtilizador, strPassword, kTextoPalavraChave);
}

orv::Variante clsB2::ListaEmpresas()
{
    return orv::Chama(mobjMotor, QStringLiteral("ListaEmpresas"));
}

orv::Variante clsB2::AbrePlataforma()
{
    // The product line is a constant here: 0, a 32-bit integer, by value.
    return RotinasAdaptador::AbrePlataforma(kServico, orv::Variante(int32_t{0}), kChave);
}

void clsB2::CarregaMotor()
{
    // The product line is a constant here: 0, a 32-bit integer, by value.
    RotinasAdaptador::CarregaMotor(mobjMotor, kFabrica, orv::Variante(int32_t{0}), mstrInstancia);
}
