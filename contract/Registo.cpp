/*
 * One process-wide map pairs class identifiers with factories. CriaObjecto looks a factory up and
 * runs it, while RegistoTemporario swaps one in for a scope and then restores the earlier state.
 */
#include "contract/Registo.h"

namespace orv {

RegistoClasses& RegistoClasses::Global()
{
    static RegistoClasses registo;
    return registo;
}

void RegistoClasses::Regista(const QString& classId, FabricaObjecto fabrica)
{
    // A new spelling of a registered identifier replaces its factory.
    mFabricas.insert_or_assign(classId, std::move(fabrica));
}

void RegistoClasses::Remove(const QString& classId)
{
    mFabricas.erase(classId);
}

bool RegistoClasses::Contem(const QString& classId) const
{
    return mFabricas.count(classId) != 0;
}

// Gives a copy, so a factory being run survives even if it replaces or removes its own
// registration.
std::optional<FabricaObjecto> RegistoClasses::Fabrica(const QString& classId) const
{
    auto it = mFabricas.find(classId);
    if (it == mFabricas.end()) return std::nullopt;
    return it->second;
}

void LevantaNaoCriaObjecto(const QString& classId)
{
    Levanta(CodigoErro::ComponenteNaoCria, QStringLiteral("Automacao"),
            QStringLiteral("ActiveX component can't create object: %1").arg(classId));
}

RefObjecto CriaObjecto(const QString& classId)
{
    auto fabrica = RegistoClasses::Global().Fabrica(classId);
    // A registered std::function can itself be empty, and calling it would throw bad_function_call
    // instead of error 429.
    if (!fabrica || !*fabrica) LevantaNaoCriaObjecto(classId);
    RefObjecto objecto = (*fabrica)();
    if (!objecto) LevantaNaoCriaObjecto(classId);
    return objecto;
}

RegistoTemporario::RegistoTemporario(QString classId, FabricaObjecto fabrica)
    : mClassId(std::move(classId)), mAnterior(RegistoClasses::Global().Fabrica(mClassId))
{
    RegistoClasses::Global().Regista(mClassId, std::move(fabrica));
}

// Nested overrides of one identifier must end in reverse order: with F1 put over F0 and F2 over
// F1, ending the outer one first would leave F1 registered.
RegistoTemporario::~RegistoTemporario()
{
    if (mAnterior)
        RegistoClasses::Global().Regista(mClassId, *mAnterior);
    else
        RegistoClasses::Global().Remove(mClassId);
}

}  // namespace orv
