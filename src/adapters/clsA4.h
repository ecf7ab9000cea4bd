// Release adapter of the main line's release A4: binds to an instance, checks
// an administrator's login, lists the companies and opens the platform
// through the components of release A6, which serve A4 too, opening the
// platform with A4's own access key.
#pragma once

#include "Variante.h"

#include <QString>
#include <cstdint>

class clsA4 {
public:
    clsA4() = default;
    clsA4(const clsA4&) = delete;
    clsA4& operator=(const clsA4&) = delete;

    // The instance name given to the last Inicializa, as the platform spells it.
    QString Instancia() const;
    // Binds to the instance and makes its engine. The name is kept even when
    // that fails; a failure drops any engine bound before and raises.
    void Inicializa(const QString& strInstancia, int32_t enuLinha);
    // True when the instance has at least one user.
    bool ExistemUtilizadores();
    // True only for an administrator whom the platform accepts. Shows its own
    // message for each refusal and never raises.
    bool ValidaLogin(const QString& strUtilizador, const QString& strPassword);
    // The engine's collection of companies (Codigo, IDNome).
    orv::Variante ListaEmpresas();
    // A new data service, opened for the release; the caller closes it. The
    // service may change the caller's `enuLinha`.
    orv::Variante AbrePlataforma(int32_t& enuLinha);

private:
    void CarregaMotor(int32_t& enuLinha);

    orv::Variante mobjMotor{orv::RefObjecto()};
    QString mstrInstancia;
};
