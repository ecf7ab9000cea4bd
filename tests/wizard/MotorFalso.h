// An engine factory and engine that answer with what a test gives them, for
// the company lists and failures a real catalog refuses to hold (a repeated
// code, a third-line code of another length, a failing user count).
#pragma once

#include "contract/Objecto.h"
#include "contract/Registo.h"

#include <memory>
#include <optional>
#include <vector>

struct EmpresaFalsa {
    QString codigo;
    QString nome;
    std::optional<int32_t> ano;
};

struct MotorFalsoDados {
    int32_t utilizadores = 0;
    bool falhaUtilizadores = false;  // ListaUtilizadores raises
    int chamadasUtilizadores = 0;
    std::vector<EmpresaFalsa> empresas;
};

// Registers the fake factory under a class identifier while it lives.
class FabricaMotorFalsa {
public:
    FabricaMotorFalsa(const QString& classId, std::shared_ptr<MotorFalsoDados> dados);

private:
    orv::RegistoTemporario mRegisto;
};
