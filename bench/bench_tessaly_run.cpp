// tessaly-run as a whole process (start, login, run, log) over many SQLite
// companies, against a bare C sqlite3 loop process over the same files: the
// time ratio and each process's own peak memory, at N companies and at a
// larger count where the fixed costs weigh less. Each process is started and
// timed by a tiny launcher (lanca_medido), so its peak is its own. The fixed
// costs (a run of one company, and the bare start of --version) are printed
// apart from the cost per company: the login's argon2id verification alone
// takes about as long as the bare loop over 2,000 files.
//
//   bench_tessaly_run [companies (2000)] [repetitions (5)] [larger count (10000)]
//   (or TESSALY_BENCH_N, TESSALY_BENCH_REPS, TESSALY_BENCH_N_GRANDE)
#include "CenarioBench.h"
#include "Medicao.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cstdio>

namespace {

struct Medida {
    double ms;
    long picoKb, pisoKb;
};

// Runs the program through the launcher with `entrada` on its standard input.
Medida Mede(const QString& pasta, const QString& programa, const QStringList& argumentos, const QByteArray& entrada)
{
    const QString resultado = pasta + QStringLiteral("/medida.txt");
    QProcess p;
    p.start(QStringLiteral(LANCA_MEDIDO), QStringList{resultado, programa} + argumentos);
    if (!p.waitForStarted()) Aborta(QStringLiteral("cannot start %1").arg(programa));
    p.write(entrada);
    p.closeWriteChannel();
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        Aborta(QStringLiteral("the launcher could not measure %1: %2").arg(programa, QString::fromLocal8Bit(p.readAllStandardError())));
    QFile f(resultado);
    if (!f.open(QIODevice::ReadOnly)) Aborta(QStringLiteral("no measure of %1").arg(programa));
    const QList<QByteArray> campos = f.readAll().trimmed().split(' ');
    if (campos.size() != 4) Aborta(QStringLiteral("a damaged measure of %1").arg(programa));
    if (campos[3].toInt() != 0)
        Aborta(QStringLiteral("%1 ended with status %2: %3")
                   .arg(programa, QString::fromLatin1(campos[3]), QString::fromLocal8Bit(p.readAllStandardError())));
    return {campos[0].toDouble(), campos[1].toLong(), campos[2].toLong()};
}

// One count of companies: both programs, interleaved, `repeticoes` times
// each. True when the time goal is met.
bool MedeCom(int n, int repeticoes)
{
    CenarioBench cenario;
    const orv::Instancia instancia = cenario.Instalacao().Instancia("A6", 0, "BENCH");
    cenario.Instalacao().Utilizador(instancia, "bench", "bench-password", true);
    const std::vector<orv::Empresa> empresas = cenario.AdicionaEmpresas(instancia, n);
    const QString modelo = cenario.PastaLog() + QStringLiteral("/modelo.db");
    ExecutaSqlite(modelo, QString::fromLatin1(kEsquemaClientes));
    QByteArray lista;
    std::vector<QByteArray> ficheiros;
    for (const orv::Empresa& e : empresas) {
        const QString f = instancia.FicheiroBaseDados(e.baseDados);
        if (!QFile::copy(modelo, f)) Aborta(QStringLiteral("cannot copy the model database to %1").arg(f));
        ficheiros.push_back(QFile::encodeName(f));
        lista += ficheiros.back() + '\n';
    }
    cenario.Instalacao().Fecha();
    const QString ficheiroSql = cenario.PastaLog() + QStringLiteral("/bench.sql");
    // Each run writes a value of its own: tessaly-run reads it from the file.
    const auto escreveSql = [&](const QString& valor) {
        QFile ficheiro(ficheiroSql);
        if (!ficheiro.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            ficheiro.write(ActualizacaoClientes(valor).toUtf8()) < 0)
            Aborta(QStringLiteral("cannot write the SQL file"));
    };

    const QStringList argumentos{"--release", "A6", "--line", "0", "--instance", "BENCH", "--user", "bench",
                                 "--password-stdin", "--quiet", "--sql", ficheiroSql};
    const QString pasta = cenario.PastaLog();
    Amostras nosso(QStringLiteral("tessaly-run process")), bare(QStringLiteral("bare C sqlite3 loop"));
    // The fixed costs apart: the same two over the first company alone, and
    // tessaly-run started only to print its version (process and Qt start).
    Amostras nossoUma(QStringLiteral("tessaly-run, one company")), bareUma(QStringLiteral("bare loop, one company")),
        arranque(QStringLiteral("tessaly-run --version"));
    MesmasRondas({&nosso, &bare});
    MesmasRondas({&nossoUma, &bareUma, &arranque});
    const QStringList argumentosUma = argumentos + QStringList{"--company", empresas.front().codigo};
    const QByteArray listaUma = lista.left(lista.indexOf('\n') + 1);
    const std::vector<QByteArray> primeiro{ficheiros.front()};
    long picoNosso = 0, picoBare = 0, piso = 0, picoIgnorado = 0;
    const auto corre = [&](Amostras& a, long& pico, const QString& programa, const QStringList& args, const QByteArray& entrada) {
        const Medida m = Mede(pasta, programa, args, entrada);
        a.Junta(m.ms);
        pico = std::max(pico, m.picoKb);
        piso = std::max(piso, m.pisoKb);
    };
    // A run of each program writes its own value, read back from every
    // database it reached once it has ended, untimed.
    const auto correNosso = [&](Amostras& a, long& pico, const QStringList& args, const std::vector<QByteArray>& alcance,
                                const QString& valor) {
        escreveSql(valor);
        corre(a, pico, TESSALY_RUN, args, "bench-password\n");
        ExigeValorSqlite(alcance, valor, QStringLiteral("tessaly-run"));
    };
    const auto correBare = [&](Amostras& a, long& pico, const QByteArray& entrada, const std::vector<QByteArray>& alcance,
                               const QString& valor) {
        corre(a, pico, LACO_SQLITE, {ActualizacaoClientes(valor)}, entrada);
        ExigeValorSqlite(alcance, valor, QStringLiteral("the bare loop"));
    };
    // One of each first, so that both start from warm files.
    escreveSql(QStringLiteral("warm"));
    Mede(pasta, TESSALY_RUN, argumentos, "bench-password\n");
    Mede(pasta, LACO_SQLITE, {ActualizacaoClientes(QStringLiteral("warm"))}, lista);
    // Interleaved, each first in every other round; the launcher's times are kept (not QProcess's).
    for (int k = 0; k < repeticoes; ++k)
        for (int i = 0; i < 2; ++i) {
            if ((k + i) % 2 == 0)
                correNosso(nosso, picoNosso, argumentos, ficheiros, QStringLiteral("nosso %1").arg(k));
            else
                correBare(bare, picoBare, lista, ficheiros, QStringLiteral("bare %1").arg(k));
        }
    for (int k = 0; k < repeticoes; ++k) {
        correNosso(nossoUma, picoIgnorado, argumentosUma, primeiro, QStringLiteral("nosso um %1").arg(k));
        correBare(bareUma, picoIgnorado, listaUma, primeiro, QStringLiteral("bare um %1").arg(k));
        corre(arranque, picoIgnorado, TESSALY_RUN, {"--version"}, {});
    }
    std::printf("bench_tessaly_run: %d SQLite companies, process start and login included, %d repetitions\n", n, repeticoes);
    ImprimeFigura(nosso);
    ImprimeFigura(bare);
    const bool cumprido = ImprimeRazao(nosso, bare, 1.10);
    ImprimeFigura(nossoUma);
    ImprimeFigura(bareUma);
    ImprimeFigura(arranque);
    // Fixed: what a run of one company costs beyond the bare loop's; per
    // company: the rest, spread over the other companies.
    const double fixo = nossoUma.Mediana() - bareUma.Mediana();
    const double porNosso = (nosso.Mediana() - nossoUma.Mediana()) / (n - 1 > 0 ? n - 1 : 1);
    const double porBare = (bare.Mediana() - bareUma.Mediana()) / (n - 1 > 0 ? n - 1 : 1);
    std::printf("  fixed costs beyond the bare loop %.1f ms (%.2f of the bare loop's whole time); per company %.1f us "
                "against %.1f us (%.2f)\n",
                fixo, bare.Mediana() > 0 ? fixo / bare.Mediana() : 0.0, porNosso * 1e3, porBare * 1e3,
                porBare > 0 ? porNosso / porBare : 0.0);
    std::printf("  peak memory: tessaly-run %ld kB, bare loop %ld kB, ratio %.2f (floor: the launcher's own %ld kB)\n",
                picoNosso, picoBare, picoBare > 0 ? static_cast<double>(picoNosso) / static_cast<double>(picoBare) : 0.0,
                piso);
    return cumprido;
}

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int n = Contagem(argc, argv, 1, "TESSALY_BENCH_N", 2000);
    const int repeticoes = Contagem(argc, argv, 2, "TESSALY_BENCH_REPS", 5);
    const int grande = Contagem(argc, argv, 3, "TESSALY_BENCH_N_GRANDE", 10000);
    PlataformaOffscreen();
    QApplication aplicacao(argc, argv);
    try {
        bool cumpridos = MedeCom(n, repeticoes);
        if (grande != n) cumpridos = MedeCom(grande, repeticoes) && cumpridos;
        return cumpridos ? 0 : 3;
    } catch (const FalhaBench& f) {
        std::fprintf(stderr, "bench_tessaly_run: %s\n", f.what());
        return 1;
    }
}
