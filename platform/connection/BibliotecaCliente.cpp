#include "platform/connection/BibliotecaCliente.h"

#include "platform/base/ErrosPlataforma.h"
#include "platform/base/TextosPlataforma.h"

#include <QString>

#include <dlfcn.h>

namespace orv {

namespace {

const QString kOrigem = QStringLiteral("ADODB.Connection");

// The library's name in the platform's language.
QString NomeBiblioteca(const char* descricao)
{
    if (qstrcmp(descricao, "PostgreSQL client library") == 0) return TextoPlataforma(8202, descricao);
    if (qstrcmp(descricao, "ODBC driver manager") == 0) return TextoPlataforma(8203, descricao);
    return QString::fromUtf8(descricao);
}

// Reading dlerror also clears it, so call this once, straight after the failure.
QString UltimoErro()
{
    const char* erro = ::dlerror();
    return erro ? QString::fromLocal8Bit(erro) : QStringLiteral("no reason given");
}

}  // namespace

BibliotecaCliente::BibliotecaCliente(const char* soname, const char* descricao)
    : mBiblioteca(::dlopen(soname, RTLD_NOW | RTLD_LOCAL)), mSoname(soname), mDescricao(descricao)
{
    if (!mBiblioteca)
        Levanta(ErroPlataforma::LigacaoFalhou, kOrigem,
                TextoPlataforma(8200, "The @1@ (@2@) cannot be loaded: @3@",
                                {NomeBiblioteca(descricao), QString::fromUtf8(soname), UltimoErro()}));
}

void* BibliotecaCliente::Simbolo(const char* nome) const
{
    void* simbolo = ::dlsym(mBiblioteca, nome);
    if (!simbolo)
        Levanta(ErroPlataforma::LigacaoFalhou, kOrigem,
                TextoPlataforma(8201, "The @1@ (@2@) has no function @3@: @4@",
                                {NomeBiblioteca(mDescricao), QString::fromUtf8(mSoname), QString::fromUtf8(nome), UltimoErro()}));
    return simbolo;
}

}  // namespace orv
