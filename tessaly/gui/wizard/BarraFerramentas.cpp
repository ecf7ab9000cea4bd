/*
 * Builds pop-up menus as bands and actions as their tools, and funnels the triggered signal of
 * each band into the one ToolClick signal, so a listener connects once and tells tools apart by
 * object name.
 */
#include "tessaly/gui/wizard/BarraFerramentas.h"

namespace tessaly {

BarraFerramentas::BarraFerramentas(QWidget* pai) : QWidget(pai)
{
    setObjectName(QStringLiteral("ABar"));
    // Hidden, the widget takes no room or clicks; its menus still pop up.
    hide();
}

QMenu* BarraFerramentas::AdicionaBanda(const QString& nome, const QString& legenda, int idTraducao)
{
    auto* banda = new QMenu(legenda, this);
    banda->setObjectName(nome);
    banda->setProperty("TagVariant", idTraducao);
    connect(banda, &QMenu::triggered, this, &BarraFerramentas::ToolClick);
    return banda;
}

QAction* BarraFerramentas::AdicionaFerramenta(QMenu* banda, const QString& nome, const QString& legenda, int idTraducao)
{
    QAction* ferramenta = banda->addAction(legenda);
    ferramenta->setObjectName(nome);
    ferramenta->setProperty("TagVariant", idTraducao);
    ferramenta->setToolTip(legenda);
    return ferramenta;
}

void BarraFerramentas::AdicionaSeparador(QMenu* banda)
{
    banda->addSeparator();
}

}  // namespace tessaly
