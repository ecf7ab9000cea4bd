/*
 * Turns the product-line argument of a call into a plain number, whatever form the release passes
 * it in, and separately checks that number against the release's own lines.
 */
#include "platform/components/ArgumentoLinha.h"

#include "platform/base/ErrosPlataforma.h"

namespace orv {

int ArgumentosDaLinha(FormaLinha forma)
{
    // CriaMotorAdm also uses this count as the index of its next argument: it expects 3 arguments
    // for A6 and 2 for C.
    return forma == FormaLinha::Nenhuma ? 0 : 1;
}

int32_t LeLinha(Argumentos& args, int i, FormaLinha forma, const Versao& versao)
{
    switch (forma) {
    case FormaLinha::Referencia32: return args.ExigeReferencia(i, TipoVariante::Inteiro32).Inteiro32();
    case FormaLinha::Valor32: args.ExigeValor(i, TipoVariante::Inteiro32); return args[i].Inteiro32();
    case FormaLinha::Valor16: args.ExigeValor(i, TipoVariante::Inteiro16); return args[i].Inteiro16();
    case FormaLinha::Nenhuma: break;
    }
    return versao.LinhaFixa();
}

void VerificaLinha(const Versao& versao, int32_t linha, const QString& origem)
{
    if (!versao.TemLinha(linha))
        Levanta(ErroPlataforma::LinhaInvalida, origem,
                QStringLiteral("Release %1 has no product line %2").arg(versao.codigo).arg(linha));
}

}  // namespace orv
