#include "tessaly/core/run/ParagemRun.h"

#include "contract/Objecto.h"
#include "tessaly/core/run/ExecucaoEmMassa.h"

#include <thread>

namespace tessaly {

// One cancel on a thread of its own. The thread holds the connection (so it
// outlives the run's release of it) and this state; joined once it has
// returned, else detached: an engine may never answer.
struct ParagemRun::Cancelamento {
    std::shared_ptr<std::atomic<bool>> terminado = std::make_shared<std::atomic<bool>>(false);
    std::thread fio;

    bool Terminado() const { return terminado->load(); }
    ~Cancelamento()
    {
        if (!fio.joinable()) return;
        if (Terminado()) fio.join();
        else fio.detach();
    }
};

ParagemRun::ParagemRun() = default;

ParagemRun::~ParagemRun()
{
    const std::lock_guard fecho(mFecho);
    mCancelamento.reset();
}

bool ParagemRun::TextoEmCurso() const
{
    const std::lock_guard fecho(mFecho);
    return mEmCurso.Tipo() == orv::TipoVariante::Objecto;
}

bool ParagemRun::Interrompe()
{
    const std::lock_guard fecho(mFecho);
    if (mEmCurso.Tipo() != orv::TipoVariante::Objecto) return false;
    if (!mInterrompida) mInterrompida = std::chrono::steady_clock::now();
    if (mCancelamento && !mCancelamento->Terminado()) return true;
    auto cancelamento = std::make_unique<Cancelamento>();
    cancelamento->fio = std::thread([ligacao = mEmCurso, terminado = cancelamento->terminado] {
        try {
            orv::Chama(ligacao, QStringLiteral("Cancel"));
        } catch (...) {
            // The engine cannot cancel. The current error belongs to the
            // run's thread and is left alone.
        }
        *terminado = true;
    });
    // The previous one has returned: joined here.
    mCancelamento = std::move(cancelamento);
    return true;
}

bool ParagemRun::PodeAbandonar() const
{
    {
        const std::lock_guard fecho(mFecho);
        if (!mInterrompida || std::chrono::steady_clock::now() - *mInterrompida < kEsperaAbandono) return false;
    }
    return mRegisto.Aberto();
}

void ParagemRun::Acompanha(AcompanhamentoRun& acompanhamento)
{
    acompanhamento.pedidaParagem = [this] { return Pedida(); };
    acompanhamento.ligacaoEmCurso = [this](const orv::Variante* ligacao) {
        const std::lock_guard fecho(mFecho);
        mEmCurso = ligacao ? *ligacao : orv::Variante();
    };
    acompanhamento.registo = &mRegisto;
}

}  // namespace tessaly
