// Ctrl-C and SIGTERM during a run from a terminal: the first asks the run to
// stop after the company it is in; the second interrupts that company's text
// through its connection's Cancel. The handler only writes a byte to a pipe;
// a thread of this object's own reads it and does the rest.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace tessaly {

class VigiaSinais {
public:
    // `aoPrimeiro` and `aoSegundo` run on the watching thread.
    VigiaSinais(std::function<void()> aoPrimeiro, std::function<void()> aoSegundo);
    // Puts back the signals' former handling and ends the thread.
    ~VigiaSinais();
    VigiaSinais(const VigiaSinais&) = delete;
    VigiaSinais& operator=(const VigiaSinais&) = delete;

    // True once a first signal has come.
    bool PedidaParagem() const { return mPedidos.load() > 0; }

private:
    void Vigia();

    std::function<void()> mAoPrimeiro, mAoSegundo;
    std::atomic<int> mPedidos{0};
    int mTubo[2] = {-1, -1};
    std::thread mFio;
};

}  // namespace tessaly
