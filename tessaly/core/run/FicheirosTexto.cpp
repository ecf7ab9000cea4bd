/*
 * Loads a script file into text and writes text back in the encoding it came with. Reading goes
 * from disk to bytes to LeDadosTexto, which also accepts bytes obtained elsewhere and repeats the
 * size limit for them. The encoding and byte order mark found there travel in ConteudoFicheiro, so
 * a later save can reproduce them. Failures leave through Falha as raised errors, never as partial
 * content.
 */
#include "tessaly/core/run/FicheirosTexto.h"

#include "contract/Erro.h"
#include "tessaly/core/run/TextoEditor.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace tessaly {

namespace {

const QString kOrigem = QStringLiteral("Tessaly");

[[noreturn]] void Falha(int32_t numero, const QString& descricao, const QString& caminho)
{
    orv::Levanta(numero, kOrigem, QStringLiteral("%1: %2").arg(descricao, caminho));
}

}  // namespace

ConteudoFicheiro LeFicheiroTexto(const QString& caminho)
{
    QFile ficheiro(caminho);
    if (!ficheiro.exists()) Falha(orv::CodigoErro::FicheiroNaoEncontrado, QStringLiteral("File not found"), caminho);
    if (!ficheiro.open(QIODevice::ReadOnly))
        Falha(orv::CodigoErro::ErroAcessoFicheiro, QStringLiteral("Cannot read the file (%1)").arg(ficheiro.errorString()), caminho);
    if (ficheiro.size() > kTamanhoMaximoScript)
        Falha(7, QStringLiteral("The file is larger than %1 MB").arg(kTamanhoMaximoScript / (1024 * 1024)), caminho);
    // One byte past the limit is requested so that a file that grew after the size check is still
    // refused by LeDadosTexto, not silently cut.
    const QByteArray dados = ficheiro.read(kTamanhoMaximoScript + 1);
    if (ficheiro.error() != QFileDevice::NoError)
        Falha(orv::CodigoErro::ErroAcessoFicheiro, QStringLiteral("Cannot read the file (%1)").arg(ficheiro.errorString()), caminho);
    return LeDadosTexto(dados, caminho);
}

ConteudoFicheiro LeDadosTexto(const QByteArray& dados, const QString& caminho)
{
    if (dados.size() > kTamanhoMaximoScript)
        Falha(7, QStringLiteral("The file is larger than %1 MB").arg(kTamanhoMaximoScript / (1024 * 1024)), caminho);
    // Only a byte order mark identifies an encoding here; without one the system's is assumed and
    // marca stays false.
    const auto marcada = QStringConverter::encodingForData(dados);
    ConteudoFicheiro conteudo{QString(), marcada.value_or(QStringConverter::System), marcada.has_value()};
    QStringDecoder descodificador(conteudo.codificacao);
    // Decoding drops the mark from the text, which is why marca has to remember it. hasError means
    // something only after this conversion.
    conteudo.texto = descodificador.decode(dados);
    if (descodificador.hasError())
        Falha(orv::CodigoErro::TiposIncompativeis, QStringLiteral("The file is not text in the system's encoding"), caminho);
    // Whatever the encoding: a NUL would cut the text short in every database.
    if (const auto nulo = ProcuraNulo(conteudo.texto))
        Falha(orv::CodigoErro::TiposIncompativeis,
              QStringLiteral("The file holds a NUL character on line %1").arg(nulo->linha), caminho);
    return conteudo;
}

void GravaFicheiroTexto(const QString& caminho, const ConteudoFicheiro& conteudo)
{
    QStringEncoder codificador(conteudo.codificacao,
                               conteudo.marca ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    // Encoding comes before the file is opened, so unencodable text leaves the disk untouched.
    const QByteArray dados = codificador.encode(conteudo.texto);
    if (codificador.hasError())
        Falha(orv::CodigoErro::TiposIncompativeis, QStringLiteral("The text has characters the system's encoding cannot hold"),
              caminho);
    // QSaveFile writes to a temporary file and replaces the target only on commit; a failed or
    // short write keeps the old content.
    QSaveFile ficheiro(caminho);
    if (!ficheiro.open(QIODevice::WriteOnly) || ficheiro.write(dados) != dados.size() || !ficheiro.commit())
        Falha(orv::CodigoErro::ErroAcessoFicheiro, QStringLiteral("Cannot write the file (%1)").arg(ficheiro.errorString()), caminho);
}

}  // namespace tessaly
