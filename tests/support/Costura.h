// Every seam of the program (message boxes, file dialogs, the viewer launch)
// has one shape: Define(new) puts `new` in place and returns the one it
// replaced, and an empty one means the system's. SubstituiCostura replaces
// one for as long as it lives and puts back the one it replaced, on every
// path out of a test.
#pragma once

#include <utility>

template <typename Funcao, Funcao (*Define)(Funcao)>
class SubstituiCostura {
public:
    explicit SubstituiCostura(Funcao substituta) : mAnterior(Define(std::move(substituta))) {}
    ~SubstituiCostura() { Define(std::move(mAnterior)); }
    SubstituiCostura(const SubstituiCostura&) = delete;
    SubstituiCostura& operator=(const SubstituiCostura&) = delete;

private:
    Funcao mAnterior;
};
