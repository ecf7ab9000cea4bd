/*
 * Loads numbered texts from a module's language file and keeps the outcome for later calls. Textos
 * is the way in: under one lock it looks the path up and, on a first request, checks the module
 * name, then has Carrega read the file and Interpreta split it into lines, with Desescapa
 * resolving the escapes. A failure is stored like a success and thrown again on later requests, so
 * a file corrected on disk goes unnoticed until the process restarts.
 */
#include "platform/base/ArmazemTextos.h"

#include "platform/base/Sistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <map>
#include <mutex>
#include <optional>

namespace orv {

namespace {

const QString kOrigem = QStringLiteral("TarvendA6.StdGlobalFunctions");

[[noreturn]] void Malformado(const QString& nome, int linha, const QString& razao)
{
    // Built in plain English and not with TextoPlataforma: this can run while Textos holds its
    // lock, and TextoPlataforma would call Textos again and lock the same non-recursive mutex.
    Levanta(CodigoErroTextos::FicheiroInvalido, kOrigem,
            QStringLiteral("Malformed resource file %1, line %2: %3").arg(nome).arg(linha).arg(razao));
}

// Takes each backslash together with the character after it, so two backslashes and an n give one
// backslash and the letter n, not a line feed. An escape outside the four known ones is an error;
// it is not kept as typed.
QString Desescapa(QStringView texto, const QString& nome, int linha)
{
    QString saida;
    saida.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c != u'\\') {
            saida += c;
            continue;
        }
        if (++i == texto.size()) Malformado(nome, linha, QStringLiteral("a backslash ends the line"));
        switch (texto[i].unicode()) {
        case u'n': saida += u'\n'; break;
        case u'r': saida += u'\r'; break;
        case u't': saida += u'\t'; break;
        case u'\\': saida += u'\\'; break;
        default: Malformado(nome, linha, QStringLiteral("unknown escape \\%1").arg(texto[i]));
        }
    }
    return saida;
}

// One file's outcome: its texts, or the error it raised.
struct Resultado {
    std::unordered_map<int32_t, QString> textos;
    std::optional<Erro> erro;
};

Resultado Carrega(const QString& caminho)
{
    Resultado r;
    try {
        QFileInfo info(caminho);
        if (!info.exists())
            Levanta(CodigoErro::FicheiroNaoEncontrado, kOrigem,
                    QStringLiteral("Resource file not found: %1").arg(caminho));
        QFile ficheiro(caminho);
        if (!info.isFile() || !ficheiro.open(QIODevice::ReadOnly))
            Levanta(CodigoErro::ErroAcessoFicheiro, kOrigem,
                    QStringLiteral("Resource file cannot be read: %1 (%2)").arg(caminho, ficheiro.errorString()));
        const QByteArray conteudo = ficheiro.readAll();
        // readAll tells of a failure only through error(): without this check a file cut short by
        // a read error could pass for a complete one.
        if (ficheiro.error() != QFileDevice::NoError)
            Levanta(CodigoErro::ErroAcessoFicheiro, kOrigem,
                    QStringLiteral("Resource file cannot be read: %1 (%2)").arg(caminho, ficheiro.errorString()));
        r.textos = ArmazemTextos::Interpreta(conteudo, caminho);
    } catch (const Erro& e) {
        r.erro = e;
    }
    return r;
}

}  // namespace

std::unordered_map<int32_t, QString> ArmazemTextos::Interpreta(const QByteArray& conteudo, const QString& nome)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8.decode(conteudo);
    if (utf8.hasError()) Malformado(nome, 0, QStringLiteral("the file is not valid UTF-8"));

    std::unordered_map<int32_t, QString> textos;
    int numeroLinha = 0;
    QStringView resto(texto);
    if (resto.startsWith(QChar(0xFEFF))) resto = resto.mid(1);
    while (!resto.isEmpty()) {
        ++numeroLinha;
        qsizetype fim = resto.indexOf(u'\n');
        QStringView linha = fim < 0 ? resto : resto.left(fim);
        resto = fim < 0 ? QStringView() : resto.mid(fim + 1);
        // Editors on Windows save CR LF; the CR is the line end, not text.
        if (linha.endsWith(u'\r')) linha.chop(1);
        // Only a '#' in the first column makes a comment. Skipped lines have already been counted,
        // so errors give the line number an editor shows.
        if (linha.trimmed().isEmpty() || linha.startsWith(u'#')) continue;

        const qsizetype igual = linha.indexOf(u'=');
        // The first '=' splits the line, so 12=a=b gives number 12 and text a=b. igual is -1 when
        // there is no '=' and 0 when nothing stands before it; both are refused.
        if (igual <= 0) Malformado(nome, numeroLinha, QStringLiteral("expected NUMBER=TEXT"));
        bool ok = false;
        const int32_t numero = linha.left(igual).trimmed().toInt(&ok);
        if (!ok) Malformado(nome, numeroLinha, QStringLiteral("'%1' is not a text number").arg(linha.left(igual)));
        // emplace keeps the earlier entry and returns false for a repeated number, which makes it
        // an error instead of a silent choice between two texts.
        if (!textos.emplace(numero, Desescapa(linha.mid(igual + 1), nome, numeroLinha)).second)
            Malformado(nome, numeroLinha, QStringLiteral("text %1 appears twice").arg(numero));
    }
    return textos;
}

const std::unordered_map<int32_t, QString>& ArmazemTextos::Textos(const QString& pasta, const QString& modulo,
                                                                   int32_t idioma)
{
    // The window's thread asks for texts while a run's thread raises the
    // platform's descriptions: one at a time. A file read stays where it is.
    static std::mutex guarda;
    static std::map<QString, Resultado> lidos;
    const std::lock_guard<std::mutex> fecho(guarda);
    const QString pastaModulo = pasta + QLatin1Char('/') + modulo.toUpper();
    const QString caminho = pastaModulo + QStringLiteral("/%1.txt").arg(idioma);
    auto it = lidos.find(caminho);
    if (it == lidos.end()) {
        Resultado r;
        // Module codes are plain names: never let one climb out of the store.
        static const QRegularExpression nomeSimples(QStringLiteral("^[A-Za-z0-9_]+$"));
        if (!nomeSimples.match(modulo).hasMatch() || !QFileInfo(pastaModulo).isDir())
            r.erro = Erro(CodigoErroTextos::ModuloDesconhecido, kOrigem,
                          QStringLiteral("Unknown resource module '%1' (no folder %2)").arg(modulo, pastaModulo));
        else
            r = Carrega(caminho);
        it = lidos.emplace(caminho, std::move(r)).first;
    }
    if (it->second.erro) throw *it->second.erro;
    // Callers use this reference after the lock is released. That holds because a std::map does
    // not move its nodes as it grows, and no entry is changed or removed once stored.
    return it->second.textos;
}

QString ArmazemTextos::PastaDoPrograma()
{
    return PastaPartilhada() + QStringLiteral("/texts");
}

}  // namespace orv
