/*
 * Levanta and its fixed-wording wrappers throw an Erro and record nothing themselves. A handler
 * then calls CapturaErro, which converts the exception in flight and stores it in the single
 * static state behind ErroActual, where it stays until it is overwritten or cleared.
 */
#include "contract/Erro.h"

#include <new>

namespace orv {

// mTexto is built from the members because the parameters have been moved from by then, so it must
// stay declared after them. Error 91 from Automacao gives "91 (Automacao): Object variable not
// set".
Erro::Erro(int32_t numero, QString origem, QString descricao)
    : mNumero(numero), mOrigem(std::move(origem)), mDescricao(std::move(descricao)),
      mTexto(QStringLiteral("%1 (%2): %3").arg(mNumero).arg(mOrigem, mDescricao).toStdString())
{
}

void Levanta(int32_t numero, const QString& origem, const QString& descricao)
{
    throw Erro(numero, origem, descricao);
}

void LevantaMembroDesconhecido(const QString& origem, const QString& membro)
{
    Levanta(CodigoErro::MembroDesconhecido, origem,
            QStringLiteral("Object doesn't support this property or method: %1").arg(membro));
}

void LevantaTiposIncompativeis(const QString& origem, const QString& detalhe)
{
    Levanta(CodigoErro::TiposIncompativeis, origem, QStringLiteral("Type mismatch: %1").arg(detalhe));
}

void LevantaNumeroArgumentos(const QString& origem, const QString& membro)
{
    Levanta(CodigoErro::NumeroArgumentos, origem,
            QStringLiteral("Wrong number of arguments or invalid property assignment: %1").arg(membro));
}

void LevantaObjectoNaoDefinido(const QString& origem)
{
    Levanta(CodigoErro::ObjectoNaoDefinido, origem, QStringLiteral("Object variable not set"));
}

EstadoErro& ErroActual()
{
    static EstadoErro estado;
    return estado;
}

void DefineErroActual(const Erro& erro)
{
    ErroActual() = EstadoErro{erro.Numero(), erro.Origem(), erro.Descricao()};
}

void LimpaErroActual()
{
    ErroActual() = EstadoErro{};
}

Erro ErroDaExcepcao(std::exception_ptr excepcao)
{
    // Erro and bad_alloc both derive from std::exception, so their handlers must come before the
    // general one. The pointer must not be null: rethrowing a null one is undefined.
    try {
        std::rethrow_exception(excepcao);
    } catch (const Erro& erro) {
        return erro;
    } catch (const std::bad_alloc&) {
        return Erro(7, QStringLiteral("Tessaly"), QStringLiteral("Out of memory"));
    } catch (const std::exception& outro) {
        return Erro(CodigoErro::ChamadaInvalida, QStringLiteral("Tessaly"), QString::fromLocal8Bit(outro.what()));
    } catch (...) {
        return Erro(CodigoErro::ChamadaInvalida, QStringLiteral("Tessaly"), QStringLiteral("Unknown failure"));
    }
}

Erro CapturaErro()
{
    Erro erro = ErroDaExcepcao(std::current_exception());
    DefineErroActual(erro);
    return erro;
}

}  // namespace orv
