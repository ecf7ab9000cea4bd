#include "tessaly/core/cli/PasswordFonte.h"

#include "contract/Erro.h"
#include "tessaly/core/cli/PalavraChave.h"
#include "tessaly/core/run/ExecucaoEmMassa.h"

#include <QFile>
#include <QScopeGuard>

#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaly {

namespace {

const QString kOrigem = QStringLiteral("Tessaly");

[[noreturn]] void Recusa(const QString& porque)
{
    orv::Levanta(orv::CodigoErro::PermissaoNegada, kOrigem, porque);
}

QString ProblemaModo(const struct stat& s)
{
    if (S_ISLNK(s.st_mode)) return QStringLiteral("is a symbolic link, not the file itself");
    if (!S_ISREG(s.st_mode)) return QStringLiteral("is not a regular file");
    if (s.st_uid != geteuid()) return QStringLiteral("is not yours");
    if (s.st_mode & (S_IRWXG | S_IRWXO)) return QStringLiteral("can be read or written by others: chmod 600 it");
    return {};
}

}  // namespace

QString ProblemaFicheiroPassword(const QString& ficheiro)
{
    struct stat s {};
    if (lstat(QFile::encodeName(ficheiro).constData(), &s) != 0)
        return QStringLiteral("cannot be read (%1)").arg(QString::fromLocal8Bit(strerror(errno)));
    return ProblemaModo(s);
}

QString LePasswordFonte(const QString& ficheiro, const QString& utilizador)
{
    if (ficheiro.isEmpty()) {
        const QString pergunta = utilizador.isEmpty()
                                     ? QStringLiteral("Password of the data source: ")
                                     : QStringLiteral("Password of the data source for %1: ").arg(utilizador);
        PalavraChaveLida lida = LePalavraChaveTerminal(pergunta);
        if (lida.estado == PalavraChaveLida::Lida && !lida.texto.isEmpty()) return std::move(lida.texto);
        lida.texto.fill(u'\0');
        if (lida.estado == PalavraChaveLida::Parada)
            orv::Levanta(kErroParagemUtilizador, kOrigem, QStringLiteral("The run was stopped by the user"));
        Recusa(QStringLiteral("The instance's data source asks for a password, and none was typed at a terminal: "
                              "type it, or give it in --source-password-file FILE"));
    }
    const QString nome = QStringLiteral("--source-password-file %1").arg(ficheiro);
    // Opened without following a link, then checked as opened: the file
    // read is the file checked.
    const int fd = open(QFile::encodeName(ficheiro).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        const QString problema = ProblemaFicheiroPassword(ficheiro);
        Recusa(QStringLiteral("%1 %2").arg(nome, problema.isEmpty() ? QString::fromLocal8Bit(strerror(errno)) : problema));
    }
    const auto fecha = qScopeGuard([&] { close(fd); });
    struct stat s {};
    if (fstat(fd, &s) != 0) Recusa(QStringLiteral("%1 cannot be read").arg(nome));
    if (const QString problema = ProblemaModo(s); !problema.isEmpty()) Recusa(QStringLiteral("%1 %2").arg(nome, problema));
    QByteArray linha(kTamanhoMaximoPalavraChave + 2, '\0');
    const auto apaga = qScopeGuard([&] { explicit_bzero(linha.data(), static_cast<size_t>(linha.size())); });
    qsizetype lidos = 0;
    while (lidos < linha.size()) {
        const ssize_t n = read(fd, linha.data() + lidos, static_cast<size_t>(linha.size() - lidos));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Recusa(QStringLiteral("%1 cannot be read (%2)").arg(nome, QString::fromLocal8Bit(strerror(errno))));
        if (n == 0) break;
        lidos += n;
        if (memchr(linha.constData() + lidos - n, '\n', static_cast<size_t>(n))) break;
    }
    qsizetype fim = linha.indexOf('\n');
    if (fim < 0 || fim > lidos) fim = lidos;
    if (fim > kTamanhoMaximoPalavraChave)
        Recusa(QStringLiteral("%1: its first line is longer than %2 bytes").arg(nome).arg(kTamanhoMaximoPalavraChave));
    if (fim > 0 && linha[fim - 1] == '\r') --fim;
    if (fim == 0) Recusa(QStringLiteral("%1 holds no password on its first line").arg(nome));
    const QByteArrayView bytes(linha.constData(), fim);
    if (!bytes.isValidUtf8()) Recusa(QStringLiteral("%1: its first line is not UTF-8").arg(nome));
    return QString::fromUtf8(bytes);
}

}  // namespace tessaly
