// The user the program runs as.
#pragma once

#include <QString>
#include <optional>

namespace tessaly {

// The operating-system login name of the user running the program; empty
// when it cannot be had.
QString NomeUtilizadorSistema();

// While it lives, NomeUtilizadorSistema reports `nome` instead of the
// system's, so that tests can stand in any user (a name longer than a box
// holds, say). Nested replacements restore each other in order.
class SubstituiNomeUtilizador {
public:
    explicit SubstituiNomeUtilizador(QString nome);
    ~SubstituiNomeUtilizador();
    SubstituiNomeUtilizador(const SubstituiNomeUtilizador&) = delete;
    SubstituiNomeUtilizador& operator=(const SubstituiNomeUtilizador&) = delete;

private:
    std::optional<QString> mAnterior;
};

}  // namespace tessaly
