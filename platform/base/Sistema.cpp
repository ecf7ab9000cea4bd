/*
 * Finds the program's folder, the shared files and the current user's name from the running
 * system. The shared paths build on one another: the key file lies under PastaPartilhada, which
 * falls back on PastaPrograma when its environment variable is unset or empty.
 */
#include "platform/base/Sistema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace orv {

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
    return QDir::cleanPath(PastaPrograma() + QStringLiteral("/../share/tessaly"));
}

QString FicheiroChavesAcesso()
{
    return PastaPartilhada() + QStringLiteral("/keys/access-keys.ini");
}

QString NomeUtilizadorSistema()
{
    // The account database first: USER can be unset or stale under su/sudo.
    long tamanho = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when there is no fixed limit, hence the fallback size. The strings in
    // registo point into this buffer, so it must live until the name is copied out.
    std::vector<char> memoria(static_cast<size_t>(tamanho > 0 ? tamanho : 16384));
    passwd registo{};
    passwd* resultado = nullptr;
    // A user without an entry gives return code 0 and a null resultado, so both are tested.
    if (getpwuid_r(geteuid(), &registo, memoria.data(), memoria.size(), &resultado) == 0 && resultado &&
        resultado->pw_name && *resultado->pw_name)
        return QString::fromLocal8Bit(resultado->pw_name);
    return qEnvironmentVariable("USER");
}

}  // namespace orv
