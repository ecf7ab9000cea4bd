// The window's invisible toolbar holder: its bands are the pop-up menus of the
// company list and of the SQL editor, its tools their commands. Bands and
// tools carry their translation id in "TagVariant".
#pragma once

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace tessaly {

class BarraFerramentas : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString TypeName READ NomeTipo CONSTANT)
public:
    explicit BarraFerramentas(QWidget* pai);
    QString NomeTipo() const { return QStringLiteral("IActiveBar2"); }

    // A new band (a menu named `nome`) with its design caption and id.
    QMenu* AdicionaBanda(const QString& nome, const QString& legenda, int idTraducao);
    // A new tool of a band.
    QAction* AdicionaFerramenta(QMenu* banda, const QString& nome, const QString& legenda, int idTraducao);
    void AdicionaSeparador(QMenu* banda);

    // Layout after the captions change: menus size themselves, nothing to do.
    Q_INVOKABLE void RecalcLayout() {}

signals:
    // A tool of any band was chosen.
    void ToolClick(QAction* ferramenta);
};

}  // namespace tessaly
