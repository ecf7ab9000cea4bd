// The report for programs of a run: one JSON document, in English
// snake_case, replaced as a whole (written beside, then renamed).
#pragma once

#include "tessaly/core/run/ExecucaoEmMassa.h"
#include "tessaly/core/run/RecolhaLinhas.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tessaly {

struct Relatorio {
    QString versao;                // release, e.g. "A6"
    std::optional<int32_t> linha;  // product line; none outside the main line
    QString entrada;               // the entry's name as the release list shows it
    QString instancia;
    bool ensaio = false;           // a pre-flight
    QDateTime inicio, fim;
    std::optional<ErroEmpresa> paragem;  // the error that stopped the run
    bool paradaUtilizador = false;
    std::vector<DesfechoEmpresa> empresas;   // in run order
    QString recolha;                         // the file of the gathered rows; empty: none
    bool recolhaEscrita = false;             // it took that name's place at the end
    std::optional<ErroEmpresa> falhaRecolha; // what kept it from it
    std::vector<ColunaAlterada> colunasAlteradas;  // whose values a driver may have altered
};

// How many of the report's companies had this outcome.
int ContaDesfecho(const Relatorio& relatorio, Desfecho desfecho);

QByteArray RelatorioEmJson(const Relatorio& relatorio);
// Replaces the file ("-": writes to standard output); raises as
// FicheiroSubstituto does.
void GravaRelatorio(const QString& caminho, const Relatorio& relatorio);

// The largest report read back, as for an SQL text.
constexpr qint64 kTamanhoMaximoRelatorio = 64 * 1024 * 1024;

// An earlier report, read back for a run of only what failed: the companies
// it lists as failed or not run. Raises (65's cause: the file) when it is no
// regular file (a FIFO is never waited on), is larger than
// kTamanhoMaximoRelatorio, cannot be read, is no report (a field missing or
// not of its type, an unknown outcome, totals that are not its companies'),
// or is a pre-flight's.
struct RelatorioLido {
    QString versao;
    std::optional<int32_t> linha;
    QString instancia;
    std::vector<EmpresaDaChave> porExecutar;
    std::vector<EmpresaDaChave> desconhecidas;  // whose outcome cannot be known: not run again
    // The run stopped before it had its companies' list: the report names
    // none, though none ran.
    bool paradoSemEmpresas = false;
};
RelatorioLido LeRelatorio(const QString& caminho);

}  // namespace tessaly
