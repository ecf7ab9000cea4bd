// Not QSaveFile: it follows a link planted at the path and writes into its target; this opens none.
#include "tessaly/core/log/SubstituiFicheiro.h"

#include "contract/Erro.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace tessaly {

namespace TessalyLog {

namespace {

[[noreturn]] void Falha(int erro, const QString& origem, const QString& accao, const QString& caminho)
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

// The new file while it is being written: closed on every path, and removed
// unless it has taken the place of the old one.
class FicheiroNovo {
public:
    explicit FicheiroNovo(QByteArray modelo) : mNome(std::move(modelo))
    {
        mDescritor = mkostemp(mNome.data(), O_CLOEXEC);
        if (mDescritor < 0) mErroCriacao = errno;
    }
    ~FicheiroNovo()
    {
        if (mDescritor >= 0) ::close(mDescritor);
        if (mDescritor != kSemFicheiro && !mColocado) ::unlink(mNome.constData());
    }
    FicheiroNovo(const FicheiroNovo&) = delete;
    FicheiroNovo& operator=(const FicheiroNovo&) = delete;

    // 0 or the errno of the failed creation.
    int ErroCriacao() const { return mErroCriacao; }
    const QByteArray& Nome() const { return mNome; }

    // 0 or the errno of the failure.
    int Escreve(const QByteArray& conteudo)
    {
        const char* dados = conteudo.constData();
        qsizetype falta = conteudo.size();
        while (falta > 0) {
            const ssize_t escritos = ::write(mDescritor, dados, static_cast<size_t>(falta));
            if (escritos < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            dados += escritos;
            falta -= escritos;
        }
        // A full disk can show only when the data reaches it.
        return ::fsync(mDescritor) == 0 ? 0 : errno;
    }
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

}  // namespace

void SubstituiFicheiro(const QString& caminho, const QByteArray& conteudo, const QString& origem)
{
    const QByteArray destino = QFile::encodeName(caminho);
    const qsizetype barra = destino.lastIndexOf('/');
    const QByteArray pasta = destino.left(barra + 1);
    const QByteArray nome = destino.mid(barra + 1);

    // O_EXCL under a fresh random name: nothing anyone planted is opened.
    FicheiroNovo novo(pasta + '.' + nome + ".XXXXXX");
    if (const int erro = novo.ErroCriacao()) Falha(erro, origem, QStringLiteral("Cannot create a file in the folder of"), caminho);
    if (const int erro = novo.Escreve(conteudo)) Falha(erro, origem, QStringLiteral("Cannot write"), caminho);
    if (const int erro = novo.Fecha()) Falha(erro, origem, QStringLiteral("Cannot write"), caminho);
    // rename replaces the name itself: a link there is replaced, not followed.
    if (::rename(novo.Nome().constData(), destino.constData()) != 0)
        Falha(errno, origem, QStringLiteral("Cannot replace"), caminho);
    novo.Colocado();
}

}  // namespace TessalyLog

}  // namespace tessaly
