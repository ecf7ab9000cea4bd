/*
 * Obtains the data source's password from a file's first line or, when no file is named, from a
 * prompt at the terminal. The same mode check serves twice: on the path, before the run, and on
 * the opened descriptor, just before reading. Refusals go through one helper that raises
 * permission denied, while a stop signal at the prompt raises the user-stop error instead.
 */
#include "tessaly/core/cli/PasswordFonte.h"

#include "contract/Erro.h"
#include "tessaly/core/cli/PalavraChave.h"
#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"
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

// The resource text in the user's language, its value in place.
QString Texto(int32_t numero, const QString& valor = QString())
{
    const QString texto = StdGlobalizacao::DaTextoRecurso(QStringLiteral("ADM"), numero, basSubs::lngIdioma);
    // A null value means no placeholder to fill; an empty but non-null one still replaces @1@.
    return valor.isNull() ? texto : QString(texto).replace(QStringLiteral("@1@"), valor);
}

QString TextoErrno(int erro)
{
    return QString::fromLocal8Bit(strerror(erro));
}

[[noreturn]] void Recusa(const QString& porque)
{
    orv::Levanta(orv::CodigoErro::PermissaoNegada, kOrigem, porque);
}

QString ProblemaModo(const struct stat& s)
{
    // Only lstat can report a link; fstat describes the file already opened.
    if (S_ISLNK(s.st_mode)) return Texto(8393);
    if (!S_ISREG(s.st_mode)) return Texto(8394);
    if (s.st_uid != geteuid()) return Texto(8395);
    // Any group or other bit refuses the file: 0600 passes, 0640 leaves 0040 and fails.
    if (s.st_mode & (S_IRWXG | S_IRWXO)) return Texto(8396);
    return {};
}

}  // namespace

QString ProblemaFicheiroPassword(const QString& ficheiro)
{
    struct stat s {};
    if (lstat(QFile::encodeName(ficheiro).constData(), &s) != 0)
        return Texto(8397, TextoErrno(errno));
    return ProblemaModo(s);
}

QString LePasswordFonte(const QString& ficheiro, const QString& utilizador)
{
    if (ficheiro.isEmpty()) {
        const QString pergunta = utilizador.isEmpty() ? Texto(8390) : Texto(8391, utilizador);
        PalavraChaveLida lida = LePalavraChaveTerminal(pergunta);
        if (lida.estado == PalavraChaveLida::Lida && !lida.texto.isEmpty()) return std::move(lida.texto);
        lida.texto.fill(u'\0');
        if (lida.estado == PalavraChaveLida::Parada)
            orv::Levanta(kErroParagemUtilizador, kOrigem, QStringLiteral("The run was stopped by the user"));
        Recusa(Texto(8392));
    }
    const QString nome = QStringLiteral("--source-password-file %1").arg(ficheiro);
    // Opened without following a link, then checked as opened: the file
    // read is the file checked.
    const int fd = open(QFile::encodeName(ficheiro).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // Kept at once, since the path check below makes calls that can overwrite errno.
        const int erro = errno;
        const QString problema = ProblemaFicheiroPassword(ficheiro);
        Recusa(QStringLiteral("%1 %2").arg(nome, problema.isEmpty() ? Texto(8397, TextoErrno(erro)) : problema));
    }
    const auto fecha = qScopeGuard([&] { close(fd); });
    struct stat s {};
    if (fstat(fd, &s) != 0) Recusa(QStringLiteral("%1 %2").arg(nome, Texto(8397, TextoErrno(errno))));
    // A FIFO opens without waiting for a writer because of O_NONBLOCK, and is refused here before
    // any read.
    if (const QString problema = ProblemaModo(s); !problema.isEmpty()) Recusa(QStringLiteral("%1 %2").arg(nome, problema));
    QByteArray linha(kTamanhoMaximoPalavraChave + 2, '\0');
    // Runs on every exit, raised errors included, so the password's bytes do not outlive the
    // buffer.
    const auto apaga = qScopeGuard([&] { explicit_bzero(linha.data(), static_cast<size_t>(linha.size())); });
    qsizetype lidos = 0;
    while (lidos < linha.size()) {
        const ssize_t n = read(fd, linha.data() + lidos, static_cast<size_t>(linha.size() - lidos));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Recusa(QStringLiteral("%1 %2").arg(nome, Texto(8397, TextoErrno(errno))));
        if (n == 0) break;
        lidos += n;
        if (memchr(linha.constData() + lidos - n, '\n', static_cast<size_t>(n))) break;
    }
    qsizetype fim = linha.indexOf('\n');
    // Without a break the line ends at the last byte read: 4098 bytes with none give 4098, over
    // the 4096 limit.
    if (fim < 0 || fim > lidos) fim = lidos;
    const QString naoPassword = QStringLiteral("%1 %2").arg(nome, Texto(8399, QString::number(kTamanhoMaximoPalavraChave)));
    if (fim > kTamanhoMaximoPalavraChave) Recusa(naoPassword);
    if (fim > 0 && linha[fim - 1] == '\r') --fim;
    if (fim == 0) Recusa(QStringLiteral("%1 %2").arg(nome, Texto(8398)));
    const QByteArrayView bytes(linha.constData(), fim);
    // Decoding invalid bytes would put replacement characters in their place and return a
    // different password.
    if (!bytes.isValidUtf8()) Recusa(naoPassword);
    return QString::fromUtf8(bytes);
}

}  // namespace tessaly
