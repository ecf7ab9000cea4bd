// The run on a thread of its own, so that the window stays painted however
// long a company's text takes, and painting never slows the run.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

namespace tessaly {

// Runs `trabalho` on a new thread while this thread's event loop goes on
// (the caller keeps the window's input locked), and returns when it ends,
// raising here what it raised there. Messages shown meanwhile (basSubs' seam)
// are shown by this thread, which the run waits for.
void ExecutaEmFundo(const std::function<void()>& trabalho);

// The latest progress the run reports, handed from the run's thread to the
// window's: the run only leaves its figure here (an update replaces the one
// not yet taken), and the window takes the latest at its own pace.
class ProgressoPendente {
public:
    // From any thread.
    void Actualiza(const QString& texto, int16_t percentagem);
    // The latest update not yet taken, if any.
    std::optional<std::pair<QString, int16_t>> Toma();

private:
    std::mutex mFecho;
    std::optional<std::pair<QString, int16_t>> mPendente;
};

}  // namespace tessaly
