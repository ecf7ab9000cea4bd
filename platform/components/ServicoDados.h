// The data service of a release (class "<Dovrane...>.Dovrane"): opened with
// the release's product line and access key, it names and opens the company
// databases of the release's instances (BaseDados), until FechaPlataforma.
#pragma once

#include "contract/Objecto.h"
#include "platform/catalog/Catalogo.h"
#include "platform/catalog/Versoes.h"

#include <memory>

namespace orv {

class ServicoDados : public ObjectoComMembros {
public:
    ServicoDados(const Versao& versao, std::shared_ptr<Catalogo> catalogo);
    QString NomeClasse() const override;

    // What the service and its BaseDados objects share: a BaseDados object
    // taken before FechaPlataforma stops working with it.
    struct Estado;

private:
    std::shared_ptr<Estado> mEstado;
    RefObjecto mBaseDados;
};

}  // namespace orv
