/*
 * Starts a program in a child process and waits for the one line its preloaded hook writes to a
 * pipe. The line carries a monotonic time and a peak memory figure; the time becomes milliseconds
 * since just before the fork. A child that sends no full line is killed, and every child is reaped
 * before its result is judged.
 */
#include "ProcessoMedido.h"

#include "CenarioBench.h"

#include <QFile>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

long long AgoraNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Both ends of a pipe, closed when it goes.
struct Cano {
    int fd[2] = {-1, -1};
    Cano()
    {
        if (pipe(fd) != 0) Aborta(QStringLiteral("no pipe"));
    }
    ~Cano()
    {
        for (int d : fd)
            if (d >= 0) close(d);
    }
    void Fecha(int i)
    {
        close(fd[i]);
        // Marked as closed so that the destructor does not close the same number again, which by
        // then could belong to another file.
        fd[i] = -1;
    }
};

}  // namespace

Arranque ArrancaAtePintar(const QString& programa, const QStringList& argumentos, const QString& gancho)
{
    // Everything the child needs is made before the fork: after it, only exec.
    const QByteArray caminho = QFile::encodeName(programa);
    std::vector<QByteArray> textos{caminho};
    for (const QString& a : argumentos) textos.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    // These pointers reach into textos, which must not grow or change from here until the exec.
    for (QByteArray& t : textos) argv.push_back(t.data());
    argv.push_back(nullptr);
    Cano cano;
    const QByteArray preload = QFile::encodeName(gancho), descritor = QByteArray::number(cano.fd[1]);

    // The monotonic clock is common to both processes, so the child's reading can be subtracted
    // from this one.
    const long long inicio = AgoraNs();
    const pid_t filho = fork();
    if (filho < 0) Aborta(QStringLiteral("fork failed"));
    if (filho == 0) {
        close(cano.fd[0]);
        setenv("LD_PRELOAD", preload.constData(), 1);
        setenv("TESSALY_BENCH_FD", descritor.constData(), 1);
        execv(caminho.constData(), argv.data());
        // Reached only when exec fails; _exit leaves without running the exit handlers copied from
        // the parent.
        _exit(127);
    }
    // While the parent held its own write end, a child that died silently would never show up as
    // end of file.
    cano.Fecha(1);
    QByteArray linha;
    pollfd espera{cano.fd[0], POLLIN, 0};
    while (!linha.endsWith('\n')) {
        // The minute applies to each wait for data; a timeout or an error leaves the line
        // incomplete.
        if (poll(&espera, 1, 60000) <= 0) break;
        char bloco[128];
        const ssize_t lidos = read(cano.fd[0], bloco, sizeof bloco);
        if (lidos <= 0) break;
        linha.append(bloco, lidos);
    }
    // Without this, waitpid could block on a program that keeps running without painting.
    if (!linha.endsWith('\n')) kill(filho, SIGKILL);
    int estado = 0;
    waitpid(filho, &estado, 0);
    const QList<QByteArray> campos = linha.trimmed().split(' ');
    if (campos.size() != 2 || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        Aborta(QStringLiteral("%1 ended (status %2) without painting its window").arg(programa).arg(estado));
    // A start at 5000000000 ns and a painting at 5250000000 ns give 250 ms.
    return {static_cast<double>(campos[0].toLongLong() - inicio) / 1e6, campos[1].toLong()};
}
