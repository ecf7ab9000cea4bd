// What the release adapters do alike. The adapter class hands each routine
// its release's class identifiers, arguments, key and texts from the table of
// differences, so that the calling, the messages and the clean-up on failure
// are written once. Used only by the adapter class.
#pragma once

#include "contract/Variante.h"
#include "tessaly/core/adapters/ChavesAdaptadores.h"
#include "tessaly/core/adapters/DiferencasVersoes.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <variant>

namespace tessaly {

namespace RotinasAdaptador {

// A variable of the adapter or of its caller lent by reference to one
// platform call. The call sees a value of the variable's own type; what the
// callee leaves there is copied back when the loan ends, on every path
// (a value that cannot become the variable's type leaves it as it was).
class Emprestimo {
public:
    explicit Emprestimo(int32_t& variavel);
    explicit Emprestimo(QString& variavel);
    ~Emprestimo();
    Emprestimo(const Emprestimo&) = delete;
    Emprestimo& operator=(const Emprestimo&) = delete;

    // The by-reference argument; valid while the loan lasts.
    orv::Variante Referencia() { return orv::Variante::Referencia(mValor); }

private:
    std::variant<int32_t*, QString*> mVariavel;
    orv::Variante mValor;
};

// The engine reference of an adapter that is not bound: an empty object.
orv::Variante MotorVazio();

// The value a call is given for a constant argument of the table: a 16- or
// 32-bit integer of exactly that width. None for kNenhum, and for
// kReferencia, which is no constant: the adapter lends its variable instead.
std::optional<orv::Variante> Constante(const DiferencasVersoes::Argumento& argumento);

// Makes the administration engine: creates the factory `classeFabrica` and
// calls its CriaMotorAdm with the product-line argument `linha` (none for a
// two-argument call), an empty object reference and `instancia` by
// reference, which keeps the factory's spelling. The factory is released on
// every path. On failure `motor` is emptied and the error goes on unchanged.
void CarregaMotor(orv::Variante& motor, const QString& classeFabrica, const std::optional<orv::Variante>& linha,
                  QString& instancia);

// True when the engine's instance has at least one user. Errors, the empty
// engine's among them, go on unchanged.
bool ExistemUtilizadores(const orv::Variante& motor);

// True only for a user whom Login accepts and who is an administrator. Each
// refusal that Login explains shows its information text (wrong password:
// `textoPalavraChave`); any error shows the warning 8125 with the error's
// number and description. Never raises.
bool ValidaLogin(const orv::Variante& motor, const QString& strUtilizador, const QString& strPassword,
                 int32_t textoPalavraChave);

// The engine's company collection, as it comes from its member `membro`
// called with `argumento` (or none). Errors, the empty engine's among them,
// go on unchanged.
orv::Variante ListaEmpresas(const orv::Variante& motor, const QString& membro,
                            const std::optional<orv::Variante>& argumento);

// A new data service of `classeServico`, opened with AbrePlataforma(`linha`,
// the access key `chave` by value). On failure the service is released and
// the error goes on unchanged.
orv::Variante AbrePlataforma(const QString& classeServico, const orv::Variante& linha, ChavesAdaptadores::Chave chave);

}  // namespace RotinasAdaptador

}  // namespace tessaly
