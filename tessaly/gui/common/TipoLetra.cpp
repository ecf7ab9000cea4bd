#include "tessaly/gui/common/TipoLetra.h"

#include <QGroupBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

namespace basSubs {

namespace {

// Whether `w` holds controls of its own as `filho`'s parent: a frame, a plain
// panel or picture box, and a tab control's pages through their holder. Any
// other widget is one control, and what it holds are its parts (the line
// edit of a spin box, the viewport of a list).
bool Contentor(const QWidget* w, const QWidget* filho)
{
    const QMetaObject* classe = w->metaObject();
    if (classe == &QWidget::staticMetaObject || classe == &QFrame::staticMetaObject) return true;
    if (qobject_cast<const QGroupBox*>(w) || qobject_cast<const QStackedWidget*>(w)) return true;
    if (auto* separadores = qobject_cast<const QTabWidget*>(w))
        return qobject_cast<const QStackedWidget*>(filho) && filho->parentWidget() == separadores;
    return false;
}

// The control of `janela` that `w` is, or is a part of: the outermost widget
// above it that is reached without passing a container.
QWidget* ControloDe(QWidget* w, const QWidget* janela)
{
    QWidget* dono = w;
    for (QWidget* filho = w; filho->parentWidget() && filho->parentWidget() != janela; filho = filho->parentWidget())
        if (!Contentor(filho->parentWidget(), filho)) dono = filho->parentWidget();
    return dono;
}

}  // namespace

void AplicaTipoLetra(QWidget* janela)
{
    if (!janela) return;
    // Every widget below the window, at any depth: the window's controls and
    // their parts; the window's own font stays.
    const QList<QWidget*> widgets = janela->findChildren<QWidget*>();
    auto marcado = [](const QWidget* c) { return c->property("Tag").toString() == QLatin1String("-1"); };
    // A marked control keeps the font it shows now, even where its container
    // changes face: Qt fonts propagate to children that set none of their own.
    // Its parts are left alone and so show the same font.
    for (QWidget* w : widgets) {
        if (ControloDe(w, janela) != w || !marcado(w)) continue;
        QFont fixa = w->font();
        fixa.setResolveMask(QFont::AllPropertiesResolved);
        w->setFont(fixa);
    }
    for (QWidget* w : widgets) {
        if (marcado(ControloDe(w, janela))) continue;
        QFont fonte = w->font();
        fonte.setFamily(QStringLiteral("Tahoma"));
        w->setFont(fonte);
    }
}

}  // namespace basSubs
