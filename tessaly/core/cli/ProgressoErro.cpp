#include "tessaly/core/cli/ProgressoErro.h"

#include <sys/ioctl.h>
#include <unistd.h>
#include <cwchar>

namespace tessaly {

namespace {

// The terminal's width in columns; 0 when it does not say.
int ColunasTerminal()
{
    winsize tamanho{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &tamanho) != 0) return 0;
    return tamanho.ws_col;
}

}  // namespace

QString CortaColunas(const QString& texto, int colunas)
{
    int usadas = 0;
    qsizetype i = 0;
    while (i < texto.size()) {
        const bool par = texto[i].isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate();
        const char32_t ponto = par ? QChar::surrogateToUcs4(texto[i], texto[i + 1]) : texto[i].unicode();
        const int largura = wcwidth(static_cast<wchar_t>(ponto));
        if (usadas + (largura < 0 ? 1 : largura) > colunas) break;
        usadas += largura < 0 ? 1 : largura;
        i += par ? 2 : 1;
    }
    return texto.left(i);
}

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
    if (outra) ++mEmpresa;
    mUltima = texto;
    QString linha = QStringLiteral("[%1/%2] %3% %4").arg(mEmpresa).arg(mTotal).arg(percentagem, 3).arg(texto);
    if (mTerminal) {
        // One column short of the width: a line that fills the last column
        // wraps on some terminals, and the next redraw would start below it.
        if (const int colunas = ColunasTerminal(); colunas > 1) linha = CortaColunas(linha, colunas - 1);
        std::fprintf(stderr, "\r\033[K%s", linha.toLocal8Bit().constData());
        mLinhaAberta = true;
    } else if (outra || mEmpresa == mTotal) {
        // Each company as it starts, so a company that hangs is the last
        // named; and the last once more as it ends, at 100 %.
        std::fprintf(stderr, "%s\n", linha.toLocal8Bit().constData());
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
