/*
 * Draws the run's progress on standard error and counts companies by noticing when the reported
 * text changes. Mostra may leave a terminal line open, which TerminaLinha closes before other
 * output.
 */
#include "tessaly/core/cli/ProgressoErro.h"

namespace tessaly {

ProgressoErro::ProgressoErro(std::size_t total, bool silencioso, bool terminal)
    : mTotal(total), mSilencioso(silencioso), mTerminal(terminal)
{
}

ProgressoErro::~ProgressoErro()
{
    TerminaLinha();
}

void ProgressoErro::Mostra(const QString& texto, int16_t percentagem)
{
    if (mSilencioso || texto.isEmpty()) return;
    // Each company is named twice, as it starts and as it ends.
    const bool outra = texto != mUltima;
    // With two companies, the texts A, A, B count as 1, 1, 2.
    if (outra) ++mEmpresa;
    mUltima = texto;
    const QByteArray linha =
        QStringLiteral("[%1/%2] %3% %4").arg(mEmpresa).arg(mTotal).arg(percentagem, 3).arg(texto).toLocal8Bit();
    if (mTerminal) {
        // Erasing to the line's end removes what a longer name left.
        std::fprintf(stderr, "\r\033[K%s", linha.constData());
        mLinhaAberta = true;
    } else if (outra) {
        std::fprintf(stderr, "%s\n", linha.constData());
    }
    std::fflush(stderr);
}

void ProgressoErro::TerminaLinha()
{
    if (!mLinhaAberta) return;
    std::fputc('\n', stderr);
    std::fflush(stderr);
    mLinhaAberta = false;
}

}  // namespace tessaly
