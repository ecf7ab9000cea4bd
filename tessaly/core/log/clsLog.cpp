#include "tessaly/core/log/clsLog.h"

#include "contract/Erro.h"
#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"
#include "tessaly/core/log/SubstituiFicheiro.h"

#include <QDir>
#include <QStringEncoder>
#include <cstring>

using namespace tessaly;

namespace {

const QString kOrigem = QStringLiteral("clsLog");
const QString kNomeFicheiro = QStringLiteral("Tessaly.txt");
const QString kRegua(69, QLatin1Char('='));
const QString kSeparador(69, QLatin1Char('-'));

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
bool AcrescentaAscii(QByteArray& conteudo, const QString& entrada)
{
    const qsizetype antes = conteudo.size();
    const qsizetype n = entrada.size();
    conteudo.resize(antes + n + 2);
    char* destino = conteudo.data() + antes;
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
        conteudo.truncate(antes);
        return false;
    }
    destino[n] = '\r';
    destino[n + 1] = '\n';
    return true;
}

}  // namespace

void clsLog::Inicializa()
{
    mConteudo.clear();
    AdicionaLinha(TextoRecurso(kTextoCabecalho));
    AdicionaRegua();
}

void clsLog::AdicionaLinha(const QString& strLinha)
{
    if (AcrescentaAscii(mConteudo, strLinha)) return;
    // A character the encoding cannot hold becomes its replacement character
    // (U+FFFD in UTF-8, '?' in a code page): the report is still written.
    // The encoder keeps no state and no piece splits a character (pieces end
    // only at line breaks), so the bytes are those of the whole text at once.
    QStringEncoder codificador(QStringEncoder::System, QStringConverter::Flag::Stateless);
    // Encoded straight onto the end of the bytes: room once for the most the
    // entry can take (a line break, one character, becomes two bytes), then
    // cut to what it took.
    const qsizetype antes = mConteudo.size();
    mConteudo.resize(antes + codificador.requiredSpace(strLinha.size()) + 2 * (strLinha.size() + 1));
    char* fim = mConteudo.data() + antes;
    auto escreve = [&](QStringView pedaco) { fim = codificador.appendToBuffer(fim, pedaco); };
    auto quebra = [&] {
        *fim++ = '\r';
        *fim++ = '\n';
    };
    AcrescentaEntrada(strLinha, escreve, quebra);
    quebra();
    mConteudo.truncate(fim - mConteudo.constData());
}

void clsLog::AdicionaEspaco()
{
    AdicionaLinha(QString());
}

void clsLog::AdicionaSeparador()
{
    AdicionaLinha(kSeparador);
}

void clsLog::AdicionaRegua()
{
    AdicionaLinha(kRegua);
}

QString clsLog::GeraFicheiroLog()
{
    return GeraFicheiroLog(QString());
}

QString clsLog::GeraFicheiroLog(const QString& dado)
{
    try {
        if (!dado.isEmpty()) {
            TessalyLog::SubstituiFicheiro(dado, mConteudo, kOrigem);
            return dado;
        }
        QString caminho = basSubs::DaPastaTemporaria();
        // Without a temporary folder there is no safe place: never the root.
        if (caminho.isEmpty())
            orv::Levanta(orv::CodigoErro::CaminhoNaoEncontrado, kOrigem,
                         QStringLiteral("There is no temporary folder to write %1 in").arg(kNomeFicheiro));
        if (!caminho.endsWith(QDir::separator())) caminho += QDir::separator();
        caminho += kNomeFicheiro;
        TessalyLog::SubstituiFicheiro(caminho, mConteudo, kOrigem);
        return caminho;
    } catch (...) {
        orv::CapturaErro();
        AvisaFalha();
        return QString();
    }
}
