/*
 * Serves this release through the shared adapter routines, with one engine kept in mobjMotor
 * between calls. Inicializa loads it from the factory named in kFabrica, and the user check, login
 * and company list then use it. AbrePlataforma takes its own route through kServico.
 */
#include "clsA6.h"

#include "Objecto.h"
#include "RotinasAdaptador.h"

namespace {
const QString kFabrica = QStringLiteral("MorvexA6.clsCriaMotorAdm");
const QString kServico = QStringLiteral("DovraneA6.Dovrane");
// clsA4 names the same factory and service but passes Longa1, so the two constants cannot be
// merged along with the names.
constexpr ChavesAdaptadores::Chave kChave = ChavesAdaptadores::Chave::Longa2;
constexpr int32_t kTextoPalavraChave = 8124;
}  // namespace

QString clsA6::Instancia() const
{
    return mstrInstancia;
}

void clsA6::Inicializa(const QString& strInstancia, int32_t enuLinha)
{
    mstrInstancia = strInstancia;
    CarregaMotor(enuLinha);
}

bool clsA6::ExistemUtilizadores()
{
    return RotinasAdaptador::ExistemUtilizadores(mobjMotor);
}

bool clsA6::ValidaLogin(const QString& strUtilizador, const QString& strPassword)
{
    return RotinasAdaptador::ValidaLogin(mobjMotor, strUtilizador, strPassword, kTextoPalavraChave);
}

orv::Variante clsA6::ListaEmpresas()
{
    // This release's ListaEmpresas takes one argument: 0, a 16-bit integer.
    return orv::Chama(mobjMotor, QStringLiteral("ListaEmpresas"), int16_t{0});
}

orv::Variante clsA6::AbrePlataforma(int32_t& enuLinha)
{
    RotinasAdaptador::Emprestimo linha(enuLinha);
    return RotinasAdaptador::AbrePlataforma(kServico, linha.Referencia(), kChave);
}

void clsA6::CarregaMotor(int32_t& enuLinha)
{
    RotinasAdaptador::Emprestimo linha(enuLinha);
    RotinasAdaptador::CarregaMotor(mobjMotor, kFabrica, linha.Referencia(), mstrInstancia);
}
