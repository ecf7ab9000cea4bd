// Filling page 4's company list from the platform, against a bare program
// that reads the same catalog with sqlite3 and fills the same widget, and
// against filling it from memory; and sorting the filled list.
//
//   bench_lista_empresas [companies (1000, 20000 and 100000)] [repetitions (5)]
//   (or TESSALY_BENCH_N, TESSALY_BENCH_REPS)
#include "CenarioBench.h"
#include "ListaNua.h"
#include "Medicao.h"
#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/run/ChaveEmpresa.h"
#include "tessaly/core/run/OrdemTexto.h"
#include "tessaly/gui/wizard/Icones.h"
#include "tessaly/gui/wizard/frmWizard2000.h"

#include <QApplication>
#include <QCollator>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

using namespace tessaly;

namespace {

// Every row, next to the one before it, in the direction the heading shows,
// in the order the list sorts by (the language's collation).
void ExigeOrdenada(const QTreeWidget* lista, int coluna, bool descendente)
{
    const QCollator ordem = OrdemDoIdioma(basSubs::lngIdioma);
    for (int i = 1; i < lista->topLevelItemCount(); ++i) {
        const QString antes = lista->topLevelItem(i - 1)->text(coluna), agora = lista->topLevelItem(i)->text(coluna);
        const int c = ordem.compare(antes, agora);
        if (descendente ? c < 0 : c > 0)
            Aborta(QStringLiteral("column %1 is not sorted at row %2: '%3' then '%4'").arg(coluna).arg(i).arg(antes, agora));
    }
}

// Whatever the work left posted (layout, repaint of the visible rows) is
// part of it.
void Assenta()
{
    QCoreApplication::processEvents();
}

// One size's figures: the fill's time a row, and its ratio to the bare
// program's.
struct Tamanho {
    int n;
    double usLinha;
    double razao;
};

bool Mede(int n, int repeticoes, std::vector<Tamanho>& tamanhos);

}  // namespace

int main(int argc, char** argv)
{
    // One size when one is given; else the three the list must stay flat over.
    std::vector<int> contagens{1000, 20000, 100000};
    if (argc > 1 || qEnvironmentVariableIsSet("TESSALY_BENCH_N"))
        contagens = {Contagem(argc, argv, 1, "TESSALY_BENCH_N", 20000)};
    const int repeticoes = Contagem(argc, argv, 2, "TESSALY_BENCH_REPS", 5);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    PlataformaOffscreen();
    QApplication aplicacao(argc, argv);
    try {
        bool cumprido = true;
        std::vector<Tamanho> tamanhos;
        for (int n : contagens) cumprido = Mede(n, repeticoes, tamanhos) && cumprido;
        if (tamanhos.size() > 1) {
            std::printf("\nthe fill against the bare program, by size\n");
            for (const Tamanho& t : tamanhos)
                std::printf("  %7d companies: %.2f us a row, ratio %.2f\n", t.n, t.usLinha, t.razao);
            // Flat: the ratio at the largest size no more than a quarter
            // above the ratio at the smallest.
            const double espalhamento = tamanhos.back().razao / tamanhos.front().razao;
            const bool plano = espalhamento <= 1.25;
            std::printf("  ratio at %d over ratio at %d: %.2f   goal <= 1.25: %s\n", tamanhos.back().n, tamanhos.front().n,
                        espalhamento, plano ? "met" : "MISSED");
            cumprido = plano && cumprido;
        }
        return cumprido ? 0 : 3;
    } catch (const FalhaBench& falha) {
        std::fprintf(stderr, "benchmark stopped: %s\n", falha.what());
        return 1;
    }
}

namespace {

bool Mede(int n, int repeticoes, std::vector<Tamanho>& tamanhos)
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

    const QString catalogo = cenario.Instalacao().FicheiroCatalogo();
    Amostras janelaEnche(QStringLiteral("CarregaEmpresas"));
    Amostras nuCatalogo(QStringLiteral("bare program (sqlite3 catalog + fill)"));
    Amostras directo(QStringLiteral("direct QTreeWidget fill (from memory)"));
    Amostras leitura(QStringLiteral("adapter read alone (no widget)"));
    Intercala(repeticoes, {
        {&janelaEnche, [&](int) { janela.CarregaEmpresas(); Assenta(); }},
        {&nuCatalogo, [&](int) { EncheDoCatalogo(lista, catalogo, instancia.id, legendas, larguras); Assenta(); }},
        {&directo, [&](int) { EncheDirectamente(lista, linhas, legendas, larguras); Assenta(); }},
        {&leitura, [&](int) {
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
    ImprimeFigura(nuCatalogo);
    ImprimeFigura(directo);
    ImprimeFigura(leitura);
    bool cumprido = ImprimeRazao(janelaEnche, nuCatalogo, 1.5);
    cumprido = ImprimeRazao(janelaEnche, directo, 2.0) && cumprido;
    cumprido = ImprimeLimite(janelaEnche, 1000) && cumprido;
    tamanhos.push_back({n, janelaEnche.Mediana() * 1000.0 / n, janelaEnche.Mediana() / nuCatalogo.Mediana()});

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
                ExigeOrdenada(lista, o.coluna - 1, descendente);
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
