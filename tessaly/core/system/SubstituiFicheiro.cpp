// Not QSaveFile: it follows a link planted at the path and writes into its target; this opens none.
#include "tessaly/core/system/SubstituiFicheiro.h"

#include "contract/Erro.h"
#include "tessaly/core/system/DestinoEscrita.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tessaly {

[[noreturn]] void FalhaEscrita(int erro, const QString& origem, const QString& accao, const QString& caminho)
{
    int32_t numero = orv::CodigoErro::ErroAcessoFicheiro;
    switch (erro) {
    case EACCES:
    case EPERM:
    case EROFS:
        numero = orv::CodigoErro::PermissaoNegada;
        break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        numero = orv::CodigoErro::DiscoCheio;
        break;
    default:
        break;
    }
    const QString razao = QString::fromStdString(std::generic_category().message(erro));
    orv::Levanta(numero, origem, QStringLiteral("%1 %2: %3").arg(accao, caminho, razao));
}

int EscreveTudo(int descritor, QByteArrayView conteudo)
{
    const char* dados = conteudo.data();
    qsizetype falta = conteudo.size();
    while (falta > 0) {
        const ssize_t escritos = ::write(descritor, dados, static_cast<size_t>(falta));
        if (escritos < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        dados += escritos;
        falta -= escritos;
    }
    return 0;
}

// The new file while it is being written: closed on every path, and removed
// unless it has taken the place of the old one.
class FicheiroSubstituto::Novo {
public:
    explicit Novo(QByteArray modelo) : mNome(std::move(modelo))
    {
        mDescritor = mkostemp(mNome.data(), O_CLOEXEC);
        if (mDescritor < 0) mErroCriacao = errno;
    }
    ~Novo()
    {
        if (mDescritor >= 0) ::close(mDescritor);
        if (mDescritor != kSemFicheiro && !mColocado) ::unlink(mNome.constData());
    }
    Novo(const Novo&) = delete;
    Novo& operator=(const Novo&) = delete;

    // 0 or the errno of the failed creation.
    int ErroCriacao() const { return mErroCriacao; }
    const QByteArray& Nome() const { return mNome; }

    // 0 or the errno of the failure.
    int Escreve(QByteArrayView conteudo) { return EscreveTudo(mDescritor, conteudo); }
    // The bytes read, or -1 with errno set.
    ssize_t Le(qint64 posicao, char* dados, qint64 tamanho)
    {
        ssize_t lidos = 0;
        do lidos = ::pread(mDescritor, dados, static_cast<size_t>(tamanho), static_cast<off_t>(posicao));
        while (lidos < 0 && errno == EINTR);
        return lidos;
    }
    int Corta(qint64 tamanho)
    {
        if (::ftruncate(mDescritor, static_cast<off_t>(tamanho)) != 0) return errno;
        return ::lseek(mDescritor, static_cast<off_t>(tamanho), SEEK_SET) < 0 ? errno : 0;
    }
    // A full disk can show only when the data reaches it.
    int Sincroniza() { return ::fsync(mDescritor) == 0 ? 0 : errno; }
    int Fecha()
    {
        const int descritor = mDescritor;
        mDescritor = kFechado;
        return ::close(descritor) == 0 ? 0 : errno;
    }
    void Colocado() { mColocado = true; }

private:
    static constexpr int kSemFicheiro = -1;  // mkostemp's answer when nothing was created
    static constexpr int kFechado = -2;
    QByteArray mNome;
    int mDescritor = kSemFicheiro;
    int mErroCriacao = 0;
    bool mColocado = false;
};

FicheiroSubstituto::FicheiroSubstituto(const QString& caminho, const QString& origem)
    : mCaminho(caminho), mOrigem(origem)
{
    const QByteArray destino = QFile::encodeName(caminho);
    const qsizetype barra = destino.lastIndexOf('/');
    const QByteArray pasta = destino.left(barra + 1);
    const QByteArray nome = destino.mid(barra + 1);
    // O_EXCL under a fresh random name: nothing anyone planted is opened.
    mNovo = std::make_unique<Novo>(pasta + '.' + nome + ".XXXXXX");
    if (const int erro = mNovo->ErroCriacao())
        FalhaEscrita(erro, origem, QStringLiteral("Cannot create a file in the folder of"), caminho);
}

FicheiroSubstituto::~FicheiroSubstituto() = default;

void FicheiroSubstituto::RemoveNovo() const
{
    if (mNovo) ::unlink(mNovo->Nome().constData());
}

void FicheiroSubstituto::Escreve(QByteArrayView dados)
{
    if (const int erro = mNovo->Escreve(dados)) FalhaEscrita(erro, mOrigem, QStringLiteral("Cannot write"), mCaminho);
}

void FicheiroSubstituto::Corta(qint64 tamanho)
{
    if (const int erro = mNovo->Corta(tamanho)) FalhaEscrita(erro, mOrigem, QStringLiteral("Cannot write"), mCaminho);
}

qint64 FicheiroSubstituto::Le(qint64 posicao, char* dados, qint64 tamanho)
{
    const ssize_t lidos = mNovo->Le(posicao, dados, tamanho);
    if (lidos < 0) FalhaEscrita(errno, mOrigem, QStringLiteral("Cannot read back"), mCaminho);
    return lidos;
}

namespace {

// Renames `de` to `para` only if nothing stands at `para` (EEXIST otherwise).
// A file system without RENAME_NOREPLACE (NFS, some others) gets the same
// from a hard link, which never replaces either; one without hard links has
// no FIFOs or links to plant, and is renamed over.
int RenomeiaSemSubstituir(const char* de, const char* para)
{
    if (::renameat2(AT_FDCWD, de, AT_FDCWD, para, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    if (::link(de, para) == 0) {
        // In place under both names: the new one's removal failing leaves
        // only a stray private file beside the target, not a failed write.
        ::unlink(de);
        return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP) return -1;
    return ::rename(de, para);
}

}  // namespace

void FicheiroSubstituto::Coloca()
{
    if (const int erro = mNovo->Sincroniza()) FalhaEscrita(erro, mOrigem, QStringLiteral("Cannot write"), mCaminho);
    if (const int erro = mNovo->Fecha()) FalhaEscrita(erro, mOrigem, QStringLiteral("Cannot write"), mCaminho);
    const QByteArray destino = QFile::encodeName(mCaminho);
    // rename replaces the name itself: a link there is replaced, not followed.
    // Only a regular file (or a link to one) is replaced; where nothing stood
    // at the check, nothing planted since is replaced either.
    for (;;) {
        if (RazaoNaoSubstituivel(destino))
            orv::Levanta(orv::CodigoErro::ErroAcessoFicheiro, mOrigem,
                         QStringLiteral("Cannot replace %1: it is no regular file, nor a link to one").arg(mCaminho));
        struct stat s{};
        const bool existe = ::lstat(destino.constData(), &s) == 0;
        const int feito = existe ? ::rename(mNovo->Nome().constData(), destino.constData())
                                 : RenomeiaSemSubstituir(mNovo->Nome().constData(), destino.constData());
        if (feito == 0) break;
        if (!existe && errno == EEXIST) continue;  // planted since the check: look again
        FalhaEscrita(errno, mOrigem, QStringLiteral("Cannot replace"), mCaminho);
    }
    mNovo->Colocado();
}

}  // namespace tessaly
