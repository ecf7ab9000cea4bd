/*
 * Connects callers to the A5 engine and data service by way of the shared adapter routines. The
 * engine in mobjMotor comes from Inicializa, so logins, user checks and company lists are asked
 * for after it. Opening the platform is a separate path that uses the service name and key.
 */
#include "clsA5.h"

#include "Objecto.h"
#include "RotinasAdaptador.h"

namespace {
const QString kFabrica = QStringLiteral("MorvexA5.clsCriaMotorAdm");
const QString kServico = QStringLiteral("DovraneA5.Dovrane");
constexpr ChavesAdaptadores::Chave kChave = ChavesAdaptadores::Chave::Longa1;
constexpr int32_t kTextoPalavraChave = 8124;
}  // namespace

QString clsA5::Instancia() const
{
    return mstrInstancia;
}

void clsA5::Inicializa(const QString& strInstancia, int32_t enuLinha)
{
    mstrInstancia = strInstancia;
    CarregaMotor(enuLinha);
}

bool clsA5::ExistemUtilizadores()
{
    return RotinasAdaptador::ExistemUtilizadores(mobjMotor);
}

bool clsA5::ValidaLogin(const QString& strUtilizador, const QString& strPassword)
{
    return RotinasAdaptador::ValidaLogin(mobjMotor, strUtilizador, strPassword, kTextoPalavraChave);
}

orv::Variante clsA5::ListaEmpresas()
{
    return orv::Chama(mobjMotor, QStringLiteral("ListaEmpresas"));
}

orv::Variante clsA5::AbrePlataforma(int32_t& enuLinha)
{
    // A named local, so that it outlives the call below, which works with the Referencia it gives
    // out.
    RotinasAdaptador::Emprestimo linha(enuLinha);
    return RotinasAdaptador::AbrePlataforma(kServico, linha.Referencia(), kChave);
}

void clsA5::CarregaMotor(int32_t& enuLinha)
{
    RotinasAdaptador::Emprestimo linha(enuLinha);
    RotinasAdaptador::CarregaMotor(mobjMotor, kFabrica, linha.Referencia(), mstrInstancia);
}
