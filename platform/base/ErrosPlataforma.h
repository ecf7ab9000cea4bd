// The platform's own error numbers, raised by the catalog, the components and
// the database connections. Each is an offset from CodigoErro::BaseComponentes
// (0x80040000), so they read as negative 32-bit numbers, as the components'
// errors do on the real platform. Failures that late binding defines itself
// keep their standard numbers: 429 when a class is not installed (or there is
// no installation at all), 438 for an unknown member, 450 for a wrong argument
// count, 13 for a wrong argument type, width or by-reference flag.
#pragma once

#include "contract/Erro.h"

#include <cstdint>

namespace orv::ErroPlataforma {

constexpr int32_t Base = CodigoErro::BaseComponentes;

// The catalog file is not a catalog, is damaged, or has a schema this
// program does not know (a newer one, or another application's).
constexpr int32_t CatalogoInvalido = Base + 1;
// The catalog cannot be read or written (I/O, permissions, disk full).
constexpr int32_t CatalogoInacessivel = Base + 2;
// No instance of that name in the release and product line.
constexpr int32_t InstanciaDesconhecida = Base + 3;
// The release has no such product line.
constexpr int32_t LinhaInvalida = Base + 4;
// No user of that name in the instance (Edita).
constexpr int32_t UtilizadorDesconhecido = Base + 5;
// No company of that code in the release and product line.
constexpr int32_t EmpresaDesconhecida = Base + 6;
// The company code names different databases in different instances.
constexpr int32_t EmpresaAmbigua = Base + 7;
// The access key is not one the data service accepts.
constexpr int32_t ChaveInvalida = Base + 8;
// A data-service call before AbrePlataforma or after FechaPlataforma.
constexpr int32_t PlataformaFechada = Base + 9;
// A database name that is not a plain name (letters, digits, '_').
constexpr int32_t NomeBaseDadosInvalido = Base + 10;
// The company's database does not exist (it is never created on opening).
constexpr int32_t BaseDadosInexistente = Base + 11;
// The database server or file could not be opened (server down, login
// refused, timeout, permissions).
constexpr int32_t LigacaoFalhou = Base + 12;
// A command failed; the connection's Errors hold the database's messages.
constexpr int32_t ExecucaoFalhou = Base + 13;
// A call on a connection after Close.
constexpr int32_t LigacaoFechada = Base + 14;
// A value given to the catalog that it does not accept (an empty name, a
// code that is not plain, a year out of range, ...).
constexpr int32_t ValorInvalido = Base + 15;
// The catalog already holds an entry of that name, or the file exists.
constexpr int32_t JaExiste = Base + 16;
// The server wants a password that neither the user's files nor the run gave.
constexpr int32_t PasswordEmFalta = CodigoErro::PasswordEmFalta;
// The server refused the login (a wrong password or user).
constexpr int32_t AutenticacaoRecusada = CodigoErro::AutenticacaoRecusada;

}  // namespace orv::ErroPlataforma
