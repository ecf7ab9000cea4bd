/*
 * Builds the benchmark's server from three environment variables and opens libpq connections to
 * it, each owned by the LigacaoPg returned.
 */
#include "ServidorPg.h"

#include <QtGlobal>
#include <cstdio>

std::optional<ServidorPg> ServidorDoAmbiente(const char* programa)
{
    ServidorPg s{qgetenv("TESSALY_PG_HOST"), qgetenv("TESSALY_PG_PORT"), qgetenv("TESSALY_PG_USER")};
    // A variable set to empty text counts as missing, just as an unset one does.
    if (!s.host.isEmpty() && !s.porta.isEmpty() && !s.utilizador.isEmpty()) return s;
    std::printf("%s: skipped, no PostgreSQL server: run eval \"$(bash scripts/pg-start.sh)\" first to set "
                "TESSALY_PG_HOST, TESSALY_PG_PORT and TESSALY_PG_USER\n",
                programa);
    return std::nullopt;
}

LigacaoPg TentaLigar(const ServidorPg& s, const QByteArray& base)
{
    // libpq pairs the arrays by index and stops at the null keyword.
    const char* chaves[] = {"host", "port", "user", "dbname", nullptr};
    const char* valores[] = {s.host.constData(), s.porta.constData(), s.utilizador.constData(), base.constData(), nullptr};
    return LigacaoPg(PQconnectdbParams(chaves, valores, 0));
}
