// Filling page 4's company list from the platform, against filling the same
// widget with the same rows directly; and sorting the filled list.
//
//   bench_lista_empresas [companies (20000)] [repetitions (5)]
//   (or TESSALY_BENCH_N, TESSALY_BENCH_REPS)
#include "CenarioBench.h"
#include "Medicao.h"
#include "tessaly/core/run/ChaveEmpresa.h"
#include "tessaly/gui/wizard/Icones.h"
#include "tessaly/gui/wizard/frmWizard2000.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTreeWidget>
#include <cstdio>

namespace {

struct Linha {
    QString codigo, nome, chave;
};

// What CarregaEmpresas puts in the widget, without the platform: the same
// columns, widths, texts, key data, picture, flags and ticks, in one insertion.
void EncheDirectamente(QTreeWidget* lista, const std::vector<Linha>& linhas, const QStringList& legendas,
                       const std::vector<int>& larguras)
{
    lista->clear();
    lista->setColumnCount(static_cast<int>(legendas.size()));
    lista->setHeaderLabels(legendas);
    for (size_t i = 0; i < larguras.size(); ++i) lista->setColumnWidth(static_cast<int>(i), larguras[i]);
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
    lista->addTopLevelItems(itens);
}

// Whatever the work left posted (layout, repaint of the visible rows) is
// part of it.
void Assenta()
{
    QCoreApplication::processEvents();
}

bool Mede(int n, int repeticoes);

}  // namespace

int main(int argc, char** argv)
{
    const int n = Contagem(argc, argv, 1, "TESSALY_BENCH_N", 20000);
    const int repeticoes = Contagem(argc, argv, 2, "TESSALY_BENCH_REPS", 5);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    PlataformaOffscreen();
    QApplication aplicacao(argc, argv);
    try {
        return Mede(n, repeticoes) ? 0 : 3;
    } catch (const FalhaBench& falha) {
        std::fprintf(stderr, "benchmark stopped: %s\n", falha.what());
        return 1;
    }
}

namespace {

bool Mede(int n, int repeticoes)
{
    CenarioBench cenario;
    // List position 1: release A6, product line 1; an instance without users
    // goes from page 2 straight to the company list.
    const orv::Instancia instancia = cenario.Instalacao().Instancia("A6", 1, "DEFAULT");
    QElapsedTimer preparacao;
    preparacao.start();
    const std::vector<orv::Empresa> empresas = cenario.AdicionaEmpresas(instancia, n);
    std::printf("bench_lista_empresas: %d companies in one instance (catalog filled in %lld ms), %d repetitions\n", n,
                static_cast<long long>(preparacao.elapsed()), repeticoes);

    frmWizard2000& janela = cenario.Janela(1, 4);
    QTreeWidget* lista = janela.lvEmpresas;
    if (lista->topLevelItemCount() != n)
        Aborta(QStringLiteral("the list has %1 rows, not %2").arg(lista->topLevelItemCount()).arg(n));

    // The rows and layout as the window made them, for the direct fill.
    std::vector<Linha> linhas;
    linhas.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const QTreeWidgetItem* item = lista->topLevelItem(i);
        linhas.push_back({item->text(0), item->text(1), item->data(0, Qt::UserRole).toString()});
    }
    if (linhas.front().codigo != empresas.front().codigo || linhas.front().nome != empresas.front().nome ||
        linhas.front().chave != ChaveEmpresa(empresas.front().codigo))
        Aborta(QStringLiteral("the first row is not the first company"));
    QStringList legendas;
    std::vector<int> larguras;
    for (int c = 0; c < lista->columnCount(); ++c) {
        legendas << lista->headerItem()->text(c);
        larguras.push_back(lista->columnWidth(c));
    }

    Amostras janelaEnche(QStringLiteral("CarregaEmpresas"));
    Amostras directo(QStringLiteral("direct QTreeWidget fill"));
    Amostras leitura(QStringLiteral("adapter read alone (no widget)"));
    Intercala(repeticoes, {
        {&janelaEnche, [&] { janela.CarregaEmpresas(); Assenta(); }},
        {&directo, [&] { EncheDirectamente(lista, linhas, legendas, larguras); Assenta(); }},
        {&leitura, [&] {
             int contadas = 0;
             const orv::Variante colecao = janela.Versoes.Com(
                 janela.VersaoSeleccionada, [](auto& adaptador, auto) { return adaptador.ListaEmpresas(); });
             LeEmpresas(colecao, false, [&](LinhaEmpresa&&) { ++contadas; });
             if (contadas != n) Aborta(QStringLiteral("the adapter read %1 companies").arg(contadas));
         }},
    });
    cenario.ExigeSemCaixas("while filling the list");

    std::printf("\nfilling the list with %d companies\n", n);
    ImprimeFigura(janelaEnche);
    ImprimeFigura(directo);
    ImprimeFigura(leitura);
    bool cumprido = ImprimeRazao(janelaEnche, directo, 2.0);
    cumprido = ImprimeLimite(janelaEnche, 1000) && cumprido;

    // Sorting: each heading click flips the one direction. The list was last
    // filled by one of the figures above; fill it through the window.
    janela.CarregaEmpresas();
    Assenta();
    // One figure per column and direction: the direction a click sorts in
    // depends on the clicks before it, and the two cost differently (rows
    // in the catalog's code order are already sorted one way).
    struct Ordenacao {
        int coluna;
        Amostras amostras[2];
    } ordens[] = {
        {2, {Amostras(QStringLiteral("sort by name, ascending")), Amostras(QStringLiteral("sort by name, descending"))}},
        {1, {Amostras(QStringLiteral("sort by code, ascending")), Amostras(QStringLiteral("sort by code, descending"))}},
    };
    for (int k = 0; k < repeticoes; ++k)
        for (Ordenacao& o : ordens)
            for (int vez = 0; vez < 2; ++vez) {
                QElapsedTimer relogio;
                relogio.start();
                janela.lvEmpresas_ColumnClick(o.coluna);
                Assenta();
                const double ms = static_cast<double>(relogio.nsecsElapsed()) / 1e6;
                const bool descendente = lista->header()->sortIndicatorOrder() == Qt::DescendingOrder;
                // The ends of the list agree with the direction: it was sorted.
                const QString primeiro = lista->topLevelItem(0)->text(o.coluna - 1);
                const QString ultimo = lista->topLevelItem(n - 1)->text(o.coluna - 1);
                if (descendente ? !(ultimo < primeiro) : !(primeiro < ultimo))
                    Aborta(QStringLiteral("column %1 is not sorted: '%2' ... '%3'").arg(o.coluna).arg(primeiro, ultimo));
                o.amostras[descendente ? 1 : 0].Junta(ms);
            }
    if (lista->topLevelItemCount() != n) Aborta(QStringLiteral("sorting lost rows"));
    std::printf("\nsorting the filled list (lvEmpresas_ColumnClick)\n");
    for (const Ordenacao& o : ordens)
        for (const Amostras& a : o.amostras) ImprimeFigura(a);
    // "Well under a second": half of one at most.
    for (const Ordenacao& o : ordens)
        for (const Amostras& a : o.amostras) cumprido = ImprimeLimite(a, 500) && cumprido;
    return cumprido;
}

}  // namespace
