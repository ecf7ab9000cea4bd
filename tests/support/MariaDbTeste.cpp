/*
 * Runs the `mariadb` command-line client as a child process, one process for each call, and turns
 * what it prints into rows or test failures. Administra and Consulta both pass through Cliente,
 * which needs the socket and the user; the host and port are only read from the environment here.
 * ServidorMariaDbDoAmbiente gives the server these calls run on.
 */
#include "MariaDbTeste.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The client's output for `sql`, run over the server's socket; fails the
// test when the client fails.
QString Cliente(const ServidorMariaDbTeste& s, const QString& sql, const QString& base)
{
    // The client honours --no-defaults only as its first argument; it keeps the machine's option
    // files from changing the run.
    QStringList argumentos{"--no-defaults", "--socket=" + s.socket, "--user=" + s.utilizador,
                           "--default-character-set=utf8mb4", "--batch", "--skip-column-names", "--raw",
                           "--execute=" + sql};
    if (!base.isEmpty()) argumentos << "--database=" + base;
    QProcess cliente;
    cliente.start(QStringLiteral("mariadb"), argumentos);
    // A client that could not be started also ends here, since waitForFinished then returns false
    // at once.
    if (!cliente.waitForFinished(60000)) {
        ADD_FAILURE() << "the mariadb client did not finish: " << cliente.errorString().toStdString();
        return {};
    }
    EXPECT_EQ(cliente.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cliente.exitCode(), 0) << sql.toStdString() << ": " << cliente.readAllStandardError().toStdString();
    return QString::fromUtf8(cliente.readAllStandardOutput());
}

}  // namespace

void ServidorMariaDbTeste::Administra(const QString& sql, const QString& base) const
{
    Cliente(*this, sql, base);
}

QStringList ServidorMariaDbTeste::Consulta(const QString& sql, const QString& base) const
{
    QString saida = Cliente(*this, sql, base);
    // Without the chop, "1\n2\n" would split into three rows, the last one empty.
    if (saida.endsWith(u'\n')) saida.chop(1);
    return saida.isEmpty() ? QStringList{} : saida.split(u'\n');
}

std::optional<ServidorMariaDbTeste> ServidorMariaDbDoAmbiente()
{
    ServidorMariaDbTeste s{qEnvironmentVariable("TESSALY_MARIADB_HOST"), qEnvironmentVariableIntValue("TESSALY_MARIADB_PORT"),
                           qEnvironmentVariable("TESSALY_MARIADB_USER"), qEnvironmentVariable("TESSALY_MARIADB_SOCKET")};
    // A port that is unset or not a number reads as 0, so either counts as missing.
    if (s.servidor.isEmpty() || s.porta == 0 || s.utilizador.isEmpty() || s.socket.isEmpty()) return std::nullopt;
    return s;
}
