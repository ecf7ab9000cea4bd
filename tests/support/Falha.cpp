/*
 * Turns a raised orv::Erro into plain values; exceptions of other types pass through to the
 * caller.
 */
#include "Falha.h"

#include "contract/Erro.h"

Falha FalhaDe(const std::function<void()>& accao)
{
    try {
        accao();
    } catch (const orv::Erro& e) {
        return {e.Numero(), e.Descricao()};
    }
    return {};
}
