#include "tessaly/core/cli/PalavraChave.h"

#include "tessaly/core/cli/EntradaPadrao.h"

#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace tessaly {

namespace {

PalavraChaveLida LeLinha()
{
    EntradaLida lida = LeEntradaPadrao(kTamanhoMaximoPalavraChave + 1, true);
    PalavraChaveLida r;
    QByteArray& linha = lida.dados;
    const bool quebra = linha.endsWith('\n');
    if (lida.parada)
        r.estado = PalavraChaveLida::Parada;
    else if (!quebra && linha.size() > kTamanhoMaximoPalavraChave)
        r.estado = PalavraChaveLida::Longa;
    else if (lida.falhou || linha.isEmpty())
        r.estado = PalavraChaveLida::Nenhuma;
    else {
        if (quebra) linha.chop(1);
        if (linha.endsWith('\r')) linha.chop(1);
        r.estado = PalavraChaveLida::Lida;
        r.texto = QString::fromLocal8Bit(linha);
    }
    // Nothing of the password stays in this buffer.
    linha.fill('\0');
    return r;
}

// The terminal's echo off while it lives.
class SemEco {
public:
    SemEco()
    {
        mValido = tcgetattr(STDIN_FILENO, &mAntes) == 0;
        if (!mValido) return;
        termios semEco = mAntes;
        semEco.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        semEco.c_lflag |= ECHONL;
        // TCSAFLUSH also drops input typed before this point, so early keystrokes don't become
        // part of the password.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &semEco);
    }
    ~SemEco()
    {
        if (mValido) tcsetattr(STDIN_FILENO, TCSAFLUSH, &mAntes);
    }
    SemEco(const SemEco&) = delete;
    SemEco& operator=(const SemEco&) = delete;

private:
    termios mAntes{};
    bool mValido = false;
};

}  // namespace

PalavraChaveLida LePalavraChaveEntrada()
{
    return LeLinha();
}

PalavraChaveLida LePalavraChaveTerminal(const QString& pergunta)
{
    if (!isatty(STDIN_FILENO)) return {};
    PalavraChaveLida r;
    {
        // The echo goes off first: nothing typed after the prompt shows.
        const SemEco semEco;
        std::fputs(pergunta.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        r = LeLinha();
    }
    // The line typed ends with its own break; a stop leaves the prompt's line open.
    if (r.estado == PalavraChaveLida::Parada) std::fputc('\n', stderr);
    return r;
}

}  // namespace tessaly
