/*
 * Runs SQL for fixtures and read-backs, each call on a handle of its own.
 */
#include "SqliteTeste.h"

#include "platform/base/ErrosPlataforma.h"
#include "platform/base/Sqlite.h"

#include <sqlite3.h>

namespace {

orv::ErrosSqlite ErrosTeste()
{
    return {QStringLiteral("teste"), orv::ErroPlataforma::LigacaoFalhou, orv::ErroPlataforma::LigacaoFalhou};
}

}  // namespace

void ExecutaSqlite(const QString& ficheiro, const QString& sql, bool criar)
{
    // Without criar a missing file makes the open fail instead of leaving a new empty database
    // behind.
    orv::BdSqlite bd(ficheiro, SQLITE_OPEN_READWRITE | (criar ? SQLITE_OPEN_CREATE : 0), ErrosTeste());
    bd.Executa(sql.toUtf8().constData());
}

QString ConsultaSqlite(const QString& ficheiro, const QString& sql)
{
    orv::BdSqlite bd(ficheiro, SQLITE_OPEN_READONLY, ErrosTeste());
    // Declared after bd, so the statement is destroyed before its connection.
    orv::Instrucao instrucao(bd, sql.toUtf8().constData());
    return instrucao.Passo() ? instrucao.Texto(0) : QString();
}
