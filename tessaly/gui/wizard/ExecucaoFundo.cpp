#include "tessaly/gui/wizard/ExecucaoFundo.h"

#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/system/Processador.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QThread>
#include <exception>
#include <memory>
#include <thread>

namespace tessaly {

namespace {

// While it lives, a message asked for on another thread is shown by the
// thread of `ciclo`, which the asking thread waits for: message boxes belong
// to the window's thread.
class CaixasNoFioDaJanela {
public:
    explicit CaixasNoFioDaJanela(QObject* ciclo) : mOriginal(std::make_shared<basSubs::MostradorCaixas>())
    {
        *mOriginal = basSubs::DefineMostradorCaixas(
            [original = mOriginal, ciclo](basSubs::TipoCaixa tipo, const QString& titulo, const QString& texto) {
                if (QThread::currentThread() == ciclo->thread()) {
                    (*original)(tipo, titulo, texto);
                    return;
                }
                QMetaObject::invokeMethod(
                    ciclo, [&] { (*original)(tipo, titulo, texto); }, Qt::BlockingQueuedConnection);
            });
    }
    ~CaixasNoFioDaJanela() { basSubs::DefineMostradorCaixas(std::move(*mOriginal)); }
    CaixasNoFioDaJanela(const CaixasNoFioDaJanela&) = delete;
    CaixasNoFioDaJanela& operator=(const CaixasNoFioDaJanela&) = delete;

private:
    std::shared_ptr<basSubs::MostradorCaixas> mOriginal;  // the seam as it was before the run
};

// The run keeps to the processor the window's thread is on when it starts.
// That thread only sleeps in its event loop meanwhile, waking 10 times a
// second to paint; a new thread placed on another processor was measured on a
// virtual machine to run the same work up to a third slower for the whole
// run (a processor that was idle until then), where this one has just been
// busy and holds the catalog and the library in its caches. Over 2,000 SQLite
// companies on a busy machine, bound, the window's run read 1.02 times the
// bare loop on average over ten runs (at most 1.07); unbound, 1.09 over
// thirteen (up to 1.31) (bench/README.md). Other programs are not bound, so the system can still move them off
// it. Best effort: where the processor or the binding is not available, the
// thread runs unbound.
class ProcessadorDoChamador {
public:
    ProcessadorDoChamador() : mProcessador(ProcessadorActual()) {}
    // On the new thread, before its work.
    void Prende() const { PrendeAoProcessador(mProcessador); }

private:
    int mProcessador;
};

}  // namespace

void ExecutaEmFundo(const std::function<void()>& trabalho)
{
    QEventLoop ciclo;
    const CaixasNoFioDaJanela caixas(&ciclo);
    std::exception_ptr falha;
    const ProcessadorDoChamador processador;
    std::thread fio([&] {
        processador.Prende();
        try {
            trabalho();
        } catch (...) {
            falha = std::current_exception();
        }
        QMetaObject::invokeMethod(&ciclo, &QEventLoop::quit, Qt::QueuedConnection);
    });
    ciclo.exec();
    fio.join();
    if (falha) std::rethrow_exception(falha);
}

void ProgressoPendente::Actualiza(const QString& texto, int16_t percentagem)
{
    const std::lock_guard fecho(mFecho);
    mPendente.emplace(texto, percentagem);
}

std::optional<std::pair<QString, int16_t>> ProgressoPendente::Toma()
{
    std::optional<std::pair<QString, int16_t>> ultima;
    const std::lock_guard fecho(mFecho);
    ultima.swap(mPendente);
    return ultima;
}

}  // namespace tessaly
