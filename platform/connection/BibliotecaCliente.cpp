/*
 * Opens a client library and finds its functions by name, turning either failure into
 * LigacaoFalhou with the loader's reason.
 */
#include "platform/connection/BibliotecaCliente.h"

#include "platform/base/ErrosPlataforma.h"

#include <QString>

#include <dlfcn.h>

namespace orv {

namespace {

const QString kOrigem = QStringLiteral("ADODB.Connection");

// Reading dlerror also clears it, so call this once, straight after the failure.
QString UltimoErro()
{
    const char* erro = ::dlerror();
    return erro ? QString::fromLocal8Bit(erro) : QStringLiteral("no reason given");
}

}  // namespace

// RTLD_NOW makes unresolved symbols fail here rather than at a later call. Both names are kept as
// pointers for later messages, so pass string literals.
BibliotecaCliente::BibliotecaCliente(const char* soname, const char* descricao)
    : mBiblioteca(::dlopen(soname, RTLD_NOW | RTLD_LOCAL)), mSoname(soname), mDescricao(descricao)
{
    if (!mBiblioteca)
        Levanta(ErroPlataforma::LigacaoFalhou, kOrigem,
                QStringLiteral("The %1 (%2) cannot be loaded: %3")
                    .arg(QLatin1String(descricao), QLatin1String(soname), UltimoErro()));
}

// The caller must cast the address to the function's exact type.
void* BibliotecaCliente::Simbolo(const char* nome) const
{
    void* simbolo = ::dlsym(mBiblioteca, nome);
    if (!simbolo)
        Levanta(ErroPlataforma::LigacaoFalhou, kOrigem,
                QStringLiteral("The %1 (%2) has no function %3: %4")
                    .arg(QLatin1String(mDescricao), QLatin1String(mSoname), QLatin1String(nome), UltimoErro()));
    return simbolo;
}

}  // namespace orv
