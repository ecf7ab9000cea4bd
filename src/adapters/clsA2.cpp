/*
 * Binds the A2 components to the routines that the release adapters share. Inicializa records the
 * instance and fills mobjMotor, and the user check, login and company list depend on that engine.
 * AbrePlataforma works from kServico and kChave alone, so it neither needs nor alters the engine.
 */
#include "clsA2.h"

#include "Objecto.h"
#include "RotinasAdaptador.h"

namespace {
const QString kFabrica = QStringLiteral("MorvexA2.clsCriaMotorAdm");
const QString kServico = QStringLiteral("DovraneA2.Dovrane");
constexpr ChavesAdaptadores::Chave kChave = ChavesAdaptadores::Chave::Curta;
constexpr int32_t kTextoPalavraChave = 8124;
}  // namespace

QString clsA2::Instancia() const
{
    return mstrInstancia;
}

void clsA2::Inicializa(const QString& strInstancia, int32_t enuLinha)
{
    // Stored before the engine is loaded, since CarregaMotor takes the instance name from this
    // field and not from an argument.
    mstrInstancia = strInstancia;
    CarregaMotor(enuLinha);
}

bool clsA2::ExistemUtilizadores()
{
    return RotinasAdaptador::ExistemUtilizadores(mobjMotor);
}

bool clsA2::ValidaLogin(const QString& strUtilizador, const QString& strPassword)
{
    return RotinasAdaptador::ValidaLogin(mobjMotor, strUtilizador, strPassword, kTextoPalavraChave);
}

orv::Variante clsA2::ListaEmpresas()
{
    return orv::Chama(mobjMotor, QStringLiteral("ListaEmpresas"));
}

orv::Variante clsA2::AbrePlataforma(int32_t& enuLinha)
{
    RotinasAdaptador::Emprestimo linha(enuLinha);
    return RotinasAdaptador::AbrePlataforma(kServico, linha.Referencia(), kChave);
}

void clsA2::CarregaMotor(int32_t& enuLinha)
{
    RotinasAdaptador::Emprestimo linha(enuLinha);
    RotinasAdaptador::CarregaMotor(mobjMotor, kFabrica, linha.Referencia(), mstrInstancia);
}
