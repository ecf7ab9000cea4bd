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
//
// The platform's code calls each function by its own name, inside namespace
// orv, where a forwarding function of that name (ORV_ENCAMINHA_CLIENTE)
// hides the library's declaration. Nothing defines the library's own symbol
// names: a program that also links the library, or a driver the ODBC driver
// manager loads that itself calls libpq, always reaches the library itself.
#define ORV_TABELA_CLIENTE(Tipo, acesso, soname, descricao, LISTA)  \
    struct Tipo {                                                   \
        orv::BibliotecaCliente biblioteca{soname, descricao};       \
        LISTA(ORV_FUNCAO_CLIENTE)                                   \
    };                                                              \
    inline const Tipo& acesso()                                     \
    {                                                               \
        static const Tipo funcoes;                                  \
        return funcoes;                                             \
    }
#define ORV_FUNCAO_CLIENTE(nome) \
    decltype(&::nome) nome = reinterpret_cast<decltype(&::nome)>(biblioteca.Simbolo(#nome));
// A function of the platform's namespace, of the library function's name,
// that calls it through the table.
#define ORV_ENCAMINHA_CLIENTE(acesso, nome)    \
    template <typename... Argumentos>          \
    inline auto nome(Argumentos... argumentos) \
    {                                          \
        return acesso().nome(argumentos...);   \
    }
