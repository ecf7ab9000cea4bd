// A database engine's client library loaded the first time a connection of
// its kind is opened, not when the program starts: a run over SQLite files,
// and every start of the window, pay nothing for libpq and the ODBC driver
// manager (and the dozens of libraries they bring).
#pragma once

namespace orv {

class BibliotecaCliente {
public:
    // Loads the library by its shared-object name. Raises LigacaoFalhou,
    // naming `descricao` and the loader's reason, when it cannot be loaded.
    BibliotecaCliente(const char* soname, const char* descricao);
    // The library stays loaded for the process's life, as a linked one
    // would: a connection may outlive anything that could unload it.
    ~BibliotecaCliente() = default;
    BibliotecaCliente(const BibliotecaCliente&) = delete;
    BibliotecaCliente& operator=(const BibliotecaCliente&) = delete;

    // The address of a function of the library; raises LigacaoFalhou when it
    // has none of that name.
    void* Simbolo(const char* nome) const;

private:
    void* mBiblioteca;
    const char* mSoname;
    const char* mDescricao;
};

}  // namespace orv
