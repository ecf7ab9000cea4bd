#include "Componentes.h"

#include "FuncoesGlobais.h"
#include "Registo.h"

#include <memory>

namespace orv {

void RegistaComponentes()
{
    RegistoClasses::Global().Regista(kClasseFuncoesGlobais, [] { return std::make_shared<FuncoesGlobais>(); });
}

}  // namespace orv
