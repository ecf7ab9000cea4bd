/*
 * Answers Width and Height in any letter case, refusing arguments with error 450; other names go
 * on to Objecto, which raises 438.
 */
#include "contract/Imagem.h"

namespace orv {

Variante Imagem::Chama(const QString& membro, Argumentos& args)
{
    if (membro.compare(QLatin1String("Width"), Qt::CaseInsensitive) == 0) {
        args.ExigeConta(0);
        return int32_t(mImagem.width());
    }
    if (membro.compare(QLatin1String("Height"), Qt::CaseInsensitive) == 0) {
        args.ExigeConta(0);
        return int32_t(mImagem.height());
    }
    return Objecto::Chama(membro, args);
}

}  // namespace orv
