// The demo's company databases: a small sales schema (customers, items,
// invoices and their lines) with data made up from a seed, so that every
// company has its own, and the same on every run.
#pragma once

#include "platform/base/Sqlite.h"

namespace orv::admin {

enum class EsquemaDemo {
    Actual,
    // An older schema whose items have no category column: the demo's
    // example script fails there, as scripts do on a company not yet upgraded.
    Antigo,
};

// Creates the tables in `bd` and fills them, in one transaction.
void PreencheEmpresaDemo(BdSqlite& bd, int semente, EsquemaDemo esquema = EsquemaDemo::Actual);

// A script that runs in every current company and fails in the old one.
const char* ScriptExemploDemo();

}  // namespace orv::admin
