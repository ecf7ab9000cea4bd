// Peak memory of a text whose statement returns a large result, run through
// a company connection, against a bare libpq loop in single-row mode reading
// and dropping the same rows. Each figure is taken in a child process of its
// own (its peak resident memory, as the system counts it), so that no figure
// inherits another's peak. The server comes from TESSALY_PG_HOST,
// TESSALY_PG_PORT and TESSALY_PG_USER (eval "$(bash scripts/pg-start.sh)");
// without them the benchmark says so and does nothing. It makes no database.
//
//   bench_memoria_postgres [rows (1000000)]   (or TESSALY_BENCH_N)
#include "Medicao.h"
#include "ServidorPg.h"
#include "platform/connection/LigacaoPostgres.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <libpq-fe.h>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray Consulta(int linhas)
{
    return "SELECT i, repeat('x', 1000) FROM generate_series(1, " + QByteArray::number(linhas) + ") AS i";
}

// Runs `trabalho` in a child process; its peak resident memory in KiB, or -1
// when it failed (it says why on stderr).
long PicoNumFilho(const std::function<bool()>& trabalho)
{
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t filho = fork();
    if (filho < 0) return -1;
    if (filho == 0) {
        bool correu = false;
        try {
            correu = trabalho();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
        std::fflush(stderr);
        _exit(correu ? 0 : 1);
    }
    int estado = 0;
    rusage uso{};
    if (wait4(filho, &estado, 0, &uso) != filho || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0) return -1;
    return uso.ru_maxrss;
}

// The bare library: one simple query, rows one at a time, each dropped.
bool LacoLibpq(const ServidorPg& s, const QByteArray& sql)
{
    const LigacaoPg c = TentaLigar(s, "postgres");
    if (PQstatus(c.get()) != CONNECTION_OK || !PQsendQuery(c.get(), sql.constData()) || !PQsetSingleRowMode(c.get())) {
        std::fprintf(stderr, "bare libpq loop: %s", PQerrorMessage(c.get()));
        return false;
    }
    bool correu = true;
    while (PGresult* r = PQgetResult(c.get())) {
        const ExecStatusType estado = PQresultStatus(r);
        if (estado != PGRES_SINGLE_TUPLE && estado != PGRES_TUPLES_OK) {
            std::fprintf(stderr, "bare libpq loop: %s", PQresultErrorMessage(r));
            correu = false;
        }
        PQclear(r);
    }
    return correu;
}

bool Ligacao(const ServidorPg& s, const QByteArray& sql)
{
    const auto ligacao = orv::AbreLigacaoPostgres(
        {QString::fromUtf8(s.host), s.porta.toInt(), QString::fromUtf8(s.utilizador), QStringLiteral("postgres")});
    ligacao->Executa(QString::fromUtf8(sql));
    return true;
}

bool Imprime(const char* nome, long kib)
{
    if (kib < 0) {
        std::printf("  %-44s could not measure\n", nome);
        return false;
    }
    std::printf("  %-44s peak %8.1f MiB\n", nome, kib / 1024.0);
    return true;
}

bool Razao(const char* nome, long medida, long base, double objectivo)
{
    const double razao = static_cast<double>(medida) / static_cast<double>(base);
    const bool cumprido = razao <= objectivo;
    std::printf("  %-44s %.2f   goal <= %.2f: %s\n", nome, razao, objectivo, cumprido ? "met" : "MISSED");
    return cumprido;
}

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int linhas = Contagem(argc, argv, 1, "TESSALY_BENCH_N", 1000000);
    const std::optional<ServidorPg> ambiente = ServidorDoAmbiente("bench_memoria_postgres");
    if (!ambiente) return 0;
    const ServidorPg& servidor = *ambiente;
    const int poucas = std::max(1, linhas / 10);
    std::printf("bench_memoria_postgres: one statement returning rows of about 1 KB, on %s port %s\n",
                servidor.host.constData(), servidor.porta.constData());
    const long nosso = PicoNumFilho([&] { return Ligacao(servidor, Consulta(linhas)); });
    const long nossoPoucas = PicoNumFilho([&] { return Ligacao(servidor, Consulta(poucas)); });
    const long bare = PicoNumFilho([&] { return LacoLibpq(servidor, Consulta(linhas)); });
    const QByteArray comLinhas = QByteArray::number(linhas), comPoucas = QByteArray::number(poucas);
    const bool medido = Imprime(("connection Execute, " + comLinhas + " rows").constData(), nosso) &
                        Imprime(("connection Execute, " + comPoucas + " rows").constData(), nossoPoucas) &
                        Imprime(("bare libpq single-row loop, " + comLinhas + " rows").constData(), bare);
    if (!medido) return 1;
    // Flat: ten times the rows, the same memory; and no more than the bare loop needs.
    const bool plano = Razao("ratio of the peaks, 10x rows / 1x rows", nosso, nossoPoucas, 1.10);
    const bool perto = Razao("ratio connection / bare libpq loop", nosso, bare, 1.5);
    return plano && perto ? 0 : 3;
}
