/*
 * Prepares and reads back PostgreSQL fixtures through libpq: commands, single values, roles with
 * passwords, and databases that are also entered in a catalog. Administra and Consulta each open a
 * connection with Liga and close it on return, so session settings last for one call only. The
 * role and company helpers are built on these two and report their failures through them.
 * CriaRoleComPassword also edits the server's login rules on disk, so it must run where that file
 * can be reached.
 */
#include "PostgresTeste.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <chrono>
#include <memory>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct FechaPg {
    void operator()(PGconn* c) const { PQfinish(c); }
};
struct LimpaPg {
    void operator()(PGresult* r) const { PQclear(r); }
};

// Returns the connection even when it failed, so the callers check PQstatus and can print the
// server's message. The QByteArrays are named because `valores` keeps pointers into them during
// the connect.
std::unique_ptr<PGconn, FechaPg> Liga(const ServidorPgTeste& s, const QString& base)
{
    const QByteArray h = s.servidor.toUtf8(), p = QByteArray::number(s.porta), u = s.utilizador.toUtf8(), b = base.toUtf8();
    const char* chaves[] = {"host", "port", "user", "dbname", nullptr};
    const char* valores[] = {h.constData(), p.constData(), u.constData(), b.constData(), nullptr};
    std::unique_ptr<PGconn, FechaPg> c(PQconnectdbParams(chaves, valores, 0));
    // The server's notices (a DROP ... IF EXISTS of nothing) are no test's business.
    PQsetNoticeProcessor(c.get(), [](void*, const char*) {}, nullptr);
    return c;
}

}  // namespace

int ServidorPgTeste::BackendQueCorre(const QString& base, const QString& marca) const
{
    for (int i = 0; i < 600; ++i) {
        // This query holds `marca` too and is itself active, but it runs in postgres, so the
        // datname filter leaves it out as long as `base` is another database. No row gives an
        // empty text, which toInt reads as 0, and the loop tries again.
        const int pid = Consulta("SELECT pid FROM pg_stat_activity WHERE datname = '" + base +
                                     "' AND state = 'active' AND query LIKE '%" + marca + "%'",
                                 "postgres")
                            .toInt();
        if (pid > 0) return pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}

std::map<QString, QString> EmpresasDoRole(const ServidorPgTeste& servidor, orv::Catalogo& catalogo, const QString& role,
                                          const std::vector<orv::Instancia>& instancias, const QStringList& codigos)
{
    std::map<QString, QString> bases;
    for (const QString& codigo : codigos) {
        // PostgreSQL folds unquoted names to lower case, so the name kept in the catalog must be
        // lower case to match: role "ana" and code "NOVA" give "ana_nova".
        const QString base = (role + "_" + codigo).toLower();
        bases[codigo] = base;
        servidor.Administra(QStringLiteral("DROP DATABASE IF EXISTS %1; CREATE DATABASE %1 OWNER %2").arg(base, role));
        // The table is created by the server's user, so it has to be handed over before `role` can
        // own it.
        servidor.Administra("CREATE TABLE clientes(nome text); ALTER TABLE clientes OWNER TO " + role, base);
        const orv::Empresa empresa{codigo, QStringLiteral("Empresa %1").arg(codigo), base, 0};
        for (const orv::Instancia& instancia : instancias) catalogo.AdicionaEmpresa(instancia, empresa);
    }
    return bases;
}

orv::Instancia AdicionaInstanciaPg(orv::Catalogo& catalogo, const ServidorPgTeste& servidor, const QString& nome)
{
    orv::Instancia i;
    i.versao = "A6";
    i.linha = 1;
    i.nome = nome;
    i.tipo = orv::Instancia::Tipo::Postgres;
    i.servidor = servidor.servidor;
    i.porta = servidor.porta;
    i.utilizadorBd = servidor.utilizador;
    return catalogo.AdicionaInstancia(i);
}

std::optional<ServidorPgTeste> ServidorPgDoAmbiente()
{
    ServidorPgTeste s{qEnvironmentVariable("TESSALY_PG_HOST"), qEnvironmentVariableIntValue("TESSALY_PG_PORT"),
                      qEnvironmentVariable("TESSALY_PG_USER")};
    if (s.servidor.isEmpty() || s.porta == 0 || s.utilizador.isEmpty()) return std::nullopt;
    return s;
}

void ServidorPgTeste::Administra(const QString& sql, const QString& base) const
{
    const auto c = Liga(*this, base);
    ASSERT_EQ(PQstatus(c.get()), CONNECTION_OK) << PQerrorMessage(c.get());
    // Each command is sent alone because CREATE DATABASE and DROP DATABASE cannot run in the
    // single transaction PostgreSQL makes of several statements sent together. A semicolon without
    // a space after it does not split.
    for (const QString& comando : sql.split("; ")) {
        const std::unique_ptr<PGresult, LimpaPg> r(PQexec(c.get(), comando.toUtf8().constData()));
        // A failed command does not stop the ones after it; rows are accepted because commands
        // such as a SELECT of a function return them.
        EXPECT_TRUE(PQresultStatus(r.get()) == PGRES_COMMAND_OK || PQresultStatus(r.get()) == PGRES_TUPLES_OK)
            << PQerrorMessage(c.get());
    }
}

QString ServidorPgTeste::Consulta(const QString& sql, const QString& base) const
{
    const auto c = Liga(*this, base);
    EXPECT_EQ(PQstatus(c.get()), CONNECTION_OK) << PQerrorMessage(c.get());
    const std::unique_ptr<PGresult, LimpaPg> r(PQexec(c.get(), sql.toUtf8().constData()));
    EXPECT_EQ(PQresultStatus(r.get()), PGRES_TUPLES_OK) << PQerrorMessage(c.get());
    if (PQntuples(r.get()) == 0) return {};
    return QString::fromUtf8(PQgetvalue(r.get(), 0, 0));
}

int32_t NativoSqlstate(const char* estado)
{
    int32_t n = 0;
    // "42P01" goes 4, 146, 5281, 190116, 6844177, with P counting as 25. Only digits and capitals
    // are expected; five of them reach at most 60466175, which fits in int32_t.
    for (const char* p = estado; *p; ++p) n = n * 36 + (*p >= '0' && *p <= '9' ? *p - '0' : *p - 'A' + 10);
    return n;
}

namespace {

// The server's login rules for the group, ahead of the trust the others
// keep (a superuser is no member of it here). Written whole and put in
// place at once, the same by every process that writes it.
constexpr const char* kRegraPassword =
    "local all +tessaly_pw scram-sha-256\nhost all +tessaly_pw 127.0.0.1/32 scram-sha-256\n";

}  // namespace

void ServidorPgTeste::CriaRoleComPassword(const QString& nome, const QString& password) const
{
    const QString hba = Consulta("SHOW hba_file", "postgres");
    QFile ficheiro(hba);
    ASSERT_TRUE(ficheiro.open(QIODevice::ReadOnly)) << hba.toStdString();
    const QByteArray regras = ficheiro.readAll();
    // Rules already at the top are left alone, so repeated calls do not pile up copies.
    if (!regras.startsWith(kRegraPassword)) {
        // Read before the commit, which replaces the file with a new one that may have another
        // owner and mode.
        struct stat dono {};
        ASSERT_EQ(stat(QFile::encodeName(hba).constData(), &dono), 0);
        QSaveFile novo(hba);
        ASSERT_TRUE(novo.open(QIODevice::WriteOnly));
        novo.write(QByteArray(kRegraPassword) + regras);
        ASSERT_TRUE(novo.commit());
        // Still the server's to read when the test runs as root.
        ASSERT_EQ(chown(QFile::encodeName(hba).constData(), dono.st_uid, dono.st_gid), 0);
        ASSERT_EQ(chmod(QFile::encodeName(hba).constData(), dono.st_mode & 07777), 0);
    }
    // The new rules count only after the reload. The group may exist from an earlier call, so its
    // creation swallows the error; the block has no space after its inner semicolons, which keeps
    // Administra from cutting it up.
    Administra("SELECT pg_reload_conf(); "
               "DO $$ BEGIN CREATE ROLE tessaly_pw NOLOGIN;EXCEPTION WHEN OTHERS THEN NULL;END $$");
    // Clears what an earlier run left, or the CREATE commands would fail on the existing names.
    RemoveRoleComPassword(nome);
    // The SET shares one connection with CREATE ROLE, which is what makes it apply. A quote is
    // doubled, so a'b is written 'a''b', and both values go in with one arg call, so a %1 inside
    // the password stays as it is.
    Administra(QStringLiteral("SET password_encryption = 'scram-sha-256'; "
                              "CREATE ROLE %1 LOGIN IN ROLE tessaly_pw PASSWORD '%2'; CREATE DATABASE %1 OWNER %1")
                   .arg(nome, QString(password).replace(u'\'', QStringLiteral("''"))));
}

void ServidorPgTeste::RemoveRoleComPassword(const QString& nome) const
{
    // The database goes first because a role that still owns one cannot be dropped; FORCE ends the
    // sessions that would hold it open.
    Administra(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE); DROP ROLE IF EXISTS %1").arg(nome));
}
