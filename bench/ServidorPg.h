// The PostgreSQL server the benchmarks run against, as scripts/pg-start.sh
// announces it, and the bare library's connection to it.
#pragma once

#include <QByteArray>
#include <libpq-fe.h>
#include <memory>
#include <optional>

struct ServidorPg {
    QByteArray host, porta, utilizador;
};

// The server of TESSALY_PG_HOST, TESSALY_PG_PORT and TESSALY_PG_USER; none
// when one is missing, and then `programa` has printed that it is skipped.
std::optional<ServidorPg> ServidorDoAmbiente(const char* programa);

struct FechaPg {
    void operator()(PGconn* c) const { PQfinish(c); }
};
using LigacaoPg = std::unique_ptr<PGconn, FechaPg>;

// The bare library's connection: keywords and values apart, no expansion.
// Check its PQstatus.
LigacaoPg TentaLigar(const ServidorPg& s, const QByteArray& base);
