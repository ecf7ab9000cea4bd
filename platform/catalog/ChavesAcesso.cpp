/*
 * Reads a release's access keys from an INI file, taking the setting names from the release and
 * returning the values in the same order. Every failure is raised before the return, so a caller
 * gets the whole list or none of it.
 */
#include "platform/catalog/ChavesAcesso.h"

#include "platform/base/ErrosPlataforma.h"
#include "platform/base/Sistema.h"

#include <QFileInfo>
#include <QSettings>

namespace orv {

namespace {
const QString kOrigem = QStringLiteral("ORVANTA.Chaves");
}

QStringList LeChavesDaVersao(const Versao& versao, const QString& ficheiro)
{
    const QFileInfo info(ficheiro);
    // QSettings takes a missing file for an empty one, so without this test a wrong path would be
    // reported as a missing setting.
    if (!info.isFile() || !info.isReadable())
        Levanta(ErroPlataforma::CatalogoInacessivel, kOrigem,
                QStringLiteral("Cannot read the access-key file %1").arg(ficheiro));
    QSettings definicoes(ficheiro, QSettings::IniFormat);
    if (definicoes.status() != QSettings::NoError)
        Levanta(ErroPlataforma::ValorInvalido, kOrigem,
                QStringLiteral("The access-key file %1 is not a settings file").arg(ficheiro));
    QStringList chaves;
    for (const QString& nome : versao.chaves) {
        const QString chave = definicoes.value(nome).toString();
        if (chave.isEmpty())
            Levanta(ErroPlataforma::ValorInvalido, kOrigem,
                    QStringLiteral("The access-key file %1 has no setting %2").arg(ficheiro, nome));
        chaves << chave;
    }
    return chaves;
}

}  // namespace orv
