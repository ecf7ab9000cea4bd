// Answers every message box of the program while it lives, and keeps what
// each one would have shown.
#pragma once

#include "Costura.h"
#include "tessaly/core/common/basSubs.h"

#include <QString>
#include <vector>

struct CaixaMostrada {
    basSubs::TipoCaixa tipo;
    QString titulo;
    QString texto;
};

class CapturaCaixas {
public:
    CapturaCaixas();
    CapturaCaixas(const CapturaCaixas&) = delete;
    CapturaCaixas& operator=(const CapturaCaixas&) = delete;

    const std::vector<CaixaMostrada>& Caixas() const { return mCaixas; }
    // The texts shown, in order.
    std::vector<QString> Textos() const;
    void Limpa() { mCaixas.clear(); }

private:
    std::vector<CaixaMostrada> mCaixas;
    SubstituiCostura<basSubs::MostradorCaixas, &basSubs::DefineMostradorCaixas> mCostura;
};
