/*
 * Looks each text up by number in the ADM resource, in the language set at the moment of the call,
 * and ends each piece in CR LF so that pieces can simply be added together into a whole log.
 */
#include "RegistoEsperado.h"

#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"

namespace RegistoEsperado {

namespace {

QString Texto(int32_t numero)
{
    return StdGlobalizacao::DaTextoRecurso("ADM", numero, basSubs::lngIdioma);
}

}  // namespace

QByteArray L(const QString& texto)
{
    return texto.toUtf8() + "\r\n";
}

QByteArray Cabecalho()
{
    return L(Texto(8127)) + QByteArray(69, '=') + "\r\n";
}

QByteArray Bloco(const QString& linha)
{
    const QByteArray separador(69, '-');
    return "\r\n" + separador + "\r\n" + L(linha) + separador + "\r\n\r\n";
}

QByteArray Sucesso(const QString& avisos)
{
    // Text that already ends in CR LF gets a second one from L, so an empty line follows the last
    // item.
    return L(Texto(8118)) + (avisos.isEmpty() ? QByteArray() : "\r\n" + L(avisos));
}

QByteArray Falha(const QString& textoErro)
{
    return L(Texto(8119)) + "\r\n" + L(textoErro);
}

QByteArray Paragem(const QString& onde, const QString& erro, const QStringList& naoExecutadas)
{
    QByteArray fim = Bloco(onde.isEmpty() ? Texto(8132) : Texto(8131).replace("@1@", onde)) + L(erro);
    // With nothing left to run, the heading 8133 is left out too.
    if (naoExecutadas.isEmpty()) return fim;
    fim += Bloco(Texto(8133));
    for (const QString& linha : naoExecutadas) fim += L(linha);
    return fim;
}

}  // namespace RegistoEsperado
