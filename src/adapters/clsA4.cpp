/*
 * Routes each request for this release through RotinasAdaptador or straight to the engine held in
 * mobjMotor. Inicializa loads that engine and must precede the user check, login and company list.
 * AbrePlataforma goes to the data service instead and hands it the caller's own line variable.
 */
#include "clsA4.h"

#include "Objecto.h"
#include "RotinasAdaptador.h"

namespace {
const QString kFabrica = QStringLiteral("MorvexA6.clsCriaMotorAdm");
const QString kServico = QStringLiteral("DovraneA6.Dovrane");
// The component names equal those in clsA6, which passes Longa2; this key is what differs between
// the two when the platform opens.
constexpr ChavesAdaptadores::Chave kChave = ChavesAdaptadores::Chave::Longa1;
constexpr int32_t kTextoPalavraChave = 8124;
}  // namespace

QString clsA4::Instancia() const
{
    return mstrInstancia;
}

void clsA4::Inicializa(const QString& strInstancia, int32_t enuLinha)
{
    mstrInstancia = strInstancia;
    CarregaMotor(enuLinha);
}

bool clsA4::ExistemUtilizadores()
{
    return RotinasAdaptador::ExistemUtilizadores(mobjMotor);
}

bool clsA4::ValidaLogin(const QString& strUtilizador, const QString& strPassword)
{
    return RotinasAdaptador::ValidaLogin(mobjMotor, strUtilizador, strPassword, kTextoPalavraChave);
}

orv::Variante clsA4::ListaEmpresas()
{
    return orv::Chama(mobjMotor, QStringLiteral("ListaEmpresas"));
}

orv::Variante clsA4::AbrePlataforma(int32_t& enuLinha)
{
    RotinasAdaptador::Emprestimo linha(enuLinha);
    return RotinasAdaptador::AbrePlataforma(kServico, linha.Referencia(), kChave);
}

void clsA4::CarregaMotor(int32_t& enuLinha)
{
    RotinasAdaptador::Emprestimo linha(enuLinha);
    RotinasAdaptador::CarregaMotor(mobjMotor, kFabrica, linha.Referencia(), mstrInstancia);
}
