/*
 * Reads one password line from standard input, either directly or after a prompt with the
 * terminal's echo off. Both public functions end in LeLinha, which uses the stdio stream, so what
 * follows the line stays readable through stdin.
 */
#include "tessaly/core/cli/PalavraChave.h"

#include <cstdio>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace tessaly {

namespace {

std::optional<QString> LeLinha()
{
    std::string linha;
    int c;
    bool algo = false;
    while ((c = std::fgetc(stdin)) != EOF) {
        algo = true;
        if (c == '\n') break;
        linha.push_back(static_cast<char>(c));
    }
    // A bare line break gives an empty password, not none; only input that ends before its first
    // byte gives none.
    if (!algo) return std::nullopt;
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    QString texto = QString::fromLocal8Bit(linha);
    // Nothing of the password stays in this buffer.
    std::fill(linha.begin(), linha.end(), '\0');
    return texto;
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

std::optional<QString> LePalavraChaveEntrada()
{
    return LeLinha();
}

std::optional<QString> LePalavraChaveTerminal(const QString& pergunta)
{
    if (!isatty(STDIN_FILENO)) return std::nullopt;
    std::fputs(pergunta.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    const SemEco semEco;
    // The line is read before semEco is destroyed, so the echo returns only afterwards.
    return LeLinha();
}

}  // namespace tessaly
