// The report of one run, built as the run tells each company's outcome: one
// piece of code for every program of Tessaly, so that the window and
// tessaly-run write the same document.
#pragma once

#include "tessaly/core/report/RelatorioJson.h"
#include "tessaly/core/run/ChaveEmpresa.h"
#include "tessaly/core/run/ExecucaoEmMassa.h"
#include "tessaly/core/run/RegistoPartilhado.h"
#include "tessaly/core/run/TabelaVersoes.h"

#include <QString>
#include <cstddef>
#include <vector>

namespace orv {
class Erro;
}

namespace tessaly {

class RecolhaLinhas;

// The release code of an entry ("A6", "C1"): its adapter class without "cls".
QString CodigoVersao(const EntradaVersao& entrada);

// True when `lido` is the report of a run of this entry (release and line)
// and instance; names compared ignoring letter case.
bool RelatorioDaInstancia(const RelatorioLido& lido, const EntradaVersao& entrada, const QString& instancia);

// True when the company `empresa` is the one `pedida` names: the same code,
// and the same year when `pedida` names one.
bool NomeiaEmpresa(const EmpresaDaChave& pedida, const EmpresaDaChave& empresa);

class RelatorioDoRun {
public:
    // Every company of `marcadas`, in run order, not run until told; the run
    // starts now. `ensaio`: a pre-flight, whose outcomes are reachable or not.
    RelatorioDoRun(const EntradaVersao& entrada, const QString& instancia, bool ensaio,
                   const std::vector<EmpresaMarcada>& marcadas);
    // A run that ended before its companies were listed: those it was asked
    // for, by code (and year), not run, their names and databases unknown.
    RelatorioDoRun(const EntradaVersao& entrada, const QString& instancia, bool ensaio,
                   const std::vector<EmpresaDaChave>& pedidas);

    // A company's outcome, as AcompanhamentoRun::desfecho tells it (on the
    // run's thread; nothing else reads the report meanwhile). A company the
    // run stopped at before its text stays not run, with its database and
    // the error.
    void Regista(const DesfechoEmpresa& desfecho);
    // The run raised `erro` after the text had reached `processadas`
    // companies; `peloUtilizador`: it was the user's stop. A company the text
    // reached whose outcome was never told (the run raised before its text
    // ended) cannot be called a success: it failed on that error.
    void RegistaParagem(const orv::Erro& erro, bool peloUtilizador, std::size_t processadas);
    // The user left the run (RegistoPartilhado::Abandona): the company whose
    // text had not ended is of unknown outcome, the rest not run.
    void RegistaAbandono(const RunAbandonado& abandonado);
    // The run gathers the rows its text returns through `recolha`, which
    // outlives every Termina: whether its file took the target's place, or
    // what kept it from it, is read there.
    void DefineRecolha(const RecolhaLinhas& recolha);
    // The report, its end time now.
    const Relatorio& Termina();

    const Relatorio& Dados() const { return mRelatorio; }

private:
    Relatorio mRelatorio;
    const RecolhaLinhas* mRecolha = nullptr;
};

}  // namespace tessaly
