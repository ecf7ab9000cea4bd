/*
 * Writes a private ODBC configuration for the test process and builds the connection strings that
 * use it. Regista checks the driver files, writes the two ini files and only then points the
 * environment at them; RegistaControladoresOdbc keeps its answer for the whole process. The
 * connection strings name drivers by the section names written there, so registration has to come
 * before a connection is opened with them.
 */
#include "OdbcTeste.h"

#include "MariaDbTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const char* const kPastaControladores = "/usr/lib/x86_64-linux-gnu/odbc";

QString Caminho(const char* ficheiro)
{
    return QStringLiteral("%1/%2").arg(QLatin1String(kPastaControladores), QLatin1String(ficheiro));
}

QString FaltaDe(const QString& ficheiro)
{
    if (QFileInfo::exists(ficheiro)) return {};
    return ficheiro + QStringLiteral(" is missing: run scripts/install-deps.sh");
}

QString Regista()
{
    const QString postgres = Caminho("psqlodbcw.so"), sqlite = Caminho("libsqlite3odbc.so");
    // Only these two drivers are required; the first one missing is the answer and nothing has
    // been written yet.
    for (const QString& f : {postgres, sqlite})
        if (const QString falta = FaltaDe(f); !falta.isEmpty()) return falta;
    // Static because the environment names this folder until the process ends; a local one would
    // be deleted on return.
    static QTemporaryDir pasta;
    QFile ini(pasta.filePath("odbcinst.ini"));
    if (!ini.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write ") + ini.fileName();
    // MariaDB's entry is written even when its driver is missing: only its
    // own tests need it, and they skip.
    ini.write(QStringLiteral("[%1]\nDriver=%2\n\n[%3]\nDriver=%4\n\n[%5]\nDriver=%6\n")
                  .arg(kControladorPostgres, postgres, kControladorSqlite, sqlite, kControladorMariaDb, Caminho("libmaodbc.so"))
                  .toUtf8());
    ini.close();
    QFile vazio(pasta.filePath("odbc.ini"));
    if (!vazio.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write ") + vazio.fileName();
    // Set after both files are in place, so a failure above leaves the environment as it was.
    qputenv("ODBCSYSINI", QFile::encodeName(pasta.path()));
    qputenv("ODBCINI", QFile::encodeName(vazio.fileName()));
    return {};
}

}  // namespace

QString RegistaControladoresOdbc()
{
    // The static runs Regista once and remembers a failure too: later calls give the same answer
    // without trying again.
    static const QString falta = Regista();
    return falta;
}

QString FaltaMariaDbOdbc()
{
    // The server is looked for first, so without one no driver is registered on this path.
    if (!ServidorMariaDbDoAmbiente()) return QString::fromLatin1(kSemServidorMariaDb);
    if (const QString falta = RegistaControladoresOdbc(); !falta.isEmpty()) return falta;
    return FaltaDe(Caminho("libmaodbc.so"));
}

QString LigacaoOdbcMariaDb()
{
    const QString servidor = qEnvironmentVariable("TESSALY_MARIADB_HOST"), porta = qEnvironmentVariable("TESSALY_MARIADB_PORT"),
                  utilizador = qEnvironmentVariable("TESSALY_MARIADB_USER");
    if (servidor.isEmpty() || porta.isEmpty() || utilizador.isEmpty()) return {};
    return QStringLiteral("Driver={%1};Server=%2;Port=%3;UID=%4").arg(kControladorMariaDb, servidor, porta, utilizador);
}

QString LigacaoOdbcPostgres(const QString& como)
{
    // `como` replaces only the user: the host and port must still be set, but TESSALY_PG_USER need
    // not be.
    const QString servidor = qEnvironmentVariable("TESSALY_PG_HOST"), porta = qEnvironmentVariable("TESSALY_PG_PORT"),
                  utilizador = como.isEmpty() ? qEnvironmentVariable("TESSALY_PG_USER") : como;
    if (servidor.isEmpty() || porta.isEmpty() || utilizador.isEmpty()) return {};
    return QStringLiteral("Driver={%1};Server=%2;Port=%3;UID=%4").arg(kControladorPostgres, servidor, porta, utilizador);
}

orv::Instancia InstanciaOdbcPostgres(const QString& nome, int32_t linha, const QString& utilizador)
{
    orv::Instancia i;
    i.versao = QStringLiteral("A6");
    i.linha = linha;
    i.nome = nome;
    i.tipo = orv::Instancia::Tipo::Odbc;
    // Empty when the server is not set, and the instance is still returned, so a caller checks the
    // server beforehand.
    i.ligacaoOdbc = LigacaoOdbcPostgres(utilizador);
    return i;
}
