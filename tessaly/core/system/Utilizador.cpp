#include "tessaly/core/system/Utilizador.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace tessaly {

namespace {

std::optional<QString>& Substituto()
{
    static std::optional<QString> substituto;
    return substituto;
}

}  // namespace

QString NomeUtilizadorSistema()
{
    if (Substituto()) return *Substituto();
    // Qt has no call for the login name, so the system is asked: the account
    // database first, since USER can be unset or stale under su/sudo.
    long tamanho = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> memoria(static_cast<size_t>(tamanho > 0 ? tamanho : 16384));
    passwd registo{};
    passwd* resultado = nullptr;
    if (getpwuid_r(geteuid(), &registo, memoria.data(), memoria.size(), &resultado) == 0 && resultado &&
        resultado->pw_name && *resultado->pw_name)
        return QString::fromLocal8Bit(resultado->pw_name);
    return qEnvironmentVariable("USER");
}

SubstituiNomeUtilizador::SubstituiNomeUtilizador(QString nome) : mAnterior(std::move(Substituto()))
{
    Substituto() = std::move(nome);
}

SubstituiNomeUtilizador::~SubstituiNomeUtilizador()
{
    Substituto() = std::move(mAnterior);
}

}  // namespace tessaly
