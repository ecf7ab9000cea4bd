/*
 * Tells errors from notices by the severity text alone, and builds a message's one-line text by
 * appending only the fields that say something.
 */
#include "contract/ItemErro.h"

#include <QStringBuilder>
#include <utility>

namespace orv {

ItemErro::ItemErro(int32_t nativo, QString descricao, QString sqlState, QString gravidade, std::optional<int> linha)
    : nativo(nativo), descricao(std::move(descricao)), sqlState(std::move(sqlState)), gravidade(std::move(gravidade)),
      linha(linha)
{
}

bool ItemErro::SoInforma() const
{
    for (const char* erro : {"ERROR", "FATAL", "PANIC"})
        if (gravidade.compare(QLatin1StringView(erro), Qt::CaseInsensitive) == 0) return false;
    // Any other non-empty word counts as informing, even an unfamiliar one; an empty severity
    // counts as an error.
    return !gravidade.isEmpty();
}

QString TextoDoItem(const ItemErro& item)
{
    QString texto;
    if (item.gravidade.compare(QLatin1StringView("ERROR"), Qt::CaseInsensitive) != 0 && !item.gravidade.isEmpty())
        texto += item.gravidade % QStringLiteral(": ");
    if (!item.sqlState.isEmpty()) texto += QStringLiteral("SQLSTATE ") % item.sqlState % QStringLiteral(": ");
    texto += item.descricao;
    // The number is filled into the suffix alone, so a %1 inside the description stays untouched.
    if (item.linha) texto += QStringLiteral(" (line %1)").arg(*item.linha);
    return texto;
}

}  // namespace orv
