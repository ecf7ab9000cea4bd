#include "tessaly/core/system/DestinoEscrita.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tessaly {

namespace {

QString Razao(int erro)
{
    return QString::fromStdString(std::generic_category().message(erro));
}

QString Tipo(const struct stat& s)
{
    if (S_ISDIR(s.st_mode)) return QStringLiteral("a folder");
    if (S_ISFIFO(s.st_mode)) return QStringLiteral("a FIFO");
    if (S_ISCHR(s.st_mode) || S_ISBLK(s.st_mode)) return QStringLiteral("a device");
    if (S_ISSOCK(s.st_mode)) return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
}

// The folder that holds the name: everything up to its last slash.
QByteArray PastaDe(const QByteArray& caminho)
{
    const qsizetype barra = caminho.lastIndexOf('/');
    if (barra < 0) return QByteArrayLiteral(".");
    if (barra == 0) return QByteArrayLiteral("/");
    return caminho.left(barra);
}

QByteArray Canonico(const QByteArray& caminho)
{
    char resolvido[PATH_MAX];
    return ::realpath(caminho.constData(), resolvido) ? QByteArray(resolvido) : QByteArray();
}

QByteArray Inode(const struct stat& s)
{
    return "inode " + QByteArray::number(static_cast<qulonglong>(s.st_dev)) + ':' +
           QByteArray::number(static_cast<qulonglong>(s.st_ino));
}

// What the file an output writes is known by: its name in its folder's
// canonical form, and the file that stands there now (through links, and for
// standard output the file it is redirected to). Two outputs with one of
// these in common would write one file.
std::vector<QByteArray> Identidades(const QString& caminho)
{
    std::vector<QByteArray> identidades;
    struct stat s{};
    if (ESaidaPadrao(caminho)) {
        identidades.push_back(QByteArrayLiteral("-"));
        if (::fstat(STDOUT_FILENO, &s) == 0 && S_ISREG(s.st_mode)) identidades.push_back(Inode(s));
        return identidades;
    }
    const QByteArray nome = QFile::encodeName(caminho);
    const QByteArray pasta = Canonico(PastaDe(nome));
    identidades.push_back(pasta.isEmpty() ? nome : pasta + '/' + nome.mid(nome.lastIndexOf('/') + 1));
    if (::stat(nome.constData(), &s) == 0) identidades.push_back(Inode(s));
    return identidades;
}

// Whether a chain of links from `caminho` passes through a process's open
// files (/dev/stdout leads to /proc/self/fd/1): replacing such a link would
// replace a name of the system's, whatever file it leads to now.
bool PassaPorProcesso(QByteArray caminho)
{
    for (int passo = 0; passo < 40; ++passo) {
        char alvo[PATH_MAX];
        const ssize_t n = ::readlink(caminho.constData(), alvo, sizeof alvo - 1);
        if (n < 0) return false;
        QByteArray seguinte(alvo, n);
        if (!seguinte.startsWith('/')) seguinte = PastaDe(caminho) + '/' + seguinte;
        if (seguinte.startsWith("/proc/")) return true;
        caminho = seguinte;
    }
    return false;
}

}  // namespace

bool ESaidaPadrao(const QString& caminho)
{
    return caminho == QLatin1String("-");
}

QString RazaoNaoSubstituivel(const QByteArray& caminho)
{
    struct stat s{};
    if (::lstat(caminho.constData(), &s) != 0 || S_ISREG(s.st_mode)) return QString();
    if (!S_ISLNK(s.st_mode)) return QStringLiteral("is ") + Tipo(s);
    if (PassaPorProcesso(caminho)) return QStringLiteral("is a link to a process's open file (as /dev/stdout is)");
    struct stat alvo{};
    if (::stat(caminho.constData(), &alvo) != 0 || S_ISREG(alvo.st_mode)) return QString();
    return QStringLiteral("is a link to ") + Tipo(alvo);
}

QString RazaoDestinoRecusado(const QString& caminho)
{
    if (ESaidaPadrao(caminho)) return QString();
    if (caminho.isEmpty()) return QStringLiteral("no file name");
    const QByteArray nome = QFile::encodeName(caminho);
    if (nome.endsWith('/')) return QStringLiteral("names a folder");
    if (QString razao = RazaoNaoSubstituivel(nome); !razao.isEmpty()) return razao;

    const QByteArray pasta = PastaDe(nome);
    const QString nomePasta = QFile::decodeName(pasta);
    struct stat p{};
    if (::stat(pasta.constData(), &p) != 0)
        return errno == ENOENT ? QStringLiteral("the folder %1 does not exist").arg(nomePasta)
                               : QStringLiteral("the folder %1: %2").arg(nomePasta, Razao(errno));
    if (!S_ISDIR(p.st_mode)) return QStringLiteral("%1 is not a folder").arg(nomePasta);
    // The new file is created in the folder and renamed there.
    if (::faccessat(AT_FDCWD, pasta.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return QStringLiteral("no file can be written in the folder %1: %2").arg(nomePasta, Razao(errno));
    // In a sticky folder only the owner of a file (or of the folder) may
    // replace it; the system's superuser may replace any.
    struct stat s{};
    const uid_t eu = ::geteuid();
    if ((p.st_mode & S_ISVTX) && eu != 0 && p.st_uid != eu && ::lstat(nome.constData(), &s) == 0 && s.st_uid != eu)
        return QStringLiteral("is another user's file, in a folder where only its owner may replace it");
    return QString();
}

std::optional<RecusaSaidas> VerificaSaidas(const std::vector<SaidaRun>& saidas)
{
    std::vector<std::vector<QByteArray>> identidades;
    for (const SaidaRun& s : saidas) identidades.push_back(Identidades(s.caminho));
    for (std::size_t i = 0; i < saidas.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            for (const QByteArray& a : identidades[i])
                for (const QByteArray& b : identidades[j])
                    if (a == b)
                        return RecusaSaidas{RecusaSaidas::Tipo::MesmoFicheiro, i,
                                            QStringLiteral("%1 and %2 name one file: %3")
                                                .arg(saidas[j].nome, saidas[i].nome,
                                                     ESaidaPadrao(saidas[i].caminho) ? QStringLiteral("standard output")
                                                                                     : saidas[i].caminho)};
    for (std::size_t i = 0; i < saidas.size(); ++i)
        if (const QString razao = RazaoDestinoRecusado(saidas[i].caminho); !razao.isEmpty())
            return RecusaSaidas{RecusaSaidas::Tipo::Destino, i,
                                QStringLiteral("%1 %2: %3").arg(saidas[i].nome, saidas[i].caminho, razao)};
    return std::nullopt;
}

}  // namespace tessaly
