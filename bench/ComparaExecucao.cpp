#include "ComparaExecucao.h"

#include "CenarioBench.h"
#include "Medicao.h"
#include "tessaly/core/run/ExecucaoEmMassa.h"
#include "tessaly/gui/wizard/frmWizard2000.h"

#include <QPlainTextEdit>
#include <QTreeWidget>
#include <cstdio>

using namespace tessaly;

QString ValorDaRonda(const QString& figura, int ronda)
{
    return QStringLiteral("%1 %2").arg(figura).arg(ronda);
}

bool ComparaExecucao(CenarioBench& cenario, frmWizard2000& janela, const EnsaioExecucao& ensaio)
{
    const int n = janela.lvEmpresas->topLevelItemCount();
    // The ticked rows as the window hands them to the run.
    std::vector<EmpresaMarcada> marcadas;
    for (int i = 0; i < n; ++i) {
        const QTreeWidgetItem* item = janela.lvEmpresas->topLevelItem(i);
        if (item->checkState(0) != Qt::Checked) Aborta(QStringLiteral("row %1 is not ticked").arg(i));
        marcadas.push_back({item->data(0, Qt::UserRole).toString(), item->text(1), item->text(2)});
    }

    int actualizacoes = 0;
    const auto progresso = [&](const QString&, int16_t) { ++actualizacoes; };
    const auto porMassa = [&](const QString& valor) {
        ExecutaEmMassa(janela.Versoes, janela.VersaoSeleccionada, ensaio.instrucao(valor), marcadas, progresso);
    };
    // The text is typed in before Finish, untimed.
    const auto escreveTexto = [&](const QString& valor) { janela.txtQuerySQL->setPlainText(ensaio.instrucao(valor)); };
    const auto porJanela = [&] {
        if (!janela.Finaliza()) Aborta(QStringLiteral("the window's run stopped"));
    };

    Amostras directo(ensaio.nomeBase);
    // The bare loop once more, as a figure of its own: its ratio to the first
    // is the noise of this measurement on this machine, which no ratio
    // within it can be told from.
    Amostras outraVez(ensaio.nomeBase + QStringLiteral(" again (noise)"));
    Amostras semJanela(QStringLiteral("ExecutaEmMassa (no widget)"));
    Amostras comJanela(QStringLiteral("window run (Finaliza, %1)").arg(NomeDoEcra()));
    // Each figure writes a value of its own in every round; after each round
    // every database is read back, untimed: the figures measure work that
    // was done, every time.
    const int lancamentos = cenario.Lancamentos();
    const QString d = QStringLiteral("directo"), o = QStringLiteral("outra"), m = QStringLiteral("massa"),
                  j = QStringLiteral("janela");
    Intercala(ensaio.repeticoes, {
        {&directo, [&](int k) { ensaio.directo(ValorDaRonda(d, k)); },
         [&](int k) { ensaio.confirma(ValorDaRonda(d, k), ensaio.nomeBase); }},
        {&outraVez, [&](int k) { ensaio.directo(ValorDaRonda(o, k)); },
         [&](int k) { ensaio.confirma(ValorDaRonda(o, k), outraVez.Nome()); }},
        {&semJanela, [&](int k) { porMassa(ValorDaRonda(m, k)); },
         [&](int k) { ensaio.confirma(ValorDaRonda(m, k), QStringLiteral("ExecutaEmMassa")); }},
        {&comJanela, [&](int) { porJanela(); },
         [&](int k) { ensaio.confirma(ValorDaRonda(j, k), QStringLiteral("the window's run")); },
         [&](int k) { escreveTexto(ValorDaRonda(j, k)); }},
    });
    cenario.ExigeSemCaixas("during the runs");
    // Each run opens its log once, and reports progress before it starts and
    // before and after every company.
    if (cenario.Lancamentos() - lancamentos != 2 * ensaio.repeticoes)
        Aborta(QStringLiteral("a run did not end by showing its log"));
    if (actualizacoes != ensaio.repeticoes * (1 + 2 * n))
        Aborta(QStringLiteral("the progress callback was called %1 times").arg(actualizacoes));

    std::printf("\n%s\n", qPrintable(ensaio.titulo));
    ImprimeFigura(directo);
    ImprimeFigura(outraVez);
    ImprimeFigura(semJanela);
    ImprimeFigura(comJanela);
    ImprimeRazao(outraVez, directo, std::nullopt);
    bool cumprido = ImprimeRazao(semJanela, directo, ensaio.objectivo);
    cumprido = ImprimeRazao(comJanela, directo, ensaio.objectivo) && cumprido;
    // On the clock the difference is within the noise of a server's answers;
    // in processor time it is what the window itself spent.
    const double pintura = comJanela.Mediana() - semJanela.Mediana();
    const double pinturaProcessador = comJanela.MedianaProcessador() - semJanela.MedianaProcessador();
    std::printf("  painting and progress in the window run (window - no widget, medians): %.2f ms of %.2f ms (%.1f%%); "
                "processor time %.2f ms of %.2f ms (%.1f%%), %.3f ms a company\n",
                pintura, comJanela.Mediana(), 100 * pintura / comJanela.Mediana(), pinturaProcessador,
                comJanela.MedianaProcessador(), 100 * pinturaProcessador / comJanela.MedianaProcessador(),
                pinturaProcessador / n);
    return cumprido;
}
