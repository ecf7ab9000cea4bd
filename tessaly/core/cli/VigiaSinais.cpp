/*
 * Turns SIGINT and SIGTERM into ordinary calls on a thread: the handler writes a byte to a pipe,
 * and Vigia reads it and picks the function by the running count. Handler and former actions are
 * process-wide state, so two watchers must not overlap.
 */
#include "tessaly/core/cli/VigiaSinais.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace tessaly {

namespace {

// The pipe's writing end for the handler; one watcher at a time.
std::atomic<int> gEscrita{-1};
struct sigaction gAnteriorInt, gAnteriorTerm;

constexpr char kSinal = 'S';
constexpr char kFim = 'F';

// Async-signal-safe only: write(2), errno kept.
extern "C" void AoSinal(int)
{
    const int erro = errno;
    const int fd = gEscrita.load();
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t n = write(fd, &kSinal, 1);
    }
    errno = erro;
}

}  // namespace

VigiaSinais::VigiaSinais(std::function<void()> aoPrimeiro, std::function<void()> aoSegundo)
    : mAoPrimeiro(std::move(aoPrimeiro)), mAoSegundo(std::move(aoSegundo))
{
    if (pipe2(mTubo, O_CLOEXEC) != 0) return;  // no pipe: the signals keep their default, ending the program
    // Set before the handlers are installed, so that a first signal finds the pipe.
    gEscrita = mTubo[1];
    struct sigaction accao {};
    accao.sa_handler = AoSinal;
    sigemptyset(&accao.sa_mask);
    accao.sa_flags = SA_RESTART;
    sigaction(SIGINT, &accao, &gAnteriorInt);
    sigaction(SIGTERM, &accao, &gAnteriorTerm);
    mFio = std::thread([this] { Vigia(); });
}

VigiaSinais::~VigiaSinais()
{
    if (mTubo[1] < 0) return;
    sigaction(SIGINT, &gAnteriorInt, nullptr);
    sigaction(SIGTERM, &gAnteriorTerm, nullptr);
    gEscrita = -1;
    // The end byte queues behind signals already written, which Vigia therefore handles first. The
    // pipe is closed only after the join, since the thread reads from it.
    while (write(mTubo[1], &kFim, 1) < 0 && errno == EINTR) {
    }
    if (mFio.joinable()) mFio.join();
    close(mTubo[0]);
    close(mTubo[1]);
}

void VigiaSinais::Vigia()
{
    for (;;) {
        char c = 0;
        const ssize_t n = read(mTubo[0], &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || c == kFim) return;
        const int pedidos = ++mPedidos;
        if (pedidos == 1 && mAoPrimeiro) mAoPrimeiro();
        // A third or later signal calls this again.
        if (pedidos >= 2 && mAoSegundo) mAoSegundo();
    }
}

}  // namespace tessaly
