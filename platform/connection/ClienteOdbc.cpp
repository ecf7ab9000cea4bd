// The ODBC driver manager's functions as the platform calls them, each passed
// to unixODBC loaded at the first connection to an ODBC data source.
#include "platform/connection/BibliotecaCliente.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

namespace {

// Each name here becomes a typed pointer in the table below, with its type taken from the ODBC
// headers. A function added to the list also needs its forwarding definition in the extern "C"
// block.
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

// The library is the table's first member, so it is open before the pointers after it are looked
// up. One missing function fails the whole table, whichever function was called first.
ORV_TABELA_CLIENTE(DriverOdbc, Odbc, "libodbc.so.2", "ODBC driver manager", ORV_FUNCOES_ODBC)

}  // namespace

extern "C" {

// Allocating the environment handle comes first in any ODBC use, so this is normally the call that
// loads the driver manager and may raise LigacaoFalhou.
SQLRETURN SQLAllocHandle(SQLSMALLINT HandleType, SQLHANDLE InputHandle, SQLHANDLE* OutputHandle)
{
    return Odbc().SQLAllocHandle(HandleType, InputHandle, OutputHandle);
}

// May come from another thread while the statement runs; the table is already filled by then,
// since the statement handle came through it.
SQLRETURN SQLCancel(SQLHSTMT StatementHandle)
{
    return Odbc().SQLCancel(StatementHandle);
}

// The text buffer's size is in bytes, unlike the character counts of SQLDriverConnectW.
SQLRETURN SQLColAttributeW(
    SQLHSTMT hstmt, SQLUSMALLINT iCol, SQLUSMALLINT iField, SQLPOINTER pCharAttr, SQLSMALLINT cbCharAttrMax,
    SQLSMALLINT* pcbCharAttr, SQLLEN* pNumAttr)
{
    return Odbc().SQLColAttributeW(hstmt, iCol, iField, pCharAttr, cbCharAttrMax, pcbCharAttr, pNumAttr);
}

// Must precede SQLFreeHandle on a connected connection handle, which otherwise refuses to be
// freed.
SQLRETURN SQLDisconnect(SQLHDBC ConnectionHandle)
{
    return Odbc().SQLDisconnect(ConnectionHandle);
}

// Both string lengths count SQLWCHAR units, not bytes.
SQLRETURN SQLDriverConnectW(
    SQLHDBC hdbc, SQLHWND hwnd, SQLWCHAR* szConnStrIn, SQLSMALLINT cbConnStrIn, SQLWCHAR* szConnStrOut,
    SQLSMALLINT cbConnStrOutMax, SQLSMALLINT* pcbConnStrOut, SQLUSMALLINT fDriverCompletion)
{
    return Odbc().SQLDriverConnectW(
        hdbc, hwnd, szConnStrIn, cbConnStrIn, szConnStrOut, cbConnStrOutMax, pcbConnStrOut,
        fDriverCompletion);
}

// The length is in characters, or SQL_NTS for a text ending in NUL.
SQLRETURN SQLExecDirectW(SQLHSTMT hstmt, SQLWCHAR* szSqlStr, SQLINTEGER cbSqlStr)
{
    return Odbc().SQLExecDirectW(hstmt, szSqlStr, cbSqlStr);
}

SQLRETURN SQLFetch(SQLHSTMT StatementHandle)
{
    return Odbc().SQLFetch(StatementHandle);
}

SQLRETURN SQLFreeHandle(SQLSMALLINT HandleType, SQLHANDLE Handle)
{
    return Odbc().SQLFreeHandle(HandleType, Handle);
}

SQLRETURN SQLGetConnectAttrW(
    SQLHDBC hdbc, SQLINTEGER fAttribute, SQLPOINTER rgbValue, SQLINTEGER cbValueMax, SQLINTEGER* pcbValue)
{
    return Odbc().SQLGetConnectAttrW(hdbc, fAttribute, rgbValue, cbValueMax, pcbValue);
}

// Repeated calls on one column return a long value piece by piece; the buffer length is in bytes.
SQLRETURN SQLGetData(
    SQLHSTMT StatementHandle, SQLUSMALLINT ColumnNumber, SQLSMALLINT TargetType, SQLPOINTER TargetValue,
    SQLLEN BufferLength, SQLLEN* StrLen_or_Ind)
{
    return Odbc().SQLGetData(StatementHandle, ColumnNumber, TargetType, TargetValue, BufferLength, StrLen_or_Ind);
}

// Read the records before making another call on the same handle, which would discard them. The
// message size is in characters.
SQLRETURN SQLGetDiagRecW(
    SQLSMALLINT fHandleType, SQLHANDLE handle, SQLSMALLINT iRecord, SQLWCHAR* szSqlState, SQLINTEGER* pfNativeError,
    SQLWCHAR* szErrorMsg, SQLSMALLINT cbErrorMsgMax, SQLSMALLINT* pcbErrorMsg)
{
    return Odbc().SQLGetDiagRecW(
        fHandleType, handle, iRecord, szSqlState, pfNativeError, szErrorMsg, cbErrorMsgMax,
        pcbErrorMsg);
}

SQLRETURN SQLGetInfoW(
    SQLHDBC hdbc, SQLUSMALLINT fInfoType, SQLPOINTER rgbInfoValue, SQLSMALLINT cbInfoValueMax,
    SQLSMALLINT* pcbInfoValue)
{
    return Odbc().SQLGetInfoW(hdbc, fInfoType, rgbInfoValue, cbInfoValueMax, pcbInfoValue);
}

// Moves to the statement's next result; SQL_NO_DATA means that none is left.
SQLRETURN SQLMoreResults(SQLHSTMT hstmt)
{
    return Odbc().SQLMoreResults(hstmt);
}

SQLRETURN SQLNativeSqlW(
    SQLHDBC hdbc, SQLWCHAR* szSqlStrIn, SQLINTEGER cbSqlStrIn, SQLWCHAR* szSqlStr, SQLINTEGER cbSqlStrMax,
    SQLINTEGER* pcbSqlStr)
{
    return Odbc().SQLNativeSqlW(hdbc, szSqlStrIn, cbSqlStrIn, szSqlStr, cbSqlStrMax, pcbSqlStr);
}

SQLRETURN SQLNumResultCols(SQLHSTMT StatementHandle, SQLSMALLINT* ColumnCount)
{
    return Odbc().SQLNumResultCols(StatementHandle, ColumnCount);
}

SQLRETURN SQLSetConnectAttrW(SQLHDBC hdbc, SQLINTEGER fAttribute, SQLPOINTER rgbValue, SQLINTEGER cbValue)
{
    return Odbc().SQLSetConnectAttrW(hdbc, fAttribute, rgbValue, cbValue);
}

// The ODBC version must be set this way before a connection handle is allocated from the
// environment.
SQLRETURN SQLSetEnvAttr(SQLHENV EnvironmentHandle, SQLINTEGER Attribute, SQLPOINTER Value, SQLINTEGER StringLength)
{
    return Odbc().SQLSetEnvAttr(EnvironmentHandle, Attribute, Value, StringLength);
}

}  // extern "C"
