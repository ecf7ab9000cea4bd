// Timing for the benchmarks: each figure is a set of repetitions of one
// piece of work, reported as min and median; two figures taken in the same
// run, interleaved, give the ratio the benchmarks exist to print.
#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class Amostras {
public:
    explicit Amostras(QString nome) : mNome(std::move(nome)) {}

    // Runs `trabalho` once and keeps how long it took, on the clock and in
    // this process's processor time (which leaves out waiting on a server).
    void Mede(const std::function<void()>& trabalho);
    void Junta(double milissegundos) { mMs.push_back(milissegundos); }

    const QString& Nome() const { return mNome; }
    // Every round's time on the clock, in the order taken.
    const std::vector<double>& Rondas() const { return mMs; }
    double Minimo() const;
    double Mediana() const;
    // Processor time, median; 0 when only clock times were added.
    double MedianaProcessador() const;
    // The median of this figure's round-by-round ratios to `base`; nothing
    // unless the two were marked as taken in the same rounds and hold as
    // many of them.
    std::optional<double> RazaoEmPares(const Amostras& base) const;

private:
    friend void MesmasRondas(const std::vector<Amostras*>& figuras);
    QString mNome;
    int mRondas = 0;  // which set of figures taken in the same rounds, 0: none
    std::vector<double> mMs;
    std::vector<double> mMsProcessador;
};

// A count given as the command line's argument at `posicao` (from 1), else
// by the environment variable, else `defeito`. Refuses anything but a
// positive whole number.
int Contagem(int argc, char** argv, int posicao, const char* variavel, int defeito);

// "name   min x ms   median y ms   (cpu z ms)"
void ImprimeFigura(const Amostras& a);
// The ratio of medians (and of minimums) of `medida` against `base`, and
// whether it meets the goal when one is given. True when met or no goal.
bool ImprimeRazao(const Amostras& medida, const Amostras& base, std::optional<double> objectivo);
// An absolute figure against a ceiling in milliseconds. True when met.
bool ImprimeLimite(const Amostras& medida, double limiteMs);

// Marks figures whose k-th samples were taken in the same round k, one
// beside the other, so that their round-by-round ratio means something.
// Intercala marks its own.
void MesmasRondas(const std::vector<Amostras*>& figuras);

// One figure's work, given the round's number (from 0), where its times go,
// and what runs untimed after each of its rounds (a read-back of what that
// round did) and before each (what a user does before the timed part), if
// anything.
struct Trabalho {
    Amostras* amostras;
    std::function<void(int ronda)> corre;
    std::function<void(int ronda)> depois = {};
    std::function<void(int ronda)> antes = {};
};

// Runs every piece of work `repeticoes` times, interleaved: round k starts
// at the k-th one, so that none of them always runs first on a cold cache
// or last on a warm one.
void Intercala(int repeticoes, const std::vector<Trabalho>& trabalhos);
