// Errors of the automation layer: every failure travels as one exception type
// carrying a number, a source and a description, and a handler that catches one
// makes it the process-wide current error, which message boxes read.
#pragma once

#include <QString>
#include <cstdint>
#include <exception>
#include <string>

namespace orv {

// The automation runtime's standard error numbers, which both sides raise and
// read; each side names its own numbers beside these (the platform in
// platform/base/ErrosPlataforma.h, Tessaly's adapters in ChavesAdaptadores.h).
// Negative numbers are a component's own: the automation convention of an
// offset from 0x80040000.
namespace CodigoErro {
constexpr int32_t ChamadaInvalida = 5;          // invalid procedure call or argument
constexpr int32_t Transbordo = 6;               // overflow
constexpr int32_t IndiceForaDosLimites = 9;     // subscript out of range
constexpr int32_t TiposIncompativeis = 13;      // type mismatch
constexpr int32_t FicheiroNaoEncontrado = 53;   // file not found
constexpr int32_t FicheiroJaExiste = 58;        // file already exists
constexpr int32_t DiscoCheio = 61;              // disk full
constexpr int32_t PermissaoNegada = 70;         // permission denied
constexpr int32_t ErroAcessoFicheiro = 75;      // path/file access error
constexpr int32_t CaminhoNaoEncontrado = 76;    // path not found
constexpr int32_t ObjectoNaoDefinido = 91;      // object variable not set
constexpr int32_t UsoInvalidoNulo = 94;         // invalid use of null
constexpr int32_t ComponenteNaoCria = 429;      // can't create object
constexpr int32_t MembroDesconhecido = 438;     // object doesn't support this member
constexpr int32_t NumeroArgumentos = 450;       // wrong number of arguments
constexpr int32_t ChaveRepetida = 35602;        // key is not unique in collection
constexpr int32_t BaseComponentes = -2147221504; // 0x80040000: first number of a component's own errors
// A connection the server refused because it wants a password none gave.
constexpr int32_t PasswordEmFalta = BaseComponentes + 17;
// A connection the server refused for its login: the password or the user
// is wrong, and every connection of the run would be refused alike.
constexpr int32_t AutenticacaoRecusada = BaseComponentes + 18;
}  // namespace CodigoErro

class Erro : public std::exception {
public:
    Erro(int32_t numero, QString origem, QString descricao);

    int32_t Numero() const noexcept { return mNumero; }
    const QString& Origem() const noexcept { return mOrigem; }
    const QString& Descricao() const noexcept { return mDescricao; }
    const char* what() const noexcept override { return mTexto.c_str(); }

private:
    int32_t mNumero;
    QString mOrigem;
    QString mDescricao;
    std::string mTexto;
};

[[noreturn]] void Levanta(int32_t numero, const QString& origem, const QString& descricao);

// The standard failures of late binding, with their usual descriptions.
[[noreturn]] void LevantaMembroDesconhecido(const QString& origem, const QString& membro);
[[noreturn]] void LevantaTiposIncompativeis(const QString& origem, const QString& detalhe);
[[noreturn]] void LevantaNumeroArgumentos(const QString& origem, const QString& membro);
[[noreturn]] void LevantaObjectoNaoDefinido(const QString& origem);

// The current error, one per process, as a handler leaves it. Number 0 means none.
struct EstadoErro {
    int32_t Numero = 0;
    QString Origem;
    QString Descricao;
    bool operator==(const EstadoErro&) const = default;
};

EstadoErro& ErroActual();
void DefineErroActual(const Erro& erro);
void LimpaErroActual();

// Converts any exception into an Erro: an Erro stays as it is; anything else
// becomes error 5 (or 7 for memory) with its message as description.
Erro ErroDaExcepcao(std::exception_ptr excepcao);

// For use inside catch (...): makes the exception being handled the current
// error and returns it.
Erro CapturaErro();

}  // namespace orv
