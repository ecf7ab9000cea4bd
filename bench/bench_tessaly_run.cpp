// tessaly-run as a whole process (start, login, run, log) over many SQLite
// companies, against a bare C sqlite3 loop process over the same files: the
// time ratio and each process's own peak memory, at N companies and at a
// larger count where the fixed costs weigh less. Each process is started and
// timed by a tiny launcher (lanca_medido), so its peak is its own.
//
//   bench_tessaly_run [companies (2000)] [larger count (10000)] [repetitions (5)]
//   (or TESSALY_BENCH_N, TESSALY_BENCH_N_GRANDE, TESSALY_BENCH_REPETICOES)
#include "CenarioBench.h"
#include "Medicao.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <cstdio>

namespace {

const char* const kSql = "UPDATE clientes SET nome = 'x' WHERE id = 1;";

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

// One count of companies: both programs, interleaved, `repeticoes` times each.
void MedeCom(int n, int repeticoes)
{
    CenarioBench cenario;
    const orv::Instancia instancia = cenario.Instalacao().Instancia("A6", 0, "BENCH");
    cenario.Instalacao().Utilizador(instancia, "bench", "bench-password", true);
    const std::vector<orv::Empresa> empresas = cenario.AdicionaEmpresas(instancia, n);
    const QString modelo = cenario.PastaLog() + QStringLiteral("/modelo.db");
    ExecutaSqlite(modelo, "CREATE TABLE clientes(id INTEGER PRIMARY KEY, nome TEXT); INSERT INTO clientes VALUES (1, 'a');");
    QByteArray lista;
    for (const orv::Empresa& e : empresas) {
        const QString f = instancia.FicheiroBaseDados(e.baseDados);
        if (!QFile::copy(modelo, f)) Aborta(QStringLiteral("cannot copy the model database to %1").arg(f));
        lista += QFile::encodeName(f) + '\n';
    }
    cenario.Instalacao().Fecha();
    QFile sql(cenario.PastaLog() + QStringLiteral("/bench.sql"));
    if (!sql.open(QIODevice::WriteOnly) || sql.write(kSql) < 0) Aborta(QStringLiteral("cannot write the SQL file"));
    sql.close();

    const QStringList argumentos{"--release", "A6", "--line", "0", "--instance", "BENCH", "--user", "bench",
                                 "--password-stdin", "--quiet", "--sql", sql.fileName()};
    const QString pasta = cenario.PastaLog();
    Amostras nosso(QStringLiteral("tessaly-run process")), bare(QStringLiteral("bare C sqlite3 loop"));
    long picoNosso = 0, picoBare = 0, piso = 0;
    const auto corre = [&](Amostras& a, long& pico, const QString& programa, const QStringList& args, const QByteArray& entrada) {
        const Medida m = Mede(pasta, programa, args, entrada);
        a.Junta(m.ms);
        pico = std::max(pico, m.picoKb);
        piso = std::max(piso, m.pisoKb);
    };
    // One of each first, so that both start from warm files.
    Mede(pasta, TESSALY_RUN, argumentos, "bench-password\n");
    Mede(pasta, LACO_SQLITE, {QString::fromLatin1(kSql)}, lista);
    // Interleaved, each first in every other round; the launcher's times are kept (not QProcess's).
    for (int k = 0; k < repeticoes; ++k)
        for (int i = 0; i < 2; ++i) {
            if ((k + i) % 2 == 0)
                corre(nosso, picoNosso, TESSALY_RUN, argumentos, "bench-password\n");
            else
                corre(bare, picoBare, LACO_SQLITE, {QString::fromLatin1(kSql)}, lista);
        }
    std::printf("bench_tessaly_run: %d SQLite companies, process start and login included, %d repetitions\n", n, repeticoes);
    ImprimeFigura(nosso);
    ImprimeFigura(bare);
    ImprimeRazao(nosso, bare, 1.10);
    std::printf("  peak memory: tessaly-run %ld kB, bare loop %ld kB, ratio %.2f (floor: the launcher's own %ld kB)\n",
                picoNosso, picoBare, picoBare > 0 ? static_cast<double>(picoNosso) / static_cast<double>(picoBare) : 0.0,
                piso);
}

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int n = Contagem(argc, argv, 1, "TESSALY_BENCH_N", 2000);
    const int grande = Contagem(argc, argv, 2, "TESSALY_BENCH_N_GRANDE", 10000);
    const int repeticoes = Contagem(argc, argv, 3, "TESSALY_BENCH_REPETICOES", 5);
    PlataformaOffscreen();
    QApplication aplicacao(argc, argv);
    try {
        MedeCom(n, repeticoes);
        if (grande != n) MedeCom(grande, repeticoes);
        return 0;
    } catch (const FalhaBench& f) {
        std::fprintf(stderr, "bench_tessaly_run: %s\n", f.what());
        return 1;
    }
}
