// Ctrl-C, SIGTERM and SIGHUP (a terminal or ssh session gone) during a run
// from a terminal: the first asks the run to stop after the company it is in;
// the second interrupts that company's text through its connection's Cancel.
// The handler only counts the signal and writes a byte to a pipe; a thread of
// this object's own reads it and does the rest.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace tessaly {

// The program's handling of signals, set up first in main and kept until the
// process ends, so that no stop signal ever ends it (whenever it comes, the
// program stops as asked and keeps its record): SIGINT, SIGTERM and SIGHUP
// are counted and wake the watcher; SIGPIPE is caught and dropped, so that a
// write to a closed pipe (standard error read by `head -1`) fails instead of
// ending the program. Caught, not ignored: programs started from here get
// the default handling back. Called again, it does nothing.
void GuardaSinaisPrograma();
// The stop signals that have come since.
int SinaisRecebidos();
// Readable once a stop signal has come, until the watcher reads it: for a
// wait (the password at the terminal) that a stop must end.
int DescritorSinais();

class VigiaSinais {
public:
    // `aoPrimeiro` and `aoSegundo` run on the watching thread, `aoSegundo`
    // for the second signal and every later one (tessaly-run leaves a run
    // whose engine has not answered the interruption). The program's
    // handling is set up if it was not.
    VigiaSinais(std::function<void()> aoPrimeiro, std::function<void()> aoSegundo);
    // Ends the thread; the signals stay handled (counted) until the process ends.
    ~VigiaSinais();
    VigiaSinais(const VigiaSinais&) = delete;
    VigiaSinais& operator=(const VigiaSinais&) = delete;

    // True once a first signal has come.
    bool PedidaParagem() const { return mPedidos.load() > 0; }

private:
    void Vigia();

    std::function<void()> mAoPrimeiro, mAoSegundo;
    std::atomic<int> mPedidos{0};
    std::thread mFio;
};

}  // namespace tessaly
