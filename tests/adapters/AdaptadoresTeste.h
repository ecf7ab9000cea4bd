// The nine adapter classes behind one test interface, and the table of what
// each one's release wants, so that one set of cases runs against every class.
#pragma once

#include "contract/Erro.h"
#include "contract/Variante.h"
#include "tessaly/core/adapters/ChavesAdaptadores.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

// Drives one adapter object. A main-line adapter gets the product line
// `linha` at Inicializa, and its AbrePlataforma is lent `linha` itself, as the
// run lends its own variable.
class Condutor {
public:
    virtual ~Condutor() = default;
    virtual bool LinhaPrincipal() const = 0;
    virtual QString Instancia() const = 0;
    virtual void Inicializa(const QString& strInstancia) = 0;
    virtual bool ExistemUtilizadores() = 0;
    virtual bool ValidaLogin(const QString& strUtilizador, const QString& strPassword) = 0;
    virtual orv::Variante ListaEmpresas() = 0;
    virtual orv::Variante AbrePlataforma() = 0;

    int32_t linha = 0;
};

// One release adapter class and what its release wants, written out as the
// platform defines each release.
struct Release {
    const char* classe;
    bool linhaPrincipal;
    std::unique_ptr<Condutor> (*cria)(int32_t linha);
    const char* fabrica;       // engine-factory class identifier
    const char* servico;       // data-service class identifier
    tessaly::ChavesAdaptadores::Chave chave;
    const char* linhaMotor;    // CriaMotorAdm's product-line argument when driven with line 1; nullptr: none
    const char* linhaServico;  // the data service's AbrePlataforma's, likewise
    const char* lista;         // the engine's list call
    int32_t textoCodigo2;      // the text for Login's code 2
};

const std::vector<Release>& Releases();
const Release& ReleaseDe(const char* classe);
void PrintTo(const Release& r, std::ostream* os);

// The error a call raises, if any.
std::optional<orv::Erro> ErroDe(const std::function<void()>& accao);

namespace orv {
void PrintTo(const Erro& e, std::ostream* os);
void PrintTo(const EstadoErro& e, std::ostream* os);
}  // namespace orv
