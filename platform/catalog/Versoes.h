// The releases of the platform that an installation can hold: the class
// identifiers of each release's components, its product lines, how its calls
// take the product line, and which access keys its data service accepts.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace orv {

// How a call receives the product line.
enum class FormaLinha {
    Referencia32,  // by reference to a 32-bit variable
    Valor32,       // a 32-bit value
    Valor16,       // a 16-bit value
    Nenhuma,       // not at all: the release has one fixed line
};

struct Versao {
    QString codigo;         // release code, as orvanta-admin takes it: "A6", "C", ...
    QString classeFabrica;  // engine factory, e.g. "MorvexA6.clsCriaMotorAdm"
    QString classeServico;  // data service, e.g. "DovraneA6.Dovrane"
    std::vector<int32_t> linhas;
    FormaLinha linhaFabrica;  // CriaMotorAdm's product-line argument
    FormaLinha linhaServico;  // the data service's AbrePlataforma product-line argument
    // ListaEmpresas takes one optional 16-bit listing option (every other
    // release's takes none).
    bool listaComOpcao;
    // Third line: companies keep one database per fiscal year, listed by
    // ListaExercicios.
    bool exercicios;
    // Names of the settings of the key file whose keys the data service accepts.
    QStringList chaves;

    bool TemLinha(int32_t linha) const;
    // The line a release without a product-line argument works in.
    int32_t LinhaFixa() const { return linhas.front(); }
};

// Every release, in release-code order.
const std::vector<Versao>& Versoes();

// The release of a code (matched without regard to case), or nullptr.
const Versao* VersaoPorCodigo(const QString& codigo);

// The release whose engine factory or data service has this class
// identifier (without regard to case), or nullptr.
const Versao* VersaoPorClasse(const QString& classId);

// The codes of every release, for messages: "A0, A1, ...".
QString CodigosVersoes();

}  // namespace orv
