// A release's real data service with a test's hooks on the calls a run makes
// of it and of its connections, for what a real database will not do on
// demand (a Close that fails) or to look at the window at the moment a
// company's text is sent.
#pragma once

#include "contract/Registo.h"

#include <functional>
#include <memory>

struct GanchosServico {
    // Each runs just before the real call, and may raise in its place.
    std::function<void()> execute;          // a connection's Execute: a company's text is sent
    std::function<void()> close;            // a connection's Close
    std::function<void()> cancel;           // a connection's Cancel, from another thread than the run's
    std::function<void()> fechaPlataforma;  // the service's FechaPlataforma
};

// Registers the watched service under the release's class identifier while
// it lives, over the real one registered before.
class ServicoVigiado {
public:
    ServicoVigiado(const QString& classeServico, std::shared_ptr<GanchosServico> ganchos);

private:
    orv::RegistoTemporario mRegisto;
};
