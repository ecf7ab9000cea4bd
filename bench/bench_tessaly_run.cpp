// tessaly-run as a whole process (start, login, run, log) over many SQLite
// companies, against a bare C sqlite3 loop process over the same files; the
// time ratio and both peak memories (wait4's ru_maxrss: it counts the
// forked child before exec too, so both read the launcher's size for now).
//
//   bench_tessaly_run [companies (2000)]   (or TESSALY_BENCH_N)
#include "CenarioBench.h"
#include "Medicao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {

const char* const kSql = "UPDATE clientes SET nome = 'x' WHERE id = 1;";

// Runs the program with `entrada` on its standard input; its wall time in ms
// and its peak resident memory in kB.
std::pair<double, long> Mede(const QString& programa, const QStringList& argumentos, const QByteArray& entrada)
{
    QProcess p;
    QElapsedTimer relogio;
    relogio.start();
    p.start(programa, argumentos);
    if (!p.waitForStarted()) Aborta(QStringLiteral("cannot start %1").arg(programa));
    p.write(entrada);
    while (p.bytesToWrite() > 0)
        if (!p.waitForBytesWritten(-1)) Aborta(QStringLiteral("cannot write to %1").arg(programa));
    p.closeWriteChannel();
    const pid_t pid = static_cast<pid_t>(p.processId());
    int estado = 0;
    rusage uso{};
    // Reaped here, to read its own peak memory.
    if (wait4(pid, &estado, 0, &uso) != pid) Aborta(QStringLiteral("wait4 failed"));
    const double ms = static_cast<double>(relogio.nsecsElapsed()) / 1e6;
    p.waitForFinished(1000);
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        Aborta(QStringLiteral("%1 ended with status %2").arg(programa).arg(WEXITSTATUS(estado)));
    return {ms, uso.ru_maxrss};
}

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int n = Contagem(argc, argv, 1, "TESSALY_BENCH_N", 2000);
    PlataformaOffscreen();
    QApplication aplicacao(argc, argv);
    try {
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
        // One of each first, so that both start from warm files.
        Mede(TESSALY_RUN, argumentos, "bench-password\n");
        Mede(LACO_SQLITE, {QString::fromLatin1(kSql)}, lista);
        const auto [nosso, memoriaNossa] = Mede(TESSALY_RUN, argumentos, "bench-password\n");
        const auto [bare, memoriaBare] = Mede(LACO_SQLITE, {QString::fromLatin1(kSql)}, lista);
        std::printf("bench_tessaly_run: %d SQLite companies, login included\n", n);
        std::printf("  tessaly-run process   %10.1f ms   peak %8ld kB\n", nosso, memoriaNossa);
        std::printf("  bare C sqlite3 loop   %10.1f ms   peak %8ld kB\n", bare, memoriaBare);
        std::printf("  ratio %.3f (goal at most 1.10)\n", nosso / bare);
        return 0;
    } catch (const FalhaBench& f) {
        std::fprintf(stderr, "bench_tessaly_run: %s\n", f.what());
        return 1;
    }
}
