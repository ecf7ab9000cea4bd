// Release adapter of the third line's release C1: binds to an instance, checks
// an administrator's login, lists the companies and opens the platform
// through the release's own engine factory and data service.
// This line lists one element per company and fiscal year.
#pragma once

#include "Variante.h"

#include <QString>
#include <cstdint>

class clsC1 {
public:
    clsC1() = default;
    clsC1(const clsC1&) = delete;
    clsC1& operator=(const clsC1&) = delete;

    // The instance name given to the last Inicializa, as the platform spells it.
    QString Instancia() const;
    // Binds to the instance and makes its engine. The name is kept even when
    // that fails; a failure drops any engine bound before and raises.
    void Inicializa(const QString& strInstancia);
    // True when the instance has at least one user.
    bool ExistemUtilizadores();
    // True only for an administrator whom the platform accepts. Shows its own
    // message for each refusal and never raises.
    bool ValidaLogin(const QString& strUtilizador, const QString& strPassword);
    // The engine's collection of fiscal years, one element per company and
    // year (Codigo, Ano, IDNome), asked of its ListaExercicios.
    orv::Variante ListaEmpresas();
    // A new data service, opened for the release; the caller closes it.
    orv::Variante AbrePlataforma();

private:
    void CarregaMotor();

    orv::Variante mobjMotor{orv::RefObjecto()};
    QString mstrInstancia;
};
