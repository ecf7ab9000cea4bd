// The company list as a bare program fills it: the same widget, columns,
// key data, picture, flags and ticks, from memory or from the catalog read
// with sqlite3 directly, without the platform.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class QTreeWidget;

struct Linha {
    QString codigo, nome, chave;
};

// What CarregaEmpresas puts in the widget, without the platform, in one insertion.
void EncheDirectamente(QTreeWidget* lista, const std::vector<Linha>& linhas, const QStringList& legendas,
                       const std::vector<int>& larguras);

// Reads the instance's companies from the catalog with sqlite3 itself, in the
// catalog's order, and fills the widget as above.
void EncheDoCatalogo(QTreeWidget* lista, const QString& catalogo, int64_t instancia, const QStringList& legendas,
                     const std::vector<int>& larguras);
