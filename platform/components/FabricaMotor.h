// The engine factory of a release (class "<Morvex...>.clsCriaMotorAdm"):
// CriaMotorAdm hands out the administration engine of one instance.
#pragma once

#include "contract/Objecto.h"
#include "platform/catalog/Catalogo.h"
#include "platform/catalog/Versoes.h"

#include <memory>

namespace orv {

class FabricaMotor : public ObjectoComMembros {
public:
    FabricaMotor(const Versao& versao, std::shared_ptr<Catalogo> catalogo);
    QString NomeClasse() const override { return mVersao.classeFabrica; }

private:
    Variante CriaMotorAdm(Argumentos& args);

    const Versao& mVersao;
    std::shared_ptr<Catalogo> mCatalogo;
};

}  // namespace orv
