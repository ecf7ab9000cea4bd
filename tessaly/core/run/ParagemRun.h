// A user's stop of a run, asked on another thread than the run's: the run
// stops before the next company; asked again while a company's text runs,
// that text is interrupted through its engine (the connection's Cancel, made
// on a thread of its own, so that an engine that never answers never holds
// the asking thread), which is that company's failure. When the engine has
// not answered an interruption within kEsperaAbandono, the run can be left.
#pragma once

#include "contract/Variante.h"
#include "tessaly/core/run/RegistoPartilhado.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

namespace tessaly {

struct AcompanhamentoRun;

// How long an interruption is waited for before the run can be left.
inline constexpr std::chrono::seconds kEsperaAbandono{5};

class ParagemRun {
public:
    ParagemRun();
    // A cancel still running is let be (its thread holds what it uses).
    ~ParagemRun();
    ParagemRun(const ParagemRun&) = delete;
    ParagemRun& operator=(const ParagemRun&) = delete;

    void Pede() { mPedida = true; }
    bool Pedida() const { return mPedida; }
    // True while a company's text runs.
    bool TextoEmCurso() const;
    // Asks the engine to cancel the text running now, without waiting for
    // it; false when none runs. While an earlier cancel has not returned, no
    // other is made. A Cancel the engine refuses is let be: the run still
    // stops after this company.
    bool Interrompe();
    // True once an interruption was asked kEsperaAbandono ago or more and
    // the run is still at its companies.
    bool PodeAbandonar() const;
    // Leaves the run (RegistoPartilhado::Abandona).
    std::optional<RunAbandonado> Abandona() { return mRegisto.Abandona(); }
    // Hooks a run's pedidaParagem, ligacaoEmCurso and record to this stop.
    void Acompanha(AcompanhamentoRun& acompanhamento);

private:
    struct Cancelamento;

    std::atomic<bool> mPedida{false};
    mutable std::mutex mFecho;
    orv::Variante mEmCurso;  // the connection whose text runs, or nothing
    std::optional<std::chrono::steady_clock::time_point> mInterrompida;  // the first interruption
    std::unique_ptr<Cancelamento> mCancelamento;  // the latest cancel's thread
    RegistoPartilhado mRegisto;
};

}  // namespace tessaly
