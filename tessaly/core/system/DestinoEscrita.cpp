#include "tessaly/core/system/DestinoEscrita.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaly {

namespace {

// What stands there, as a link to it where `ligacao`.
RazaoDestino::Tipo Tipo(const struct stat& s, bool ligacao)
{
    using T = RazaoDestino::Tipo;
    if (S_ISDIR(s.st_mode)) return ligacao ? T::LigacaoPasta : T::Pasta;
    if (S_ISFIFO(s.st_mode)) return ligacao ? T::LigacaoFifo : T::Fifo;
    if (S_ISCHR(s.st_mode) || S_ISBLK(s.st_mode)) return ligacao ? T::LigacaoDispositivo : T::Dispositivo;
    if (S_ISSOCK(s.st_mode)) return ligacao ? T::LigacaoSocket : T::Socket;
    return ligacao ? T::LigacaoNaoRegular : T::NaoRegular;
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

std::optional<RazaoDestino> RazaoNaoSubstituivel(const QByteArray& caminho)
{
    struct stat s{};
    if (::lstat(caminho.constData(), &s) != 0 || S_ISREG(s.st_mode)) return std::nullopt;
    if (!S_ISLNK(s.st_mode)) return RazaoDestino{Tipo(s, false)};
    if (PassaPorProcesso(caminho)) return RazaoDestino{RazaoDestino::Tipo::LigacaoProcesso};
    struct stat alvo{};
    if (::stat(caminho.constData(), &alvo) != 0 || S_ISREG(alvo.st_mode)) return std::nullopt;
    return RazaoDestino{Tipo(alvo, true)};
}

std::optional<RazaoDestino> RazaoDestinoRecusado(const QString& caminho)
{
    using T = RazaoDestino::Tipo;
    if (ESaidaPadrao(caminho)) return std::nullopt;
    if (caminho.isEmpty()) return RazaoDestino{T::SemNome};
    const QByteArray nome = QFile::encodeName(caminho);
    if (nome.endsWith('/')) return RazaoDestino{T::NomeiaPasta};
    if (std::optional<RazaoDestino> razao = RazaoNaoSubstituivel(nome)) return razao;

    const QByteArray pasta = PastaDe(nome);
    const QString nomePasta = QFile::decodeName(pasta);
    struct stat p{};
    if (::stat(pasta.constData(), &p) != 0) {
        const int erro = errno;
        return erro == ENOENT ? RazaoDestino{T::PastaInexistente, nomePasta} : RazaoDestino{T::PastaInacessivel, nomePasta, erro};
    }
    if (!S_ISDIR(p.st_mode)) return RazaoDestino{T::NaoEPasta, nomePasta};
    // The new file is created in the folder and renamed there.
    if (::faccessat(AT_FDCWD, pasta.constData(), W_OK | X_OK, AT_EACCESS) != 0) {
        const int erro = errno;
        return RazaoDestino{T::PastaSemEscrita, nomePasta, erro};
    }
    // In a sticky folder only the owner of a file (or of the folder) may
    // replace it; the system's superuser may replace any.
    struct stat s{};
    const uid_t eu = ::geteuid();
    if ((p.st_mode & S_ISVTX) && eu != 0 && p.st_uid != eu && ::lstat(nome.constData(), &s) == 0 && s.st_uid != eu)
        return RazaoDestino{T::FicheiroAlheio};
    return std::nullopt;
}

std::optional<RecusaSaidas> VerificaSaidas(const std::vector<SaidaRun>& saidas)
{
    std::vector<std::vector<QByteArray>> identidades;
    for (const SaidaRun& s : saidas) identidades.push_back(Identidades(s.caminho));
    for (std::size_t i = 0; i < saidas.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            for (const QByteArray& a : identidades[i])
                for (const QByteArray& b : identidades[j])
                    if (a == b) return RecusaSaidas{RecusaSaidas::Tipo::MesmoFicheiro, i, j, std::nullopt};
    for (std::size_t i = 0; i < saidas.size(); ++i)
        if (std::optional<RazaoDestino> razao = RazaoDestinoRecusado(saidas[i].caminho))
            return RecusaSaidas{RecusaSaidas::Tipo::Destino, i, 0, std::move(razao)};
    return std::nullopt;
}

}  // namespace tessaly
