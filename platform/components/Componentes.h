// Registers the platform's components with the class registry, as installing
// the platform does on Windows.
#pragma once

namespace orv {

// Global functions and branding are always available; each release's engine
// factory and data service answer 429 unless the catalog has it installed.
void RegistaComponentes();

}  // namespace orv
