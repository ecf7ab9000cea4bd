// The run on a thread of its own, so that the window stays painted however
// long a company's text takes, and painting never slows the run.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

class QObject;

// Runs `trabalho` on a new thread while this thread's event loop goes on
// (the caller keeps the window's input locked), and returns when it ends,
// raising here what it raised there. Messages shown meanwhile (basSubs' seam)
// are shown by this thread, which the run waits for.
void ExecutaEmFundo(const std::function<void()>& trabalho);

// The latest progress the run reports, handed from the run's thread to the
// window's: an update replaces the one not yet shown, and the window is
// called once for each batch of them, with the latest.
class ProgressoPendente {
public:
    using Mostra = std::function<void(const QString& texto, int16_t percentagem)>;
    // `destino` lives on the window's thread; `mostra` runs there.
    ProgressoPendente(QObject* destino, Mostra mostra);
    // From any thread.
    void Actualiza(const QString& texto, int16_t percentagem);

private:
    void Entrega();

    QObject* mDestino;
    Mostra mMostra;
    std::mutex mFecho;
    std::optional<std::pair<QString, int16_t>> mPendente;  // reported, not yet shown
};
