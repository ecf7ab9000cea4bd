#include "tessaly/gui/wizard/ExecucaoFundo.h"

#include "tessaly/core/common/basSubs.h"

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

}  // namespace

void ExecutaEmFundo(const std::function<void()>& trabalho)
{
    QEventLoop ciclo;
    const CaixasNoFioDaJanela caixas(&ciclo);
    std::exception_ptr falha;
    std::thread fio([&] {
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
