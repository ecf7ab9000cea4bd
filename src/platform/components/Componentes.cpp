/*
 * Fills the global class registry with a factory per class name, each call making a new object,
 * then runs RegistaComponentesVersoes for the rest.
 */
#include "Componentes.h"

#include "Branding.h"
#include "ComponentesVersoes.h"
#include "FuncoesGlobais.h"
#include "Registo.h"

#include <memory>

namespace orv {

void RegistaComponentes()
{
    RegistoClasses::Global().Regista(kClasseFuncoesGlobais, [] { return std::make_shared<FuncoesGlobais>(); });
    RegistoClasses::Global().Regista(kClasseBranding, [] { return std::make_shared<Branding>(); });
    RegistaComponentesVersoes();
}

}  // namespace orv
