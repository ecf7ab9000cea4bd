/*
 * Writes an odbcinst.ini naming two driver libraries, points unixODBC at it through the
 * environment, and builds connection strings and instances that use the registered PostgreSQL
 * name. Registration must come before the first ODBC connection that uses these names.
 */
#include "OdbcTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const char* const kPastaControladores = "/usr/lib/x86_64-linux-gnu/odbc";

QString Regista()
{
    const QString postgres = QStringLiteral("%1/psqlodbcw.so").arg(kPastaControladores);
    const QString sqlite = QStringLiteral("%1/libsqlite3odbc.so").arg(kPastaControladores);
    // Both are checked before the environment changes, so a missing driver leaves it as it was.
    for (const QString& f : {postgres, sqlite})
        if (!QFileInfo::exists(f)) return f + QStringLiteral(" is missing: run scripts/install-deps.sh");
    // Static, so the folder lasts as long as the variables that name it; a local one would be
    // deleted on return.
    static QTemporaryDir pasta;
    QFile ini(pasta.filePath("odbcinst.ini"));
    if (!ini.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write ") + ini.fileName();
    ini.write(QStringLiteral("[%1]\nDriver=%2\n\n[%3]\nDriver=%4\n").arg(kControladorPostgres, postgres, kControladorSqlite, sqlite).toUtf8());
    ini.close();
    QFile vazio(pasta.filePath("odbc.ini"));
    if (!vazio.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write ") + vazio.fileName();
    qputenv("ODBCSYSINI", QFile::encodeName(pasta.path()));
    qputenv("ODBCINI", QFile::encodeName(vazio.fileName()));
    return {};
}

}  // namespace

QString RegistaControladoresOdbc()
{
    // The first result is kept, a failure included: later calls do not try again.
    static const QString falta = Regista();
    return falta;
}

QString LigacaoOdbcPostgres()
{
    const QString servidor = qEnvironmentVariable("TESSALY_PG_HOST"), porta = qEnvironmentVariable("TESSALY_PG_PORT"),
                  utilizador = qEnvironmentVariable("TESSALY_PG_USER");
    if (servidor.isEmpty() || porta.isEmpty() || utilizador.isEmpty()) return {};
    // The braces let the driver name hold a space. No password is given.
    return QStringLiteral("Driver={%1};Server=%2;Port=%3;UID=%4").arg(kControladorPostgres, servidor, porta, utilizador);
}

orv::Instancia InstanciaOdbcPostgres(const QString& nome, int32_t linha)
{
    orv::Instancia i;
    i.versao = QStringLiteral("A6");
    i.linha = linha;
    i.nome = nome;
    i.tipo = orv::Instancia::Tipo::Odbc;
    i.ligacaoOdbc = LigacaoOdbcPostgres();
    return i;
}
