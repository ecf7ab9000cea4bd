/*
 * Reads one access key from an INI file and hands it out only when it has exactly the length and
 * characters laid down for it. Le takes the path from Ficheiro, proves that the file opens, parses
 * it, then checks the setting against its row from FormatoDe. No key is kept here between calls.
 * Each refusal is raised with the path in its text, and a malformed key is described by its
 * expected form, not by its value.
 */
#include "tessaly/core/adapters/ChavesAdaptadores.h"

#include "tessaly/core/system/Pastas.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace tessaly {

namespace ChavesAdaptadores {

namespace {

const QString kOrigem = QStringLiteral("Tessaly.ChavesAdaptadores");

struct Formato {
    const char* nome;
    qsizetype tamanho;
    const char* padrao;
    const char* descricao;
};

// Longa2 leaves the switch and meets the last return, so every path yields a row. The rows are
// static, which keeps the returned reference valid after the call.
const Formato& FormatoDe(Chave chave)
{
    static const Formato curta{"Short", 31, "^[A-Z0-9]*$", "upper-case letters and digits"};
    static const Formato longa1{"Long1", 736, "^[A-Za-z0-9+/=]*$", "characters of the base64 alphabet"};
    static const Formato longa2{"Long2", 736, "^[A-Za-z0-9+=-]*$", "letters, digits, '+', '-' and '='"};
    switch (chave) {
    case Chave::Curta: return curta;
    case Chave::Longa1: return longa1;
    case Chave::Longa2: break;
    }
    return longa2;
}

}  // namespace

QString Ficheiro()
{
    return tessaly::FicheiroChavesAcesso();
}

QString Le(Chave chave)
{
    const QString caminho = Ficheiro();
    const QFileInfo info(caminho);
    if (!info.exists())
        orv::Levanta(orv::CodigoErro::FicheiroNaoEncontrado, kOrigem,
                     QStringLiteral("The access-key file %1 does not exist").arg(caminho));
    // QSettings reads an unreadable file as an empty one, so look first.
    QFile ficheiro(caminho);
    // A folder of that name also passes the exists test, hence isFile.
    if (!info.isFile() || !ficheiro.open(QIODevice::ReadOnly))
        orv::Levanta(orv::CodigoErro::ErroAcessoFicheiro, kOrigem,
                     QStringLiteral("The access-key file %1 cannot be read (%2)").arg(caminho, ficheiro.errorString()));
    ficheiro.close();

    const QSettings definicoes(caminho, QSettings::IniFormat);
    if (definicoes.status() != QSettings::NoError)
        orv::Levanta(ChaveInvalida, kOrigem, QStringLiteral("The access-key file %1 is not a settings file").arg(caminho));

    const Formato& formato = FormatoDe(chave);
    const QString nome = QString::fromLatin1(formato.nome);
    if (!definicoes.contains(nome))
        orv::Levanta(ChaveInvalida, kOrigem,
                     QStringLiteral("The access-key file %1 has no setting %2").arg(caminho, nome));
    // A value with a comma would come back as a list: it is not a key either.
    const QVariant valor = definicoes.value(nome);
    // A value of another type becomes an empty text, which the length test refuses because no
    // format has length 0.
    const QString texto = valor.typeId() == QMetaType::QString ? valor.toString() : QString();
    const QRegularExpression caracteres(QString::fromLatin1(formato.padrao));
    // Both tests are needed: the patterns set no length, so 30 capitals match the short one and
    // fail only on size.
    if (texto.size() != formato.tamanho || !caracteres.match(texto).hasMatch())
        orv::Levanta(ChaveInvalida, kOrigem,
                     QStringLiteral("The access-key file %1: setting %2 must be %3 %4")
                         .arg(caminho, nome)
                         .arg(formato.tamanho)
                         .arg(QString::fromLatin1(formato.descricao)));
    return texto;
}

}  // namespace ChavesAdaptadores

}  // namespace tessaly
