#include "tessaly/core/cli/EntradaPadrao.h"

#include "tessaly/core/cli/VigiaSinais.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace tessaly {

EntradaLida LeEntradaPadrao(qsizetype limite, bool linha)
{
    EntradaLida r;
    char bloco[65536];
    while (r.dados.size() < limite) {
        if (SinaisRecebidos() > 0) {
            r.parada = true;
            break;
        }
        // Waits for input or a stop signal, whichever comes first.
        pollfd espera[2] = {{STDIN_FILENO, POLLIN, 0}, {DescritorSinais(), POLLIN, 0}};
        const int prontos = poll(espera, espera[1].fd >= 0 ? 2 : 1, -1);
        if (prontos < 0 && errno != EINTR) {
            r.falhou = true;
            break;
        }
        if (prontos <= 0 || espera[0].revents == 0) continue;
        // One byte at a time for a line, so that nothing after its break is taken.
        const std::size_t quanto = linha ? 1 : static_cast<std::size_t>(std::min<qsizetype>(sizeof bloco, limite - r.dados.size()));
        const ssize_t lidos = read(STDIN_FILENO, bloco, quanto);
        if (lidos < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (lidos < 0) r.falhou = true;
        if (lidos <= 0) break;
        r.dados.append(bloco, lidos);
        if (linha && bloco[0] == '\n') break;
    }
    std::fill(bloco, bloco + sizeof bloco, '\0');
    return r;
}

}  // namespace tessaly
