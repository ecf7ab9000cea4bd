/*
 * Fills the global class registry: two entries here are makers that build a new object at each
 * call, and the releases' own classes are added after them.
 */
#include "platform/components/Componentes.h"

#include "contract/Registo.h"
#include "platform/components/Branding.h"
#include "platform/components/ComponentesVersoes.h"
#include "platform/components/FuncoesGlobais.h"

#include <memory>

namespace orv {

void RegistaComponentes()
{
    RegistoClasses::Global().Regista(kClasseFuncoesGlobais, [] { return std::make_shared<FuncoesGlobais>(); });
    RegistoClasses::Global().Regista(kClasseBranding, [] { return std::make_shared<Branding>(); });
    RegistaComponentesVersoes();
}

}  // namespace orv
