#include "tessaly/core/log/clsLog.h"

#include "contract/Erro.h"
#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"
#include "tessaly/core/system/SubstituiFicheiro.h"

#include <QDir>
#include <QTemporaryFile>
#include <QStringEncoder>
#include <algorithm>
#include <cstring>

using namespace tessaly;

namespace {

const QString kOrigem = QStringLiteral("clsLog");
const QString kNomeFicheiro = QStringLiteral("Tessaly.txt");
// The fixed lines, as the file holds them: ASCII, so the same bytes in every
// encoding, with their CR LF. Every company's heading has four of them.
const QByteArray kRegua = QByteArray(69, '=') + "\r\n";
const QByteArray kSeparador = QByteArray(69, '-') + "\r\n";
constexpr char kQuebra[] = "\r\n";

constexpr int32_t kTextoCabecalho = 8127;
constexpr int32_t kTextoSemFicheiro = 8128;

QString TextoRecurso(int32_t numero)
{
    return StdGlobalizacao::DaTextoRecurso(QStringLiteral("ADM"), numero, basSubs::lngIdioma);
}

// Warning 8128 with the failure that is now the current error. Should the
// text itself be unavailable, the box still shows the failure.
void AvisaFalha()
{
    const orv::EstadoErro falha = orv::ErroActual();
    QString texto;
    try {
        texto = TextoRecurso(kTextoSemFicheiro);
    } catch (...) {
        orv::ErroActual() = falha;
    }
    basSubs::MostraErro(texto, false);
}

// Hands `entrada` to `escreve` piece by piece, with `quebra` called for each
// of its own line breaks (LF, CR or CR LF, as a database's message may hold
// them), which are all written as CR LF, so that every line of the file ends
// alike.
template <typename Escreve, typename Quebra>
void AcrescentaEntrada(const QString& entrada, Escreve&& escreve, Quebra&& quebra)
{
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < entrada.size(); ++i) {
        const QChar c = entrada[i];
        if (c != u'\r' && c != u'\n') continue;
        escreve(QStringView(entrada).sliced(inicio, i - inicio));
        quebra();
        if (c == u'\r' && i + 1 < entrada.size() && entrada[i + 1] == u'\n') ++i;
        inicio = i + 1;
    }
    escreve(QStringView(entrada).sliced(inicio));
}

// The common entry (a company's line, a rule, the outcome) is ASCII on one
// line: its bytes are its characters in UTF-8 and in every 8-bit code page
// alike, copied straight onto the end with the CR LF. False, with nothing
// added, for an entry that holds a line break or anything beyond ASCII.
bool AcrescentaAscii(BytesAcumulados& conteudo, const QString& entrada)
{
    const qsizetype antes = conteudo.Tamanho();
    const qsizetype n = entrada.size();
    char* destino = conteudo.Alarga(n + 2);
    const QChar* origem = entrada.constData();
    // One pass with no branch: every character copied, and whether any was
    // beyond ASCII or a break. In blocks of a fixed count into a local
    // buffer (stores through the destination's char* could alias anything,
    // which keeps the compiler from wide steps); the rest one by one.
    char16_t bits = 0;
    char16_t quebra = 0;
    constexpr qsizetype kBloco = 16;
    qsizetype i = 0;
    for (; i + kBloco <= n; i += kBloco) {
        char bloco[kBloco];
        char16_t b = 0, q = 0;
        for (qsizetype k = 0; k < kBloco; ++k) {
            const char16_t u = origem[i + k].unicode();
            bloco[k] = static_cast<char>(u);
            b |= u;
            q |= char16_t((u == u'\r') | (u == u'\n'));
        }
        std::memcpy(destino + i, bloco, kBloco);
        bits |= b;
        quebra |= q;
    }
    for (; i < n; ++i) {
        const char16_t u = origem[i].unicode();
        destino[i] = static_cast<char>(u);
        bits |= u;
        quebra |= char16_t((u == u'\r') | (u == u'\n'));
    }
    if (bits >= 0x80 || quebra) {
        conteudo.Corta(antes);
        return false;
    }
    destino[n] = '\r';
    destino[n + 1] = '\n';
    return true;
}

// An entry that is not ASCII on one line, encoded onto the end of `conteudo`.
void AcrescentaCodificada(BytesAcumulados& conteudo, const QString& strLinha)
{
    // A character the encoding cannot hold becomes its replacement character
    // (U+FFFD in UTF-8, '?' in a code page): the report is still written.
    // The encoder keeps no state and no piece splits a character (pieces end
    // only at line breaks), so the bytes are those of the whole text at once.
    QStringEncoder codificador(QStringEncoder::System, QStringConverter::Flag::Stateless);
    // Encoded straight onto the end of the bytes: room once for the most the
    // entry can take (a line break, one character, becomes two bytes), then
    // cut to what it took.
    const qsizetype antes = conteudo.Tamanho();
    char* const inicio = conteudo.Alarga(codificador.requiredSpace(strLinha.size()) + 2 * (strLinha.size() + 1));
    char* fim = inicio;
    auto escreve = [&](QStringView pedaco) { fim = codificador.appendToBuffer(fim, pedaco); };
    auto quebra = [&] {
        *fim++ = '\r';
        *fim++ = '\n';
    };
    AcrescentaEntrada(strLinha, escreve, quebra);
    quebra();
    conteudo.Corta(antes + (fim - inicio));
}

// One entry in the file's form, CR LF included, onto the end of `conteudo`.
void AcrescentaLinha(BytesAcumulados& conteudo, const QString& entrada)
{
    if (!AcrescentaAscii(conteudo, entrada)) AcrescentaCodificada(conteudo, entrada);
}

}  // namespace

clsLog::LinhaFixa::LinhaFixa(const QString& texto)
{
    BytesAcumulados bytes;
    AcrescentaLinha(bytes, texto);
    mBytes = bytes.Toma();
}

clsLog::clsLog() = default;
clsLog::~clsLog() = default;

void clsLog::Inicializa()
{
    mConteudo.Liberta();
    mTransbordo.reset();
    mSemTransbordo = false;
    AdicionaLinha(TextoRecurso(kTextoCabecalho));
    AdicionaRegua();
}

void clsLog::AdicionaLinha(const QString& strLinha)
{
    AcrescentaLinha(mConteudo, strLinha);
    TransbordaSeGrande();
}

void clsLog::TransbordaSeGrande()
{
    constexpr qsizetype kLimiteMemoria = 1024 * 1024;
    if (mConteudo.Tamanho() < kLimiteMemoria || mSemTransbordo) return;
    if (!mTransbordo) {
        const QString pasta = basSubs::DaPastaTemporaria();
        auto ficheiro = std::make_unique<QTemporaryFile>(QDir(pasta.isEmpty() ? QDir::tempPath() : pasta)
                                                             .filePath(QStringLiteral("Tessaly-log-XXXXXX")));
        if (!ficheiro->open()) {
            mSemTransbordo = true;
            return;
        }
        mTransbordo = std::move(ficheiro);
    }
    // A write that fails (a full disk) leaves the file as it was and the
    // bytes here: the log is only held in memory from then on.
    const qint64 antes = mTransbordo->pos();
    const QByteArrayView bytes = mConteudo.Bytes();
    if (mTransbordo->write(bytes.data(), bytes.size()) != bytes.size() || !mTransbordo->flush()) {
        mTransbordo->resize(antes);
        mTransbordo->seek(antes);
        mSemTransbordo = true;
        return;
    }
    mConteudo.Esvazia();  // the room stays, for the next megabyte
}

void clsLog::Escreve(const QString& caminho) const
{
    FicheiroSubstituto novo(caminho, kOrigem);
    if (mTransbordo) {
        // The bytes moved out first, read back in pieces.
        const qint64 tamanho = mTransbordo->pos();
        const auto falhaLeitura = [this] {
            orv::Levanta(orv::CodigoErro::ErroAcessoFicheiro, kOrigem,
                         QStringLiteral("Cannot read back the part of the log kept in a temporary file: %1")
                             .arg(mTransbordo->errorString()));
        };
        if (!mTransbordo->seek(0)) falhaLeitura();
        QByteArray pedaco(256 * 1024, Qt::Uninitialized);
        for (qint64 lido = 0; lido < tamanho;) {
            const qint64 n = mTransbordo->read(pedaco.data(), std::min<qint64>(pedaco.size(), tamanho - lido));
            if (n <= 0) falhaLeitura();
            novo.Escreve(QByteArrayView(pedaco.constData(), n));
            lido += n;
        }
        if (!mTransbordo->seek(tamanho)) falhaLeitura();
    }
    novo.Escreve(mConteudo.Bytes());
    novo.Coloca();
}

void clsLog::AdicionaBytes(QByteArrayView linha)
{
    std::memcpy(mConteudo.Alarga(linha.size()), linha.data(), static_cast<size_t>(linha.size()));
    TransbordaSeGrande();
}

void clsLog::AdicionaEspaco()
{
    AdicionaBytes(QByteArrayView(kQuebra, 2));
}

void clsLog::AdicionaSeparador()
{
    AdicionaBytes(kSeparador);
}

void clsLog::AdicionaRegua()
{
    AdicionaBytes(kRegua);
}

QString clsLog::GeraFicheiroLog()
{
    return GeraFicheiroLog(QString());
}

QString clsLog::CaminhoFicheiroLog(const QString& dado)
{
    if (!dado.isEmpty()) return dado;
    QString caminho = basSubs::DaPastaTemporaria();
    if (caminho.isEmpty()) return caminho;
    if (!caminho.endsWith(QDir::separator())) caminho += QDir::separator();
    return caminho + kNomeFicheiro;
}

QString clsLog::GeraFicheiroLog(const QString& dado)
{
    try {
        const QString caminho = CaminhoFicheiroLog(dado);
        // Without a temporary folder there is no safe place: never the root.
        if (caminho.isEmpty())
            orv::Levanta(orv::CodigoErro::CaminhoNaoEncontrado, kOrigem,
                         QStringLiteral("There is no temporary folder to write %1 in").arg(kNomeFicheiro));
        Escreve(caminho);
        return caminho;
    } catch (...) {
        orv::CapturaErro();
        AvisaFalha();
        return QString();
    }
}
