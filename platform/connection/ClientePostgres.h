// libpq's functions as the platform calls them, each called through the
// library loaded at the first connection to a PostgreSQL server.
#pragma once

#include "platform/connection/BibliotecaCliente.h"

#include <libpq-fe.h>

namespace orv {

#define ORV_FUNCOES_LIBPQ(X) \
    X(PQcancel) \
    X(PQclear) \
    X(PQconnectdbParams) \
    X(PQconnectionNeedsPassword) \
    X(PQconnectionUsedPassword) \
    X(PQerrorMessage) \
    X(PQexec) \
    X(PQfinish) \
    X(PQfname) \
    X(PQfreeCancel) \
    X(PQfreemem) \
    X(PQftype) \
    X(PQgetCancel) \
    X(PQgetCopyData) \
    X(PQgetResult) \
    X(PQgetisnull) \
    X(PQgetlength) \
    X(PQgetvalue) \
    X(PQnfields) \
    X(PQparameterStatus) \
    X(PQputCopyEnd) \
    X(PQresStatus) \
    X(PQresultErrorField) \
    X(PQresultErrorMessage) \
    X(PQresultStatus) \
    X(PQsendQuery) \
    X(PQsetNoticeReceiver) \
    X(PQsetSingleRowMode) \
    X(PQstatus) \
    X(PQtransactionStatus) \
    X(PQunescapeBytea)

ORV_TABELA_CLIENTE(Libpq, Pq, "libpq.so.5", "PostgreSQL client library", ORV_FUNCOES_LIBPQ)

namespace libpq {
#define ORV_ENCAMINHA_PQ(nome) ORV_ENCAMINHA_CLIENTE(orv::Pq, nome)
ORV_FUNCOES_LIBPQ(ORV_ENCAMINHA_PQ)
#undef ORV_ENCAMINHA_PQ
}  // namespace libpq

}  // namespace orv
