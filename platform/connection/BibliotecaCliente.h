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

// The functions of a client library the platform calls, as a table `Tipo`
// read through `acesso()`: every function looked up together when the
// library loads, so that a cancel from a signal handler then finds its
// function without the loader, which is not safe to enter there. Loaded by
// the first call; a failed load raises, and the next call tries again.
// `LISTA(X)` names each function as X(name).
#define ORV_TABELA_CLIENTE(Tipo, acesso, soname, descricao, LISTA)                                              \
    struct Tipo {                                                                                               \
        orv::BibliotecaCliente biblioteca{soname, descricao};                                                   \
        LISTA(ORV_FUNCAO_CLIENTE)                                                                               \
    };                                                                                                          \
    const Tipo& acesso()                                                                                        \
    {                                                                                                           \
        static const Tipo funcoes;                                                                              \
        return funcoes;                                                                                         \
    }
#define ORV_FUNCAO_CLIENTE(nome) \
    decltype(&::nome) nome = reinterpret_cast<decltype(&::nome)>(biblioteca.Simbolo(#nome));
