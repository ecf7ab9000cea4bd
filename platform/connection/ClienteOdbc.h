// The ODBC driver manager's functions as the platform calls them, each called
// through unixODBC loaded at the first connection to an ODBC data source.
#pragma once

#include "platform/connection/BibliotecaCliente.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

namespace orv {

#define ORV_FUNCOES_ODBC(X) \
    X(SQLAllocHandle) \
    X(SQLCancel) \
    X(SQLColAttributeW) \
    X(SQLDisconnect) \
    X(SQLDriverConnectW) \
    X(SQLExecDirectW) \
    X(SQLFetch) \
    X(SQLFreeHandle) \
    X(SQLGetConnectAttrW) \
    X(SQLGetData) \
    X(SQLGetDiagRecW) \
    X(SQLGetInfoW) \
    X(SQLMoreResults) \
    X(SQLNativeSqlW) \
    X(SQLNumResultCols) \
    X(SQLSetConnectAttrW) \
    X(SQLSetEnvAttr)

ORV_TABELA_CLIENTE(DriverOdbc, Odbc, "libodbc.so.2", "ODBC driver manager", ORV_FUNCOES_ODBC)

namespace odbc {
#define ORV_ENCAMINHA_ODBC(nome) ORV_ENCAMINHA_CLIENTE(orv::Odbc, nome)
ORV_FUNCOES_ODBC(ORV_ENCAMINHA_ODBC)
#undef ORV_ENCAMINHA_ODBC
}  // namespace odbc

}  // namespace orv
