/*
 * Times pieces of work, summarises the samples and prints them against goals. Intercala runs the
 * works in rotating rounds and lets each figure's Mede store one clock time and one processor time
 * a round. Samples stay in the order taken, since RazaoEmPares matches two figures by index, and
 * only when MesmasRondas gave both the same mark. The printing functions return whether the goal
 * was met, so a caller can combine the results.
 */
#include "Medicao.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double ProcessadorMs()
{
    // Counts the processor time of all the process's threads together, so it can exceed the clock
    // time.
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Takes a copy because it sorts, which would otherwise lose the round order. An even count
// averages the middle two: 1, 2, 4, 10 gives 3.
double MedianaDe(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t meio = v.size() / 2;
    return v.size() % 2 ? v[meio] : (v[meio - 1] + v[meio]) / 2;
}

}  // namespace

void Amostras::Mede(const std::function<void()>& trabalho)
{
    // Processor time is read outside the clock's span, so reading it adds nothing to the clock
    // figure. If the work throws, neither sample is stored and the two lists stay the same length.
    const double processador = ProcessadorMs();
    QElapsedTimer relogio;
    relogio.start();
    trabalho();
    mMs.push_back(static_cast<double>(relogio.nsecsElapsed()) / 1e6);
    mMsProcessador.push_back(ProcessadorMs() - processador);
}

double Amostras::Minimo() const
{
    return mMs.empty() ? 0 : *std::min_element(mMs.begin(), mMs.end());
}

double Amostras::Mediana() const
{
    return MedianaDe(mMs);
}

double Amostras::MedianaProcessador() const
{
    return MedianaDe(mMsProcessador);
}

std::optional<double> Amostras::RazaoEmPares(const Amostras& base) const
{
    if (mRondas == 0 || mRondas != base.mRondas || mMs.empty() || mMs.size() != base.mMs.size()) return std::nullopt;
    // Rounds of 12, 30, 22 against 10, 20, 20 give 1.2, 1.5 and 1.1, so the result is 1.2, while
    // the ratio of the medians would be 1.1.
    std::vector<double> razoes;
    for (size_t i = 0; i < mMs.size(); ++i)
        if (base.mMs[i] > 0) razoes.push_back(mMs[i] / base.mMs[i]);
    // A base round of zero has no ratio, and one missing round withdraws the whole result.
    if (razoes.size() != mMs.size()) return std::nullopt;
    return MedianaDe(std::move(razoes));
}

void MesmasRondas(const std::vector<Amostras*>& figuras)
{
    static int ultima = 0;
    // Marks start at 1 because 0 means unmarked; marking a figure again takes it out of its
    // earlier set.
    const int rondas = ++ultima;
    for (Amostras* a : figuras) a->mRondas = rondas;
}

int Contagem(int argc, char** argv, int posicao, const char* variavel, int defeito)
{
    QByteArray texto;
    // An argument that is present hides the variable even when it is empty, and then the default
    // applies.
    if (posicao < argc) texto = argv[posicao];
    else if (qEnvironmentVariableIsSet(variavel)) texto = qgetenv(variavel);
    if (texto.isEmpty()) return defeito;
    bool ok = false;
    const int valor = texto.toInt(&ok);
    if (!ok || valor < 1) {
        std::fprintf(stderr, "not a positive count: %s\n", texto.constData());
        std::exit(2);
    }
    return valor;
}

void ImprimeFigura(const Amostras& a)
{
    std::printf("  %-40s min %9.2f ms   median %9.2f ms", qPrintable(a.Nome()), a.Minimo(), a.Mediana());
    if (a.MedianaProcessador() > 0) std::printf("   (cpu %8.2f ms)", a.MedianaProcessador());
    std::printf("\n");
    if (qEnvironmentVariableIsSet("TESSALY_BENCH_RONDAS")) {
        std::printf("    rounds:");
        for (const double ms : a.Rondas()) std::printf(" %.1f", ms);
        std::printf("\n");
    }
}

bool ImprimeRazao(const Amostras& medida, const Amostras& base, std::optional<double> objectivo)
{
    const double razao = base.Mediana() > 0 ? medida.Mediana() / base.Mediana() : 0;
    const double razaoMin = base.Minimo() > 0 ? medida.Minimo() / base.Minimo() : 0;
    std::printf("  ratio %s / %s: %.2f (of minimums %.2f", qPrintable(medida.Nome()), qPrintable(base.Nome()), razao,
                razaoMin);
    if (const std::optional<double> pares = medida.RazaoEmPares(base)) std::printf(", round by round %.3f", *pares);
    std::printf(")");
    if (!objectivo) {
        std::printf("\n");
        return true;
    }
    // Only the ratio of medians decides; the minimums and the round-by-round value are printed for
    // information.
    const bool cumprido = razao <= *objectivo;
    std::printf("   goal <= %.2f: %s\n", *objectivo, cumprido ? "met" : "MISSED");
    return cumprido;
}

bool ImprimeLimite(const Amostras& medida, double limiteMs)
{
    const bool cumprido = medida.Mediana() <= limiteMs;
    std::printf("  %s: median %.2f ms   goal <= %.0f ms: %s\n", qPrintable(medida.Nome()), medida.Mediana(), limiteMs,
                cumprido ? "met" : "MISSED");
    return cumprido;
}

void Intercala(int repeticoes, const std::vector<Trabalho>& trabalhos)
{
    std::vector<Amostras*> figuras;
    for (const Trabalho& t : trabalhos) figuras.push_back(t.amostras);
    MesmasRondas(figuras);
    const size_t n = trabalhos.size();
    for (int k = 0; k < repeticoes; ++k)
        for (size_t i = 0; i < n; ++i) {
            // With three works, round 0 runs 0, 1, 2 and round 1 runs 1, 2, 0.
            const Trabalho& t = trabalhos[(static_cast<size_t>(k) + i) % n];
            if (t.antes) t.antes(k);
            t.amostras->Mede([&] { t.corre(k); });
            if (t.depois) t.depois(k);
        }
}
