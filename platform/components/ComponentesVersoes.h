// The components of every release, under their class identifiers: the engine
// factories <Morvex...>.clsCriaMotorAdm and the data services <Dovrane...>.Dovrane.
#pragma once

namespace orv {

// Registers a factory for each release's two class identifiers in
// RegistoClasses::Global(). Creating one opens the installation's catalog
// ($ORVANTA_HOME) read-only and raises 429 when there is no installation or
// the class is not installed in it; a catalog that cannot be read or is
// damaged raises the catalog's own error, so its details reach the user.
void RegistaComponentesVersoes();

}  // namespace orv
