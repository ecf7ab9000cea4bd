/*
 * Writes bytes to standard output with SIGPIPE blocked on the calling thread for just that long,
 * so a closed pipe comes back as EPIPE and is raised as an error.
 */
#include "tessaly/core/system/SaidaPadrao.h"

#include "tessaly/core/system/SubstituiFicheiro.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <pthread.h>
#include <unistd.h>

namespace tessaly {

namespace {

// SIGPIPE blocked on this thread while it lives; one that a write here
// raised is taken off the thread before it is unblocked.
class SemSigPipe {
public:
    SemSigPipe()
    {
        sigemptyset(&mPipe);
        sigaddset(&mPipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &mPipe, &mAntes);
        sigset_t pendentes;
        sigpending(&pendentes);
        // Standard signals do not queue, so one pending before the write would merge with ours;
        // the destructor then leaves it pending.
        mJaPendente = sigismember(&pendentes, SIGPIPE) == 1;
    }
    ~SemSigPipe()
    {
        if (mLevantado && !mJaPendente) {
            const timespec agora{};
            // The zero timeout only polls: where SIGPIPE is ignored nothing is pending, and
            // waiting would hang.
            sigtimedwait(&mPipe, nullptr, &agora);
        }
        pthread_sigmask(SIG_SETMASK, &mAntes, nullptr);
    }
    SemSigPipe(const SemSigPipe&) = delete;
    SemSigPipe& operator=(const SemSigPipe&) = delete;
    void Levantado() { mLevantado = true; }

private:
    sigset_t mPipe{}, mAntes{};
    bool mJaPendente = false;
    bool mLevantado = false;
};

}  // namespace

void EscreveSaidaPadrao(QByteArrayView dados, const QString& origem)
{
    int erro = 0;
    {
        SemSigPipe semSinal;
        erro = EscreveTudo(STDOUT_FILENO, dados);
        if (erro == EPIPE) semSinal.Levantado();
    }
    // Raised after the block, with the thread's signal mask already restored.
    if (erro) FalhaEscrita(erro, origem, QStringLiteral("Cannot write to"), QStringLiteral("standard output"));
}

}  // namespace tessaly
