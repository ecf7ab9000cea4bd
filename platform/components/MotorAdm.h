// The administration engine of one instance, as the engine factory hands it
// out: its users (ListaUtilizadores, Utilizadores.Login, Utilizadores.Edita)
// and its companies (ListaEmpresas; ListaExercicios in the third line).
#pragma once

#include "contract/Objecto.h"
#include "platform/catalog/Catalogo.h"
#include "platform/catalog/Versoes.h"

#include <memory>

namespace orv {

class MotorAdm : public ObjectoComMembros {
public:
    MotorAdm(const Versao& versao, std::shared_ptr<Catalogo> catalogo, Instancia instancia);
    QString NomeClasse() const override { return mPrefixo + QStringLiteral(".clsMotorAdm"); }

private:
    const Versao& mVersao;
    QString mPrefixo;  // "MorvexA6"
    std::shared_ptr<Catalogo> mCatalogo;
    Instancia mInstancia;
};

}  // namespace orv
