// The engine's company list (ListaEmpresas) and, in the third line, its list
// of companies in fiscal years (ListaExercicios). Built from one query; each
// element is made when asked for and is no more than a position in the
// shared rows, so a list of tens of thousands costs little more than its rows.
#pragma once

#include "contract/Objecto.h"
#include "platform/catalog/Catalogo.h"

#include <memory>
#include <vector>

namespace orv {

class ColecaoEmpresas : public Colecao {
public:
    // `comAno`: elements answer Ano (the fiscal year) as well.
    ColecaoEmpresas(const QString& prefixoClasse, std::vector<Empresa> empresas, bool comAno);

    QString NomeClasse() const override;
    int32_t Conta() const override;
    // An element: Codigo, IDNome and, with years, Ano (16-bit).
    Variante Elemento(int32_t posicao) const override;

    struct Dados;

private:
    std::shared_ptr<const Dados> mDados;
};

}  // namespace orv
