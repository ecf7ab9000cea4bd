// Preloaded (LD_PRELOAD) into a program a benchmark starts as a whole
// process: once the program's first window is shown and painted, it writes
// to the descriptor TESSALY_BENCH_FD one line, "<monotonic ns> <VmHWM kB>",
// and ends the process there. The same
// hook goes into Tessaly and into the bare program it is measured against,
// so that both pay for it alike.
#include "PicoMemoria.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {

int Descritor()
{
    const char* valor = std::getenv("TESSALY_BENCH_FD");
    return valor ? std::atoi(valor) : -1;
}

void Escreve()
{
    timespec agora{};
    clock_gettime(CLOCK_MONOTONIC, &agora);
    char linha[64];
    const int n = std::snprintf(linha, sizeof linha, "%lld %ld\n",
                                static_cast<long long>(agora.tv_sec) * 1000000000LL + agora.tv_nsec, PicoMemoriaKb());
    const int fd = Descritor();
    if (fd >= 0 && n > 0 && write(fd, linha, static_cast<size_t>(n)) != n) _exit(2);
}

class Vigia : public QObject {
public:
    bool eventFilter(QObject* objecto, QEvent* evento) override
    {
        if (mVisto || evento->type() != QEvent::Paint) return false;
        auto* w = qobject_cast<QWidget*>(objecto);
        if (!w || !w->window()->isVisible()) return false;
        mVisto = true;
        // Queued: the paint event's pass ends with the picture flushed to
        // the window; what follows it in the queue runs after that.
        QTimer::singleShot(0, [] {
            Escreve();
            _exit(0);
        });
        return false;
    }

private:
    bool mVisto = false;
};

void Instala()
{
    if (Descritor() < 0) return;
    qApp->installEventFilter(new Vigia);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Instala)
