/*
 * Swaps in a message-box handler that writes to mCaixas through `this`; mCostura, declared last,
 * withdraws it before the list dies.
 */
#include "CapturaCaixas.h"

CapturaCaixas::CapturaCaixas()
    : mCostura([this](basSubs::TipoCaixa tipo, const QString& titulo, const QString& texto) {
          mCaixas.push_back({tipo, titulo, texto});
      })
{
}

std::vector<QString> CapturaCaixas::Textos() const
{
    std::vector<QString> textos;
    for (const auto& c : mCaixas) textos.push_back(c.texto);
    return textos;
}
