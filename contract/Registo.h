// Creation of objects by class identifier, over the registry of the classes
// installed in this process.
#pragma once

#include "contract/Objecto.h"

#include <QString>
#include <functional>
#include <map>
#include <optional>

namespace orv {

using FabricaObjecto = std::function<RefObjecto()>;

class RegistoClasses {
public:
    static RegistoClasses& Global();

    // Registers (or replaces) the factory of a class identifier. Identifiers
    // are matched without regard to case.
    void Regista(const QString& classId, FabricaObjecto fabrica);
    void Remove(const QString& classId);
    bool Contem(const QString& classId) const;
    std::optional<FabricaObjecto> Fabrica(const QString& classId) const;

private:
    // Ordered without regard to case, so that a look-up lowers no name.
    struct SemCaixa {
        bool operator()(const QString& a, const QString& b) const { return a.compare(b, Qt::CaseInsensitive) < 0; }
    };
    std::map<QString, FabricaObjecto, SemCaixa> mFabricas;
};

// A new object of the class. Error 429 when the identifier is not registered,
// or when its factory gives nothing; a factory's own error goes on unchanged.
RefObjecto CriaObjecto(const QString& classId);

// Registers a factory for its own lifetime and puts back what was there before.
class RegistoTemporario {
public:
    RegistoTemporario(QString classId, FabricaObjecto fabrica);
    ~RegistoTemporario();
    RegistoTemporario(const RegistoTemporario&) = delete;
    RegistoTemporario& operator=(const RegistoTemporario&) = delete;

private:
    QString mClassId;
    std::optional<FabricaObjecto> mAnterior;
};

[[noreturn]] void LevantaNaoCriaObjecto(const QString& classId);

}  // namespace orv
