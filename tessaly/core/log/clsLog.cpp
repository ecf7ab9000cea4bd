#include "tessaly/core/log/clsLog.h"

#include "contract/Erro.h"
#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"
#include "tessaly/core/log/SubstituiFicheiro.h"

#include <QDir>
#include <QStringEncoder>

namespace {

const QString kOrigem = QStringLiteral("clsLog");
const QString kNomeFicheiro = QStringLiteral("Tessaly.txt");
const QString kRegua(69, QLatin1Char('='));
const QString kSeparador(69, QLatin1Char('-'));
const QString kFimLinha = QStringLiteral("\r\n");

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

// Appends `entrada` to `texto` with each of its own line breaks (LF, CR or
// CR LF, as a database's message may hold them) written as CR LF, so that
// every line of the file ends alike.
void AcrescentaEntrada(QString& texto, const QString& entrada)
{
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < entrada.size(); ++i) {
        const QChar c = entrada[i];
        if (c != u'\r' && c != u'\n') continue;
        texto += QStringView(entrada).sliced(inicio, i - inicio);
        texto += kFimLinha;
        if (c == u'\r' && i + 1 < entrada.size() && entrada[i + 1] == u'\n') ++i;
        inicio = i + 1;
    }
    texto += QStringView(entrada).sliced(inicio);
}

}  // namespace

void clsLog::Inicializa()
{
    mcolLinhas.clear();
    AdicionaLinha(TextoRecurso(kTextoCabecalho));
    AdicionaRegua();
}

void clsLog::AdicionaLinha(const QString& strLinha)
{
    mcolLinhas.append(strLinha);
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

QByteArray clsLog::Conteudo() const
{
    QString texto;
    for (const QString& linha : mcolLinhas) {
        AcrescentaEntrada(texto, linha);
        texto += kFimLinha;
    }
    // A character the encoding cannot hold becomes its replacement character
    // (U+FFFD in UTF-8, '?' in a code page): the report is still written.
    QStringEncoder codificador(QStringEncoder::System, QStringConverter::Flag::Stateless);
    return codificador.encode(texto);
}

QString clsLog::GeraFicheiroLog()
{
    return GeraFicheiroLog(QString());
}

QString clsLog::GeraFicheiroLog(const QString& dado)
{
    try {
        if (!dado.isEmpty()) {
            TessalyLog::SubstituiFicheiro(dado, Conteudo(), kOrigem);
            return dado;
        }
        QString caminho = basSubs::DaPastaTemporaria();
        // Without a temporary folder there is no safe place: never the root.
        if (caminho.isEmpty())
            orv::Levanta(orv::CodigoErro::CaminhoNaoEncontrado, kOrigem,
                         QStringLiteral("There is no temporary folder to write %1 in").arg(kNomeFicheiro));
        if (!caminho.endsWith(QDir::separator())) caminho += QDir::separator();
        caminho += kNomeFicheiro;
        TessalyLog::SubstituiFicheiro(caminho, Conteudo(), kOrigem);
        return caminho;
    } catch (...) {
        orv::CapturaErro();
        AvisaFalha();
        return QString();
    }
}
