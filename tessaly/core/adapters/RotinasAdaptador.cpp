/*
 * Carries out the platform calls of the release adapters: it makes the engine, asks it about
 * users, logins and companies, and opens the data service. Members are called by name through
 * orv::Chama, and what differs between releases arrives as arguments. The engine lives in the
 * caller's variable, which CarregaMotor must fill before the user, login and company routines can
 * use it; AbrePlataforma works without it. ValidaLogin turns a failure into a message and false,
 * while the other calling routines let it reach their caller.
 */
#include "tessaly/core/adapters/RotinasAdaptador.h"

#include "contract/Erro.h"
#include "contract/Objecto.h"
#include "contract/Registo.h"
#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"

namespace tessaly {

namespace RotinasAdaptador {

namespace {

const QString kModulo = QStringLiteral("ADM");

// Texts of the login refusals and of a failed validation.
constexpr int32_t kTextoNaoAdministrador = 8122;
constexpr int32_t kTextoUtilizadorDesconhecido = 8123;
constexpr int32_t kTextoFalhaValidacao = 8125;
constexpr int32_t kTextoUtilizadorInactivo = 1712;

QString Texto(int32_t numero)
{
    return StdGlobalizacao::DaTextoRecurso(kModulo, numero, basSubs::lngIdioma);
}

// Login's result code as a number, the way it is compared with 0 to 3.
double Codigo(const orv::Variante& resultado)
{
    // A double or a numeric text keeps its fraction: " 2 " gives 2, while "2.5" stays 2.5 and
    // equals none of the codes. Text that is no number goes to ComoInteiro32 like the remaining
    // kinds.
    switch (resultado.Tipo()) {
    case orv::TipoVariante::Duplo: return resultado.Duplo();
    case orv::TipoVariante::Texto: {
        bool ok = false;
        const double valor = resultado.Texto().trimmed().toDouble(&ok);
        if (ok) return valor;
        break;
    }
    default: break;
    }
    return resultado.ComoInteiro32();
}

}  // namespace

// The loan works on a copy and keeps the variable's address, so the variable must outlive it and
// shows the callee's change only once the loan is destroyed.
Emprestimo::Emprestimo(int32_t& variavel) : mVariavel(&variavel), mValor(variavel) {}

Emprestimo::Emprestimo(QString& variavel) : mVariavel(&variavel), mValor(variavel) {}

Emprestimo::~Emprestimo()
{
    // An exception leaving a destructor would end the program, so a failed conversion has to stop
    // here.
    try {
        if (auto inteiro = std::get_if<int32_t*>(&mVariavel))
            **inteiro = mValor.ComoInteiro32();
        else
            *std::get<QString*>(mVariavel) = mValor.ComoTexto();
    } catch (...) {
        // The callee left a value of another kind: the variable keeps its own.
    }
}

orv::Variante MotorVazio()
{
    return orv::Variante(orv::RefObjecto());
}

std::optional<orv::Variante> Constante(const DiferencasVersoes::Argumento& argumento)
{
    using DiferencasVersoes::FormaArgumento;
    switch (argumento.forma) {
    // The table holds both widths in an int32_t; the cast back is what gives this value its 16-bit
    // type.
    case FormaArgumento::Inteiro16: return orv::Variante(static_cast<int16_t>(argumento.valor));
    case FormaArgumento::Inteiro32: return orv::Variante(argumento.valor);
    case FormaArgumento::Nenhum:
    case FormaArgumento::PorReferencia: break;
    }
    return std::nullopt;
}

void CarregaMotor(orv::Variante& motor, const QString& classeFabrica, const std::optional<orv::Variante>& linha,
                  QString& instancia)
{
    try {
        // The loan ends with the try block, also when the call fails, so instancia has its final
        // spelling before the handler below runs.
        Emprestimo nome(instancia);
        const orv::Variante fabrica(orv::CriaObjecto(classeFabrica));
        const orv::Variante semObjecto(orv::RefObjecto{});
        orv::Variante novo = linha ? orv::Chama(fabrica, QStringLiteral("CriaMotorAdm"), *linha, semObjecto, nome.Referencia())
                                   : orv::Chama(fabrica, QStringLiteral("CriaMotorAdm"), semObjecto, nome.Referencia());
        if (novo.Tipo() != orv::TipoVariante::Objecto)
            orv::LevantaTiposIncompativeis(classeFabrica, QStringLiteral("CriaMotorAdm did not return an object"));
        // The old engine is replaced only now, after the answer has proved to be an object.
        motor = std::move(novo);
    } catch (...) {
        // Keeping the former engine after a failed rebind would let later calls ask the previous
        // instance.
        motor = MotorVazio();
        throw orv::CapturaErro();
    }
}

bool ExistemUtilizadores(const orv::Variante& motor)
{
    const orv::Variante utilizadores = orv::Chama(motor, QStringLiteral("ListaUtilizadores"));
    return orv::Chama(utilizadores, QStringLiteral("Count")).ComoInteiro32() > 0;
}

bool ValidaLogin(const orv::Variante& motor, const QString& strUtilizador, const QString& strPassword,
                 int32_t textoPalavraChave)
{
    try {
        // The platform may change what it is given by reference: it changes
        // these copies, never the caller's texts.
        orv::Variante utilizador(strUtilizador), palavraChave(strPassword);
        const orv::Variante utilizadores = orv::Chama(motor, QStringLiteral("Utilizadores"));
        const double codigo = Codigo(orv::Chama(utilizadores, QStringLiteral("Login"), orv::Variante::Referencia(utilizador),
                                                orv::Variante::Referencia(palavraChave)));
        if (codigo == 0) {
            // Edita gets the same variable as Login, so it looks the user up under whatever
            // spelling Login left there.
            const orv::Variante ficha =
                orv::Chama(utilizadores, QStringLiteral("Edita"), orv::Variante::Referencia(utilizador));
            if (orv::Chama(ficha, QStringLiteral("Administrador")).ComoBooleano()) return true;
            basSubs::MostraMensagem(Texto(kTextoNaoAdministrador));
        } else if (codigo == 1) {
            basSubs::MostraMensagem(Texto(kTextoUtilizadorDesconhecido));
        } else if (codigo == 2) {
            basSubs::MostraMensagem(Texto(textoPalavraChave));
        } else if (codigo == 3) {
            basSubs::MostraMensagem(Texto(kTextoUtilizadorInactivo));
        }
        // Refusals end here after their message; a code outside 0 to 3, such as 4, arrives without
        // one.
        return false;
    } catch (...) {
        // The error is captured while it is still the current exception. The message follows
        // outside the handler, where fetching its text has a try of its own.
        orv::CapturaErro();
    }
    try {
        basSubs::MostraErro(Texto(kTextoFalhaValidacao), false);
    } catch (...) {
        // Not even the warning's text could be had: show the lookup's own
        // error, so that the refusal is never silent and never raised.
        orv::CapturaErro();
        basSubs::MostraErro(QString(), false);
    }
    return false;
}

orv::Variante ListaEmpresas(const orv::Variante& motor, const QString& membro,
                            const std::optional<orv::Variante>& argumento)
{
    // Without an argument the member is called with none at all, not with an empty value.
    return argumento ? orv::Chama(motor, membro, *argumento) : orv::Chama(motor, membro);
}

orv::Variante AbrePlataforma(const QString& classeServico, const orv::Variante& linha, ChavesAdaptadores::Chave chave)
{
    try {
        orv::Variante servico(orv::CriaObjecto(classeServico));
        // The service already exists when the key is read, so a class that cannot be created
        // raises before the key file is touched.
        orv::Chama(servico, QStringLiteral("AbrePlataforma"), linha, ChavesAdaptadores::Le(chave));
        return servico;
    } catch (...) {
        throw orv::CapturaErro();
    }
}

}  // namespace RotinasAdaptador

}  // namespace tessaly
