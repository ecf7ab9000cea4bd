// One run as both programs carry it, the window and tessaly-run alike: the
// report built as each company ends, the user's stop and what counts as it,
// the leaving of a run whose engine does not answer, and the report written
// at every ending. A program derives from it with its own progress, its own
// way of carrying the work (the window's on a thread of its own) and its own
// outputs; it asks its own questions and takes the step NextStep names.
#pragma once

#include "contract/Erro.h"
#include "tessaly/core/report/AbandonoRun.h"
#include "tessaly/core/report/RelatorioDoRun.h"
#include "tessaly/core/run/AdaptadoresVersao.h"
#include "tessaly/core/run/ExecucaoEmMassa.h"
#include "tessaly/core/run/ParagemRun.h"
#include "tessaly/core/run/TabelaVersoes.h"

#include <QString>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace tessaly {

class RecolhaLinhas;

// What a run is asked to do.
struct PedidoRun {
    const EntradaVersao* entrada = nullptr;
    QString instancia;
    bool ensaio = false;       // a pre-flight: every database opened, nothing run
    QString caminhoLog;        // empty: Tessaly.txt in the temporary folder (a pre-flight: no log)
    bool abreLog = true;       // opened for the user once written
    RecolhaLinhas* recolha = nullptr;  // where the rows the text returns go; none: dropped
    // The data source's password, when its instance asks for one (AcompanhamentoRun).
    std::function<QString(const QString& utilizador)> pedePassword;
};

// How a run ended.
struct FimRun {
    bool peloUtilizador = false;       // the user's stop
    std::optional<orv::Erro> erro;     // any other stop: what stopped it
    std::size_t processadas = 0;       // the companies the text reached, from the first (a pre-flight: none)
    QString caminhoLog;                // empty when no log was written
};

// The step a user's next request to stop takes.
enum class PassoParagem {
    Nenhum,       // nothing to do now (no text runs to interrupt)
    Parar,        // stop after the current company
    Interromper,  // cancel the current company's text through its engine
    Abandonar,    // leave the run: its engine has not answered the interruption
};

// The user's stop as the run raises it.
orv::Erro ErroParagemUtilizador();

class ConducaoRun {
public:
    // `marcadas` outlives the run.
    ConducaoRun(const PedidoRun& pedido, const std::vector<EmpresaMarcada>& marcadas);
    virtual ~ConducaoRun() = default;
    ConducaoRun(const ConducaoRun&) = delete;
    ConducaoRun& operator=(const ConducaoRun&) = delete;

    // Runs `texto` in every company (a pre-flight: opens each database),
    // through Executa. A stop raised after the user asked for one is the
    // user's; any other is returned as the error (the log already says it).
    // The report is told where the run stopped and written (GravaRelatorio)
    // before this returns, whatever the ending.
    FimRun Corre(AdaptadoresVersao& versoes, const QString& texto);

    // From any thread but the run's.
    PassoParagem ProximoPasso() const;
    // Takes `passo`; Interromper: true when a cancel was sent. Abandonar
    // ends the process unless the run is finishing its record itself
    // (then false).
    bool Da(PassoParagem passo);
    bool ParagemPedida() const { return mParagem.Pedida(); }

    const Relatorio& Dados() const { return mRelatorio.Dados(); }

protected:
    // From the run's thread.
    virtual void Progresso(const QString& texto, int16_t percentagem) = 0;
    // A company's outcome, once the report holds it (run's thread).
    virtual void Desfecho(const DesfechoEmpresa&) {}
    // The log is written at `caminho` and is about to be opened: nothing is
    // left to stop (run's thread).
    virtual void LogEscrito(const QString& /*caminho*/) {}
    // Carries the run's work: on this thread unless the program gives it another.
    virtual void Executa(const std::function<void()>& trabalho) { trabalho(); }
    // A stop the program had from its user that the run never saw (it came
    // after the run's last look): recorded as the user's stop.
    virtual bool ParagemPorVer() const { return false; }
    // Writes the report where the program keeps it; `caminhoLog` empty when
    // no log was written. False when it was lost (the program says why).
    virtual bool GravaRelatorio(const Relatorio& relatorio, const QString& caminhoLog) = 0;
    // The run was left: told before its report is written.
    virtual void Abandonado(const RunAbandonado&, const Relatorio&) {}
    // The exit code of a left run.
    virtual int CodigoAbandono(const RunAbandonado&, bool /*relatorioGravado*/) { return kSaidaRunAbandonado; }

private:
    void Abandona();

    PedidoRun mPedido;
    const std::vector<EmpresaMarcada>& mMarcadas;
    RelatorioDoRun mRelatorio;
    ParagemRun mParagem;
    AcompanhamentoRun mAcompanhamento;
    QString mCaminhoLog;  // once written
};

}  // namespace tessaly
