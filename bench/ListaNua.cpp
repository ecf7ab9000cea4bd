/*
 * Fills a tree widget with companies using only Qt and sqlite3, as a baseline for the platform's
 * own loading. EncheDoCatalogo reads the rows into memory first and then hands them to
 * EncheDirectamente, which builds all the items before the widget sees any of them. Failures to
 * open the catalog or prepare the query stop the benchmark through Aborta.
 */
#include "ListaNua.h"

#include "CenarioBench.h"
#include "tessaly/gui/wizard/Icones.h"

#include <QTreeWidget>
#include <memory>
#include <sqlite3.h>

using namespace tessaly;

// What CarregaEmpresas puts in the widget, without the platform: the same
// columns, widths, texts, key data, picture, flags and ticks, in one insertion.
void EncheDirectamente(QTreeWidget* lista, const std::vector<Linha>& linhas, const QStringList& legendas,
                       const std::vector<int>& larguras)
{
    lista->clear();
    lista->setColumnCount(static_cast<int>(legendas.size()));
    lista->setHeaderLabels(legendas);
    for (size_t i = 0; i < larguras.size(); ++i) lista->setColumnWidth(static_cast<int>(i), larguras[i]);
    // Made once and shared by every row, so the picture's cost is not paid per company.
    const QIcon icone = Icones::Empresa();
    QList<QTreeWidgetItem*> itens;
    itens.reserve(static_cast<qsizetype>(linhas.size()));
    for (const Linha& l : linhas) {
        auto* item = new QTreeWidgetItem(QStringList{l.codigo, l.nome});
        item->setData(0, Qt::UserRole, l.chave);
        item->setIcon(0, icone);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Checked);
        itens.append(item);
    }
    // The items have no parent until now, so the widget takes them in a single insertion and
    // becomes their owner.
    lista->addTopLevelItems(itens);
}

// What a bare program does: reads the instance's companies from the catalog
// with sqlite3 itself, in the catalog's order, and fills the widget as above.
void EncheDoCatalogo(QTreeWidget* lista, const QString& catalogo, int64_t instancia, const QStringList& legendas,
                     const std::vector<int>& larguras)
{
    sqlite3* bd = nullptr;
    const int aberto = sqlite3_open_v2(catalogo.toUtf8().constData(), &bd, SQLITE_OPEN_READONLY, nullptr);
    // Owned before the result is checked, because SQLite can hand back a connection even when
    // opening fails, and it still has to be closed.
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> dono(bd, sqlite3_close);
    if (aberto != SQLITE_OK) Aborta(QStringLiteral("the catalog does not open: %1").arg(sqlite3_errstr(aberto)));
    sqlite3_stmt* i = nullptr;
    if (sqlite3_prepare_v2(bd, "SELECT code, name FROM companies WHERE instance_id = ?1 ORDER BY code", -1, &i, nullptr) !=
        SQLITE_OK)
        Aborta(QStringLiteral("the catalog's companies do not read: %1").arg(sqlite3_errmsg(bd)));
    // Declared after the connection's owner and so destroyed before it: sqlite3_close refuses a
    // connection that still has an unfinalized statement.
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> instrucao(i, sqlite3_finalize);
    sqlite3_bind_int64(i, 1, instancia);
    // SQLite's text pointer lasts only until the next step; fromUtf8 copies it at once.
    auto texto = [i](int coluna) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(i, coluna)),
                                 sqlite3_column_bytes(i, coluna));
    };
    std::vector<Linha> linhas;
    while (sqlite3_step(i) == SQLITE_ROW) {
        const QString codigo = texto(0);
        // The key is the code behind an extra E: E00001 gets the key EE00001.
        linhas.push_back({codigo, texto(1), QLatin1Char('E') + codigo});
    }
    EncheDirectamente(lista, linhas, legendas, larguras);
}

