// libpq's functions as the platform calls them, each passed to the library
// loaded at the first connection to a PostgreSQL server.
#include "platform/connection/BibliotecaCliente.h"

#include <libpq-fe.h>

namespace {

// Each name becomes a pointer typed from libpq-fe.h. A function added here also needs its
// forwarding definition below.
#define ORV_FUNCOES_LIBPQ(X) \
    X(PQcancel) \
    X(PQclear) \
    X(PQconnectdbParams) \
    X(PQerrorMessage) \
    X(PQexec) \
    X(PQfinish) \
    X(PQfname) \
    X(PQfreeCancel) \
    X(PQfreemem) \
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
    X(PQtransactionStatus)

// The first call through Pq() opens the library and finds every listed function, so a libpq
// lacking just one of them cannot be used at all.
ORV_TABELA_CLIENTE(Libpq, Pq, "libpq.so.5", "PostgreSQL client library", ORV_FUNCOES_LIBPQ)

}  // namespace

extern "C" {

// Needs a PGcancel taken beforehand with PQgetCancel. That earlier call has already filled the
// table, so nothing is loaded during the cancel.
int PQcancel(PGcancel* cancel, char* errbuf, int errbufsize)
{
    return Pq().PQcancel(cancel, errbuf, errbufsize);
}

void PQclear(PGresult* res)
{
    Pq().PQclear(res);
}

// Both arrays end with a null pointer. A failed connection still returns an object, to be checked
// with PQstatus and released with PQfinish.
PGconn* PQconnectdbParams(const char *const* keywords, const char *const* values, int expand_dbname)
{
    return Pq().PQconnectdbParams(keywords, values, expand_dbname);
}

char* PQerrorMessage(const PGconn* conn)
{
    return Pq().PQerrorMessage(conn);
}

PGresult* PQexec(PGconn* conn, const char* query)
{
    return Pq().PQexec(conn, query);
}

void PQfinish(PGconn* conn)
{
    Pq().PQfinish(conn);
}

// The name belongs to the result and is gone after PQclear.
char* PQfname(const PGresult* res, int field_num)
{
    return Pq().PQfname(res, field_num);
}

void PQfreeCancel(PGcancel* cancel)
{
    Pq().PQfreeCancel(cancel);
}

// Releases the buffers that PQgetCopyData allocates.
void PQfreemem(void* ptr)
{
    Pq().PQfreemem(ptr);
}

PGcancel* PQgetCancel(PGconn* conn)
{
    return Pq().PQgetCancel(conn);
}

int PQgetCopyData(PGconn* conn, char** buffer, int async)
{
    return Pq().PQgetCopyData(conn, buffer, async);
}

// Call until it returns null; before that the connection cannot take another command.
PGresult* PQgetResult(PGconn* conn)
{
    return Pq().PQgetResult(conn);
}

// Tells a NULL from an empty text, since PQgetvalue gives an empty string for both.
int PQgetisnull(const PGresult* res, int tup_num, int field_num)
{
    return Pq().PQgetisnull(res, tup_num, field_num);
}

int PQgetlength(const PGresult* res, int tup_num, int field_num)
{
    return Pq().PQgetlength(res, tup_num, field_num);
}

char* PQgetvalue(const PGresult* res, int tup_num, int field_num)
{
    return Pq().PQgetvalue(res, tup_num, field_num);
}

int PQnfields(const PGresult* res)
{
    return Pq().PQnfields(res);
}

const char* PQparameterStatus(const PGconn* conn, const char* paramName)
{
    return Pq().PQparameterStatus(conn, paramName);
}

// A null message ends the copy normally; any other makes the server fail it with that text.
int PQputCopyEnd(PGconn* conn, const char* errormsg)
{
    return Pq().PQputCopyEnd(conn, errormsg);
}

char* PQresStatus(ExecStatusType status)
{
    return Pq().PQresStatus(status);
}

char* PQresultErrorField(const PGresult* res, int fieldcode)
{
    return Pq().PQresultErrorField(res, fieldcode);
}

char* PQresultErrorMessage(const PGresult* res)
{
    return Pq().PQresultErrorMessage(res);
}

ExecStatusType PQresultStatus(const PGresult* res)
{
    return Pq().PQresultStatus(res);
}

int PQsendQuery(PGconn* conn, const char* query)
{
    return Pq().PQsendQuery(conn, query);
}

PQnoticeReceiver PQsetNoticeReceiver(PGconn* conn, PQnoticeReceiver proc, void* arg)
{
    return Pq().PQsetNoticeReceiver(conn, proc, arg);
}

// Takes effect only straight after PQsendQuery, before the first PQgetResult.
int PQsetSingleRowMode(PGconn* conn)
{
    return Pq().PQsetSingleRowMode(conn);
}

ConnStatusType PQstatus(const PGconn* conn)
{
    return Pq().PQstatus(conn);
}

// Reports the state the server last sent, without a round trip.
PGTransactionStatusType PQtransactionStatus(const PGconn* conn)
{
    return Pq().PQtransactionStatus(conn);
}

}  // extern "C"
