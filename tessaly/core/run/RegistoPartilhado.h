// The record of a run (its log and how far the text got), shared with a
// thread that may leave the run while the run's own thread is stuck in a
// driver call that never returns. The run changes its record only while it
// holds it (Escrita); leaving takes it for good, completes the log and
// writes it, so that a run's thread that ever wakes up writes nothing more.
#pragma once

#include "tessaly/core/log/clsLog.h"
#include "tessaly/core/run/ExecucaoEmMassa.h"

#include <QString>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <optional>
#include <vector>

namespace tessaly {

// What a run left by the user had done: the companies its text reached, and
// the last of them when its outcome had not been told yet.
struct RunAbandonado {
    std::size_t feitas = 0;
    // The company whose text was sent (its index, name and database); `desconhecido`
    // when the text had not ended, else its outcome as the text gave it.
    std::optional<DesfechoEmpresa> emCurso;
    bool desconhecido = false;
    QString caminhoLog;  // empty when the log could not be written
};

class RegistoPartilhado {
public:
    // Held by the run while it changes its record; blocks for good once the
    // run is left. Without a record, holds nothing.
    class Escrita {
    public:
        explicit Escrita(RegistoPartilhado* registo);
        Escrita(const Escrita&) = delete;
        Escrita& operator=(const Escrita&) = delete;

    private:
        std::unique_lock<std::mutex> mFecho;
    };

    // The run's side, on its thread: the record is open while this lives,
    // from the start of the run (its log begun; the texts a leave writes
    // are fetched here) until Conclui, after which the run finishes its
    // record itself. Conclui blocks for good when the run was left.
    class Vinculo {
    public:
        Vinculo(RegistoPartilhado* registo, clsLog& log, const std::vector<EmpresaMarcada>& marcadas, bool terceira,
                const AcompanhamentoRun* acompanhamento);
        ~Vinculo() { Conclui(); }
        Vinculo(const Vinculo&) = delete;
        Vinculo& operator=(const Vinculo&) = delete;
        void Conclui();

    private:
        RegistoPartilhado* mRegisto;
    };
    // Under Escrita: Comeca when the company `desfecho` tells (its index,
    // name and database) is about to get the text, TextoTerminado once its outcome is in the log, DesfechoDito once
    // it is told to the program.
    void Comeca(const DesfechoEmpresa& desfecho);
    void TextoTerminado(bool sucesso, const std::vector<ErroEmpresa>& erros);
    void DesfechoDito();

    // True while a Vinculo holds it open.
    bool Aberto() const { return mEstado.load() == Estado::Aberto; }
    // The leaving side, on any thread but the run's: takes the record for
    // good, ends the log with the company whose outcome cannot be known and
    // those not run, writes it (and opens it as the run would). Nothing when
    // the run is not at its companies (not started, or finishing its record).
    std::optional<RunAbandonado> Abandona();

private:
    enum class Estado { Livre, Aberto, Concluido, Abandonado };

    std::mutex mFecho;
    std::atomic<Estado> mEstado{Estado::Livre};
    clsLog* mLog = nullptr;
    const std::vector<EmpresaMarcada>* mMarcadas = nullptr;
    bool mTerceira = false;
    const AcompanhamentoRun* mAcompanhamento = nullptr;
    QString mTextoDesconhecido;   // 8170
    QString mTextoNaoExecutadas;  // 8138
    std::size_t mFeitas = 0;
    std::size_t mDitos = 0;
    std::optional<DesfechoEmpresa> mEmCurso;
    bool mTextoTerminado = false;
};

}  // namespace tessaly
