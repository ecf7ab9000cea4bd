// Start-up: Tessaly as a whole process, from its fork to its first page
// shown and painted, against a bare Qt dialog of the same size started the
// same way, in alternating rounds. On the X display DISPLAY names (Xvfb)
// when it is set, else offscreen.
//
//   bench_arranque [repetitions (21)]   (or TESSALY_BENCH_REPS)
#include "CenarioBench.h"
#include "Medicao.h"
#include "ProcessoMedido.h"
#include "tessaly/gui/wizard/Twips.h"

#include <QCoreApplication>
#include <cstdio>

using namespace tessaly;

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int repeticoes = Contagem(argc, argv, 1, "TESSALY_BENCH_REPS", 21);
    PlataformaDoEcra();
    QCoreApplication aplicacao(argc, argv);
    try {
        // An installation for the program to find its releases in; the
        // children inherit ORVANTA_HOME.
        InstalacaoTeste instalacao;
        instalacao.Instancia("A6", 0, "BENCH");
        instalacao.Fecha();
        // The window's inside as the wizard sets it.
        const QStringList tamanho{QString::number(Twips::Px(7485 - 105)), QString::number(Twips::Px(5745 - 435))};
        const QString plataforma = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
                                       ? QStringLiteral("X display ") + qEnvironmentVariable("DISPLAY")
                                       : qEnvironmentVariable("QT_QPA_PLATFORM");
        std::printf("bench_arranque: start-up to the first page painted, whole processes, %s, %d rounds\n",
                    qPrintable(plataforma), repeticoes);

        Amostras nosso(QStringLiteral("tessaly")), bare(QStringLiteral("bare QDialog of the same size"));
        Amostras comTexto(QStringLiteral("the same with one line of text"));
        MesmasRondas({&nosso, &bare, &comTexto});
        long picoNosso = 0, picoBare = 0;
        QStringList tamanhoComTexto = tamanho;
        tamanhoComTexto << QStringLiteral("Welcome to the wizard");
        auto tessaly = [&] {
            const Arranque a = ArrancaAtePintar(QStringLiteral(TESSALY), {}, QStringLiteral(MARCA_PINTURA));
            nosso.Junta(a.ms);
            picoNosso = a.picoKb;
        };
        auto dialogo = [&] {
            const Arranque a = ArrancaAtePintar(QStringLiteral(DIALOGO_NU), tamanho, QStringLiteral(MARCA_PINTURA));
            bare.Junta(a.ms);
            picoBare = a.picoKb;
        };
        auto dialogoComTexto = [&] {
            comTexto.Junta(ArrancaAtePintar(QStringLiteral(DIALOGO_NU), tamanhoComTexto, QStringLiteral(MARCA_PINTURA)).ms);
        };
        // One of each untimed first: all start from warm files.
        ArrancaAtePintar(QStringLiteral(TESSALY), {}, QStringLiteral(MARCA_PINTURA));
        ArrancaAtePintar(QStringLiteral(DIALOGO_NU), tamanho, QStringLiteral(MARCA_PINTURA));
        ArrancaAtePintar(QStringLiteral(DIALOGO_NU), tamanhoComTexto, QStringLiteral(MARCA_PINTURA));
        for (int k = 0; k < repeticoes; ++k) {
            if (k % 2 == 0) {
                tessaly();
                dialogo();
                dialogoComTexto();
            } else {
                dialogoComTexto();
                dialogo();
                tessaly();
            }
        }
        ImprimeFigura(nosso);
        ImprimeFigura(bare);
        ImprimeFigura(comTexto);
        std::printf("  peak memory at the first paint: tessaly %ld kB, bare dialog %ld kB\n", picoNosso, picoBare);
        const bool cumprido = ImprimeRazao(nosso, bare, 1.5);
        // No goal: how much of the difference is what any window that draws
        // text pays for the fonts (offscreen, the empty dialog never loads one).
        ImprimeRazao(nosso, comTexto, std::nullopt);
        return cumprido ? 0 : 3;
    } catch (const FalhaBench& falha) {
        std::fprintf(stderr, "benchmark stopped: %s\n", falha.what());
        return 1;
    }
}
