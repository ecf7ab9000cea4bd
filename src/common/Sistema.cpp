#include "basSubs.h"

#include "Pastas.h"
#include "Utilizador.h"

#include <QWidget>

namespace basSubs {

QString DaPastaTemporaria()
{
    try {
        return orv::PastaTemporaria();
    } catch (...) {
        return QString();
    }
}

QString DaNomeUtilizador()
{
    try {
        return orv::NomeUtilizadorSistema();
    } catch (...) {
        return QString();
    }
}

void AplicaTipoLetra(QWidget* janela)
{
    if (!janela) return;
    // Every widget below the window, at any depth, as the window's control
    // collection holds them; the window's own font stays.
    const QList<QWidget*> controlos = janela->findChildren<QWidget*>();
    auto marcado = [](const QWidget* c) { return c->property("Tag").toString() == QLatin1String("-1"); };
    // A marked control keeps the font it shows now, even where its container
    // changes face: Qt fonts propagate to children that set none of their own.
    for (QWidget* controlo : controlos) {
        if (!marcado(controlo)) continue;
        QFont fixa = controlo->font();
        fixa.setResolveMask(QFont::AllPropertiesResolved);
        controlo->setFont(fixa);
    }
    for (QWidget* controlo : controlos) {
        if (marcado(controlo)) continue;
        QFont fonte = controlo->font();
        fonte.setFamily(QStringLiteral("Tahoma"));
        controlo->setFont(fonte);
    }
}

}  // namespace basSubs
