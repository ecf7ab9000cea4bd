// Peak memory of gathering the rows a text returns: two companies whose text
// returns N rows of about 110 bytes each, run through a company connection's
// ExecuteRows into the run's gathering of rows (the CSV file beside the
// target, renamed at the end), against a bare loop of the engine's own
// library writing the same lines to a file with stdio. SQLite (a recursive
// query over an empty database) and, when TESSALY_PG_HOST, TESSALY_PG_PORT and
// TESSALY_PG_USER name a server (eval "$(bash scripts/pg-start.sh)"),
// PostgreSQL (generate_series in its own database; nothing is made there).
// Each figure is the peak resident memory of a process of its own (this
// program again), so that none inherits another's peak; the time each took
// is printed beside it. The files go in the system's temporary folder, or
// TESSALY_BENCH_DIR when set.
//
//   bench_recolha_memoria [rows per company (1000000)]   (or TESSALY_BENCH_N)
#include "Medicao.h"
#include "PicoMemoria.h"
#include "ServidorPg.h"
#include "contract/Variante.h"
#include "platform/connection/LigacaoPostgres.h"
#include "platform/connection/LigacaoSqlite.h"
#include "tessaly/core/run/RecolhaLinhas.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <libpq-fe.h>
#include <optional>
#include <sqlite3.h>

namespace {

constexpr int kEmpresas = 2;

QByteArray Consulta(bool postgres, int linhas)
{
    const QByteArray n = QByteArray::number(linhas);
    if (postgres) return "SELECT i, repeat('x', 100) AS v FROM generate_series(1, " + n + ") AS i";
    return "WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < " + n +
           ") SELECT i, replace(hex(zeroblob(50)), '0', 'x') AS v FROM g";
}

// The lines the bare loops write, as the gathering writes them.
void EscreveLinha(FILE* f, int empresa, const char* i, const char* v)
{
    std::fprintf(f, "%03d,,Empresa %d,%s,%s\r\n", empresa, empresa, i, v);
}

ServidorPg ServidorDoFilho()
{
    return {qgetenv("TESSALY_PG_HOST"), qgetenv("TESSALY_PG_PORT"), qgetenv("TESSALY_PG_USER")};
}

// The run's path: each company's text through ExecuteRows into the gathering.
bool Recolha(bool postgres, int linhas, const QString& ficheiro, const QString& base)
{
    tessaly::RecolhaLinhas recolha(ficheiro);
    const QString sql = QString::fromUtf8(Consulta(postgres, linhas));
    for (int e = 1; e <= kEmpresas; ++e) {
        std::shared_ptr<orv::Ligacao> ligacao;
        if (postgres) {
            const ServidorPg s = ServidorDoFilho();
            ligacao = orv::AbreLigacaoPostgres({QString::fromUtf8(s.host), s.porta.toInt(), QString::fromUtf8(s.utilizador),
                                                QStringLiteral("postgres")});
        } else {
            ligacao = orv::AbreLigacaoSqlite(base);
        }
        const orv::Variante receptor =
            recolha.ComecaEmpresa(QStringLiteral("%1").arg(e, 3, 10, QLatin1Char('0')), std::nullopt,
                                  QStringLiteral("Empresa %1").arg(e));
        ligacao->Executa(sql, &receptor);
        recolha.TerminaEmpresa(true);
        ligacao->Fecha();
    }
    recolha.Conclui();
    return true;
}

// The bare libraries: rows one at a time, each written as a line.
bool Nu(bool postgres, int linhas, const QString& ficheiro, const QString& base)
{
    FILE* f = std::fopen(QFile::encodeName(ficheiro).constData(), "wb");
    if (!f) return false;
    std::fputs("company_code,company_year,company_name,i,v\r\n", f);
    const QByteArray sql = Consulta(postgres, linhas);
    bool correu = true;
    for (int e = 1; e <= kEmpresas && correu; ++e) {
        if (postgres) {
            const LigacaoPg c = TentaLigar(ServidorDoFilho(), "postgres");
            if (PQstatus(c.get()) != CONNECTION_OK || !PQsendQuery(c.get(), sql.constData()) ||
                !PQsetSingleRowMode(c.get()))
                correu = false;
            while (PGresult* r = correu ? PQgetResult(c.get()) : nullptr) {
                if (PQresultStatus(r) == PGRES_SINGLE_TUPLE) EscreveLinha(f, e, PQgetvalue(r, 0, 0), PQgetvalue(r, 0, 1));
                else if (PQresultStatus(r) != PGRES_TUPLES_OK) correu = false;
                PQclear(r);
            }
        } else {
            sqlite3* bd = nullptr;
            sqlite3_stmt* instrucao = nullptr;
            correu = sqlite3_open(QFile::encodeName(base).constData(), &bd) == SQLITE_OK &&
                     sqlite3_prepare_v2(bd, sql.constData(), -1, &instrucao, nullptr) == SQLITE_OK;
            while (correu && sqlite3_step(instrucao) == SQLITE_ROW)
                EscreveLinha(f, e, reinterpret_cast<const char*>(sqlite3_column_text(instrucao, 0)),
                             reinterpret_cast<const char*>(sqlite3_column_text(instrucao, 1)));
            sqlite3_finalize(instrucao);
            sqlite3_close(bd);
        }
    }
    return std::fclose(f) == 0 && correu;
}

struct Figura {
    long picoKb = -1;
    double ms = 0;
    qint64 bytes = 0;
};

// This program again, in the given part; its own peak and time.
Figura Mede(const QString& parte, bool postgres, int linhas, const QTemporaryDir& pasta)
{
    const QString ficheiro = pasta.filePath(parte + ".csv");
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(),
            {"--part", parte, postgres ? "pg" : "sqlite", QString::number(linhas), ficheiro, pasta.filePath("vazia.db")});
    Figura f;
    if (!p.waitForFinished(-1) || p.exitCode() != 0) return f;
    const QList<QByteArray> campos = p.readAllStandardOutput().trimmed().split(' ');
    if (campos.size() != 2) return f;
    f.picoKb = campos[0].toLong();
    f.ms = campos[1].toDouble();
    f.bytes = QFile(ficheiro).size();
    QFile::remove(ficheiro);
    return f;
}

int Parte(const QStringList& a)
{
    const bool postgres = a[3] == QLatin1String("pg");
    QElapsedTimer relogio;
    relogio.start();
    const bool correu = a[2] == QLatin1String("recolha") ? Recolha(postgres, a[4].toInt(), a[5], a[6])
                                                         : Nu(postgres, a[4].toInt(), a[5], a[6]);
    std::printf("%ld %.1f\n", PicoMemoriaKb(), static_cast<double>(relogio.nsecsElapsed()) / 1e6);
    return correu ? 0 : 1;
}

bool Imprime(const char* nome, const Figura& f)
{
    if (f.picoKb < 0) {
        std::printf("  %-50s could not measure\n", nome);
        return false;
    }
    std::printf("  %-50s peak %7.1f MiB   %8.0f ms   file %6.1f MiB\n", nome, f.picoKb / 1024.0, f.ms,
                f.bytes / 1048576.0);
    return true;
}

// A figure as the benchmarks' samples, one value each, for their ratios.
Amostras Amostra(const QString& nome, double valor)
{
    Amostras a(nome);
    a.Junta(valor);
    return a;
}

bool Motor(bool postgres, int linhas, const QTemporaryDir& pasta)
{
    const int poucas = std::max(1, linhas / 10);
    const Figura nosso = Mede("recolha", postgres, linhas, pasta);
    const Figura nossoPoucas = Mede("recolha", postgres, poucas, pasta);
    const Figura nu = Mede("nu", postgres, linhas, pasta);
    const QByteArray n = QByteArray::number(linhas), p = QByteArray::number(poucas);
    std::printf("%s, %d companies:\n", postgres ? "PostgreSQL" : "SQLite", kEmpresas);
    const bool medido = Imprime(("ExecuteRows into the gathering, " + n + " rows each").constData(), nosso) &
                        Imprime(("ExecuteRows into the gathering, " + p + " rows each").constData(), nossoPoucas) &
                        Imprime(("bare loop writing lines, " + n + " rows each").constData(), nu);
    if (!medido) return false;
    // Flat: ten times the rows, the same memory; near what the bare loop needs.
    const Amostras pico = Amostra("peak " + n, nosso.picoKb), picoPoucas = Amostra("peak " + p, nossoPoucas.picoKb),
                   picoNu = Amostra("bare peak", nu.picoKb);
    const bool plano = ImprimeRazao(pico, picoPoucas, 1.10);
    const bool perto = ImprimeRazao(pico, picoNu, 1.5);
    ImprimeRazao(Amostra("time", nosso.ms), Amostra("bare time", nu.ms), std::nullopt);
    return plano && perto;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacao(argc, argv);
    const QStringList a = aplicacao.arguments();
    if (a.size() == 7 && a[1] == QLatin1String("--part")) return Parte(a);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int linhas = Contagem(argc, argv, 1, "TESSALY_BENCH_N", 1000000);
    // On disk by default: the file of a million rows a company is large.
    const QString sitio = qEnvironmentVariable("TESSALY_BENCH_DIR");
    QTemporaryDir pasta(sitio.isEmpty() ? QDir::tempPath() + "/bench_recolha-XXXXXX" : sitio + "/bench_recolha-XXXXXX");
    QFile vazia(pasta.filePath("vazia.db"));
    if (!vazia.open(QIODevice::WriteOnly)) return 1;
    vazia.close();
    std::printf("bench_recolha_memoria: %d rows of about 110 bytes per company, gathered into one CSV file\n", linhas);
    bool cumprido = Motor(false, linhas, pasta);
    if (ServidorDoAmbiente("bench_recolha_memoria (PostgreSQL part)")) cumprido = Motor(true, linhas, pasta) && cumprido;
    return cumprido ? 0 : 3;
}
