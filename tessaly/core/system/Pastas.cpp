/*
 * Works out each path anew on every call and creates no folder; only the temporary folder is
 * checked to exist.
 */
#include "tessaly/core/system/Pastas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tessaly {

QString PastaTemporaria()
{
    QString pasta = QDir::tempPath();
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir()) return QString();
    pasta = QDir::toNativeSeparators(pasta);
    // A root such as "/" already ends in a separator, which must not be doubled.
    if (!pasta.endsWith(QDir::separator())) pasta += QDir::separator();
    return pasta;
}

QString PastaPrograma()
{
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    // Without an application object (tools, some tests) ask the system.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
}

QString PastaPartilhada()
{
    const QString definida = qEnvironmentVariable("TESSALY_SHARE");
    if (!definida.isEmpty()) return QDir::cleanPath(definida);
    // The ".." is resolved in the text alone: /opt/x/bin/../share/tessaly becomes
    // /opt/x/share/tessaly.
    return QDir::cleanPath(PastaPrograma() + QStringLiteral("/../share/tessaly"));
}

}  // namespace tessaly

namespace tessaly {

QString FicheiroChavesAcesso()
{
    return PastaPartilhada() + QStringLiteral("/keys/access-keys.ini");
}

}  // namespace tessaly
