/*
 * Reads a password from a person or a pipe, and makes random ones. LePassword takes a line
 * straight from standard input when that is not a terminal; otherwise Pergunta prompts on stderr,
 * which keeps standard output free for results, and reads the line while a SemEco object holds the
 * echo off. Both ways end in LeLinha, so both refuse text that is not UTF-8.
 */
#include "platform/admin/Password.h"

#include "platform/catalog/Catalogo.h"

#include <QRandomGenerator>

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace orv::admin {

namespace {

// Turns the terminal's echo off for its lifetime.
class SemEco {
public:
    SemEco()
    {
        if (tcgetattr(STDIN_FILENO, &mAntes) != 0) return;
        termios novo = mAntes;
        novo.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // TCSAFLUSH also drops input typed before the prompt. If either terminal call fails,
        // mActivo stays false and the destructor leaves the terminal alone.
        mActivo = tcsetattr(STDIN_FILENO, TCSAFLUSH, &novo) == 0;
    }
    ~SemEco()
    {
        if (mActivo) tcsetattr(STDIN_FILENO, TCSAFLUSH, &mAntes);
    }
    SemEco(const SemEco&) = delete;
    SemEco& operator=(const SemEco&) = delete;

private:
    termios mAntes{};
    bool mActivo = false;
};

QString LeLinha()
{
    std::string linha;
    std::getline(std::cin, linha);
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    const QByteArray bytes(linha.data(), static_cast<qsizetype>(linha.size()));
    // Decoded with replacement characters, it would be another password
    // than the one typed, and none typed later would match it.
    if (!bytes.isValidUtf8()) LevantaValorInvalido(QStringLiteral("The password is not UTF-8 text; nothing was changed"));
    return QString::fromUtf8(bytes);
}

QString Pergunta(const QString& pedido)
{
    std::fputs(pedido.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    QString resposta;
    {
        // The inner scope restores the echo even when LeLinha throws. The newline after it stands
        // in for the Enter that was not shown.
        SemEco semEco;
        resposta = LeLinha();
    }
    std::fputs("\n", stderr);
    return resposta;
}

}  // namespace

bool EntradaETerminal()
{
    return isatty(STDIN_FILENO) != 0;
}

QString LePassword(const QString& pedido, bool confirmar)
{
    if (!EntradaETerminal()) return LeLinha();
    const QString primeira = Pergunta(pedido);
    // An empty first answer is returned at once, with no second question.
    if (confirmar && !primeira.isEmpty() && Pergunta(QStringLiteral("Again, to confirm: ")) != primeira)
        LevantaValorInvalido(QStringLiteral("The two passwords differ; nothing was changed"));
    return primeira;
}

QString GeraPassword()
{
    // 57 characters, so bounded gives positions 0 to 56; 16 independent draws make about 93 bits.
    static const QString alfabeto = QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789");
    QString password;
    for (int i = 0; i < 16; ++i)
        password += alfabeto[static_cast<qsizetype>(QRandomGenerator::system()->bounded(static_cast<quint32>(alfabeto.size())))];
    return password;
}

}  // namespace orv::admin
