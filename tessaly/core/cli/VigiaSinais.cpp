#include "tessaly/core/cli/VigiaSinais.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <unistd.h>

namespace tessaly {

namespace {

// The program's pipe, for the whole process: the handler writes to [1]
// (never blocking: a pipe full of signals drops the byte, the count holds),
// the watcher reads [0].
int gTubo[2] = {-1, -1};
std::atomic<int> gRecebidos{0};
static_assert(std::atomic<int>::is_always_lock_free, "the handler counts without a lock");

constexpr char kSinal = 'S';
constexpr char kFim = 'F';

// Async-signal-safe only: an atomic count and write(2), errno kept.
extern "C" void AoSinal(int)
{
    const int erro = errno;
    gRecebidos.fetch_add(1);
    if (gTubo[1] >= 0) {
        [[maybe_unused]] const ssize_t n = write(gTubo[1], &kSinal, 1);
    }
    errno = erro;
}

extern "C" void AoSigpipe(int) {}

void Trata(int sinal, void (*tratador)(int))
{
    struct sigaction accao {};
    accao.sa_handler = tratador;
    sigemptyset(&accao.sa_mask);
    accao.sa_flags = SA_RESTART;
    sigaction(sinal, &accao, nullptr);
}

}  // namespace

void GuardaSinaisPrograma()
{
    static std::once_flag umaVez;
    std::call_once(umaVez, [] {
        Trata(SIGPIPE, AoSigpipe);
        // No pipe: the stop signals keep their default, ending the program.
        if (pipe2(gTubo, O_CLOEXEC) != 0) return;
        fcntl(gTubo[1], F_SETFL, fcntl(gTubo[1], F_GETFL) | O_NONBLOCK);
        for (const int sinal : {SIGINT, SIGTERM, SIGHUP}) Trata(sinal, AoSinal);
    });
}

int SinaisRecebidos()
{
    return gRecebidos.load();
}

int DescritorSinais()
{
    return gTubo[0];
}

VigiaSinais::VigiaSinais(std::function<void()> aoPrimeiro, std::function<void()> aoSegundo)
    : mAoPrimeiro(std::move(aoPrimeiro)), mAoSegundo(std::move(aoSegundo))
{
    GuardaSinaisPrograma();
    if (gTubo[0] < 0) return;
    mFio = std::thread([this] { Vigia(); });
}

VigiaSinais::~VigiaSinais()
{
    if (!mFio.joinable()) return;
    // The writing end never blocks: while the pipe is full, the thread is emptying it.
    while (write(gTubo[1], &kFim, 1) < 0 && (errno == EINTR || errno == EAGAIN)) {
        pollfd espera{gTubo[1], POLLOUT, 0};
        poll(&espera, 1, 100);
    }
    mFio.join();
}

void VigiaSinais::Vigia()
{
    for (;;) {
        char c = 0;
        const ssize_t n = read(gTubo[0], &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || c == kFim) return;
        const int pedidos = ++mPedidos;
        if (pedidos == 1 && mAoPrimeiro) mAoPrimeiro();
        if (pedidos >= 2 && mAoSegundo) mAoSegundo();
    }
}

}  // namespace tessaly
