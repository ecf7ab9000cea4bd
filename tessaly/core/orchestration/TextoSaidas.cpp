/*
 * Words the refusal of an output path from numbered texts. TextoRecusaSaidas names the output, or
 * the two that share a file, and for a single output adds what TextoRazaoDestino says of its path.
 * The kind of reason is used as an index into kTextos, so that table and RazaoDestino::Tipo must
 * change together.
 */
#include "tessaly/core/orchestration/TextoSaidas.h"

#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"

#include <system_error>

namespace tessaly {

namespace {

QString Formata(int32_t numero, std::initializer_list<orv::Variante> valores)
{
    const std::vector<orv::Variante> lista(valores);
    return StdGlobalizacao::FormataTexto(StdGlobalizacao::DaTextoRecurso(QStringLiteral("ADM"), numero, basSubs::lngIdioma),
                                         lista);
}

// The text of each kind, in the order of RazaoDestino::Tipo.
constexpr int32_t kTextos[] = {
    8271, 8272, 8273, 8274, 8275,        // what stands there
    8276, 8277, 8278, 8279, 8280, 8281,  // a link to it
    8282, 8283,                          // the name itself
    8284, 8285, 8286, 8287,              // its folder
    8288,                                // another user's file
};
// Catches a kind added or removed before FicheiroAlheio, which must stay last; two numbers swapped
// in the table would still compile.
static_assert(std::size(kTextos) == static_cast<std::size_t>(RazaoDestino::Tipo::FicheiroAlheio) + 1);

}  // namespace

QString TextoRazaoDestino(const RazaoDestino& razao)
{
    const int32_t numero = kTextos[static_cast<std::size_t>(razao.tipo)];
    // Every kind gets the same two values in the same order: the folder, then the system's message
    // for the error number.
    return Formata(numero, {razao.pasta, QString::fromStdString(std::generic_category().message(razao.erro))});
}

QString TextoRecusaSaidas(const std::vector<SaidaRun>& saidas, const RecusaSaidas& recusa)
{
    const SaidaRun& saida = saidas.at(recusa.indice);
    // `anterior` is the other output on the same file; standard output is named by text 8270
    // instead of its path.
    if (recusa.tipo == RecusaSaidas::Tipo::MesmoFicheiro)
        return Formata(8269, {saidas.at(recusa.anterior).nome, saida.nome,
                              ESaidaPadrao(saida.caminho) ? Formata(8270, {}) : saida.caminho});
    return QStringLiteral("%1 %2: %3").arg(saida.nome, saida.caminho, recusa.razao ? TextoRazaoDestino(*recusa.razao) : QString());
}

}  // namespace tessaly
