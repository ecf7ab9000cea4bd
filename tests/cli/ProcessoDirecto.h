// tessaly-run started by fork and exec with descriptors of the test's own as
// its standard streams: a file whose offset tells what the program read, a
// pipe the test closes as `head -1` does, a terminal it controls.
#pragma once

#include <QFile>
#include <QProcessEnvironment>
#include <QStringList>
#include <QThread>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Starts the program with `ambiente`; `noFilho` runs in the child before the
// exec and may only make async-signal-safe calls (dup2, login_tty, ...).
// Standard output and error go to /dev/null unless `noFilho` says otherwise.
inline pid_t LancaDirecto(const QString& programa, const QStringList& argumentos, const QProcessEnvironment& ambiente,
                          const std::function<void()>& noFilho)
{
    std::vector<std::string> textos{programa.toStdString()}, variaveis;
    for (const QString& a : argumentos) textos.push_back(a.toStdString());
    for (const QString& v : ambiente.toStringList()) variaveis.push_back(v.toStdString());
    std::vector<char*> argv, envp;
    for (std::string& t : textos) argv.push_back(t.data());
    for (std::string& v : variaveis) envp.push_back(v.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    const int nulo = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(nulo, STDOUT_FILENO);
        dup2(nulo, STDERR_FILENO);
        noFilho();
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(nulo);
    return pid;
}

// The child's end: its exit code, or minus the signal that ended it; -1000
// when it has not ended within about two minutes (it is then killed).
inline int EsperaDirecto(pid_t pid)
{
    for (int i = 0; i < 12000; ++i) {
        int estado = 0;
        if (waitpid(pid, &estado, WNOHANG) == pid) return WIFEXITED(estado) ? WEXITSTATUS(estado) : -WTERMSIG(estado);
        QThread::msleep(10);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1000;
}

// Waits (bounded) until the process catches `sinal`, as its /proc status
// tells: its handling is set up. False when it ended first.
inline bool EsperaTratamento(pid_t pid, int sinal)
{
    const std::string caminho = "/proc/" + std::to_string(pid) + "/status";
    for (int i = 0; i < 12000; ++i) {
        QFile estado(QString::fromStdString(caminho));
        if (!estado.open(QIODevice::ReadOnly)) return false;
        for (const QByteArray& linha : estado.readAll().split('\n')) {
            if (linha.startsWith("State:") && linha.contains("zombie")) return false;
            if (linha.startsWith("SigCgt:") && (linha.mid(7).trimmed().toULongLong(nullptr, 16) >> (sinal - 1)) & 1u) return true;
        }
        QThread::msleep(5);
    }
    return false;
}
