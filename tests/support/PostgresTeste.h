// The PostgreSQL server the tests run against (scripts/pg-start.sh starts a
// throwaway one and prints TESSALY_PG_HOST, TESSALY_PG_PORT and
// TESSALY_PG_USER), reached with the bare library for fixtures and read-backs.
#pragma once

#include "platform/catalog/Catalogo.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

struct ServidorPgTeste {
    QString servidor;
    int porta = 0;
    QString utilizador;

    // Runs commands ("; "-separated) on a connection of their own, by default
    // in the server's own database; each failure is a test failure.
    void Administra(const QString& sql, const QString& base = QStringLiteral("postgres")) const;
    // The first column of the first row of a query; empty for NULL or no row.
    QString Consulta(const QString& sql, const QString& base) const;
    // The process id of the backend running a query that holds `marca` in
    // `base`, once one does (bounded: about a minute); 0 when none did.
    int BackendQueCorre(const QString& base, const QString& marca) const;
    // A new role `nome` that logs in only with its scram-sha-256 `password`
    // (on loopback and the socket: the server's login rules are given one
    // for every member of the group tessaly_pw, ahead of its trust), and a
    // database of the same name it owns. Each failure is a test failure.
    void CriaRoleComPassword(const QString& nome, const QString& password) const;
    void RemoveRoleComPassword(const QString& nome) const;
};

// Companies `codigos` ("Empresa CODE"), each a new database `role` owns
// (named `role`_code, lower case) holding an empty table clientes(nome),
// added to every instance of `instancias`. Gives each code's database.
std::map<QString, QString> EmpresasDoRole(const ServidorPgTeste& servidor, orv::Catalogo& catalogo, const QString& role,
                                          const std::vector<orv::Instancia>& instancias, const QStringList& codigos);

// A new PostgreSQL instance `nome` of A6 line 1 on the server, without users.
orv::Instancia AdicionaInstanciaPg(orv::Catalogo& catalogo, const ServidorPgTeste& servidor, const QString& nome);

// The server of TESSALY_PG_*; none when one of them is missing.
std::optional<ServidorPgTeste> ServidorPgDoAmbiente();
// What a skipped test says when there is no server.
inline constexpr const char* kSemServidorPg =
    "no PostgreSQL server: run eval \"$(bash scripts/pg-start.sh)\" first to set "
    "TESSALY_PG_HOST, TESSALY_PG_PORT and TESSALY_PG_USER";

// A SQLSTATE's five characters read as a base-36 number: the native error
// number the platform's connection reports for it.
int32_t NativoSqlstate(const char* estado);
