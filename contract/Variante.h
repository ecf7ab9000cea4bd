// A late-bound value, as the platform's components pass and return them: empty,
// null, Boolean, 16- and 32-bit integers, double, text, date, an object or an
// array of bytes (a binary value of a database), or a reference to a caller's
// variable that the callee may change.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <concepts>
#include <cstdint>
#include <memory>
#include <variant>

namespace orv {

class Objecto;
using RefObjecto = std::shared_ptr<Objecto>;

enum class TipoVariante { Vazio, Nulo, Booleano, Inteiro16, Inteiro32, Duplo, Texto, Data, Objecto, Bytes };

QString NomeTipo(TipoVariante tipo);

class Variante {
public:
    struct Nulo {
        bool operator==(const Nulo&) const = default;
    };

    Variante() = default;
    Variante(Nulo) : mValor(Nulo{}) {}
    Variante(bool valor) : mValor(valor) {}
    Variante(int16_t valor) : mValor(valor) {}
    Variante(int32_t valor) : mValor(valor) {}
    Variante(double valor) : mValor(valor) {}
    Variante(QString valor) : mValor(std::move(valor)) {}
    Variante(const char* valor) : mValor(QString::fromUtf8(valor)) {}
    Variante(QDateTime valor) : mValor(std::move(valor)) {}
    Variante(RefObjecto valor) : mValor(std::move(valor)) {}
    Variante(QByteArray valor) : mValor(std::move(valor)) {}
    template <typename T>
        requires(std::derived_from<T, class Objecto> && !std::same_as<T, class Objecto>)
    Variante(std::shared_ptr<T> valor) : mValor(RefObjecto(std::move(valor))) {}

    // A by-reference argument: the callee reads and writes `alvo`, which must
    // outlive the call.
    static Variante Referencia(Variante& alvo);

    bool PorReferencia() const { return mAlvo != nullptr; }
    // The type of the value, looking through a reference.
    TipoVariante Tipo() const;

    bool EVazio() const { return Tipo() == TipoVariante::Vazio; }
    bool ENulo() const { return Tipo() == TipoVariante::Nulo; }

    // Strict readers: the value must hold exactly this type, else error 13.
    bool Booleano() const;
    int16_t Inteiro16() const;
    int32_t Inteiro32() const;
    double Duplo() const;
    const QString& Texto() const;
    const QDateTime& Data() const;
    // An object, or nullptr for an empty object reference.
    RefObjecto Objecto() const;
    const QByteArray& Bytes() const;

    // Conversions as late binding makes them: any number to a 32-bit integer
    // (error 6 when it does not fit, 13 for text that is not a number), any
    // value but null and bytes to text (error 94 for null, 13 for bytes, which
    // have no text of their own), numbers and Booleans to
    // Boolean.
    int32_t ComoInteiro32() const;
    QString ComoTexto() const;
    bool ComoBooleano() const;

    // Writes through a reference, or replaces the value itself.
    void Atribui(const Variante& valor);
    // The value itself, without a reference.
    Variante Valor() const;

private:
    using Dados = std::variant<std::monostate, Nulo, bool, int16_t, int32_t, double, QString, QDateTime, RefObjecto, QByteArray>;
    const Dados& Alvo() const { return mAlvo ? mAlvo->mValor : mValor; }

    Dados mValor;
    Variante* mAlvo = nullptr;
};

}  // namespace orv
