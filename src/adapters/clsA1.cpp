/*
 * Forwards one release's administration calls to the shared RotinasAdaptador, supplying the
 * component names, key and text number above them. Inicializa has to run first, because the user
 * check, the login and the company list all work on the engine that CarregaMotor puts in
 * mobjMotor. AbrePlataforma does not use that engine.
 */
#include "clsA1.h"

#include "Objecto.h"
#include "RotinasAdaptador.h"

namespace {
const QString kFabrica = QStringLiteral("MorvexA1.clsCriaMotorAdm");
const QString kServico = QStringLiteral("DovraneA1.Dovrane");
constexpr ChavesAdaptadores::Chave kChave = ChavesAdaptadores::Chave::Curta;
constexpr int32_t kTextoPalavraChave = 8124;
}  // namespace

QString clsA1::Instancia() const
{
    return mstrInstancia;
}

void clsA1::Inicializa(const QString& strInstancia, int32_t enuLinha)
{
    mstrInstancia = strInstancia;
    // The parameter is a copy, so a change the engine factory makes to the line stops here.
    CarregaMotor(enuLinha);
}

bool clsA1::ExistemUtilizadores()
{
    return RotinasAdaptador::ExistemUtilizadores(mobjMotor);
}

bool clsA1::ValidaLogin(const QString& strUtilizador, const QString& strPassword)
{
    return RotinasAdaptador::ValidaLogin(mobjMotor, strUtilizador, strPassword, kTextoPalavraChave);
}

orv::Variante clsA1::ListaEmpresas()
{
    return orv::Chama(mobjMotor, QStringLiteral("ListaEmpresas"));
}

orv::Variante clsA1::AbrePlataforma(int32_t& enuLinha)
{
    RotinasAdaptador::Emprestimo linha(enuLinha);
    return RotinasAdaptador::AbrePlataforma(kServico, linha.Referencia(), kChave);
}

void clsA1::CarregaMotor(int32_t& enuLinha)
{
    RotinasAdaptador::Emprestimo linha(enuLinha);
    RotinasAdaptador::CarregaMotor(mobjMotor, kFabrica, linha.Referencia(), mstrInstancia);
}
