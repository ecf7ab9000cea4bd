// orvanta-admin adding companies to a catalog that grows: one call at a time
// (the time of a call in a nearly empty catalog and in one of 2 N
// companies, which should be the same), and N companies by one import, each
// against a bare sqlite3 program doing the same inserts as a process of its own.
#include "CenarioBench.h"
#include "Medicao.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <sqlite3.h>

namespace {

// A fresh installation per object: the folder and all in it are deleted when the object goes, so
// it must outlive the processes run on it.
struct Instalacao {
    QTemporaryDir pasta{PastaBase() + QStringLiteral("/orvanta-admin-bench-XXXXXX")};
    QString Casa() const { return pasta.path() + QStringLiteral("/orvanta"); }
    QString Catalogo() const { return Casa() + QStringLiteral("/catalog.db"); }
};

// Runs one process to its end, with ORVANTA_HOME set for that child alone and `entrada` as its
// standard input. A failed start, a crash or a non-zero exit code goes to Aborta.
void Corre(const Instalacao& i, const QString& programa, const QStringList& argumentos, const QByteArray& entrada = {})
{
    QProcess p;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("ORVANTA_HOME"), i.Casa());
    p.setProcessEnvironment(ambiente);
    p.start(programa, argumentos);
    if (!p.waitForStarted()) Aborta(QStringLiteral("cannot start %1").arg(programa));
    p.write(entrada);
    // Gives the child its end of input; one that reads until then would otherwise keep the endless
    // wait below from returning.
    p.closeWriteChannel();
    // The -1 lifts QProcess's default limit of 30 seconds, which a large import could pass.
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        Aborta(QStringLiteral("%1 %2 failed: %3").arg(programa, argumentos.join(u' '), QString::fromLocal8Bit(p.readAllStandardError())));
}

void Admin(const Instalacao& i, const QStringList& argumentos)
{
    Corre(i, QStringLiteral(ORVANTA_ADMIN), argumentos);
}

// Reads the id straight from the catalog, as text because it becomes a command-line argument. A
// failed open, a failed prepare and an absent name all leave it empty and end in Aborta.
QString IdInstancia(const Instalacao& i, const char* nome)
{
    sqlite3* bd = nullptr;
    sqlite3_stmt* s = nullptr;
    QString id;
    if (sqlite3_open_v2(i.Catalogo().toUtf8().constData(), &bd, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(bd, "SELECT id FROM instances WHERE name = ?1", -1, &s, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(s, 1, nome, -1, SQLITE_STATIC);
        if (sqlite3_step(s) == SQLITE_ROW) id = QString::number(sqlite3_column_int64(s, 0));
    }
    // The statement goes before its connection, since sqlite3_close refuses while one is open;
    // both calls accept null after a failure above.
    sqlite3_finalize(s);
    sqlite3_close(bd);
    if (id.isEmpty()) Aborta(QStringLiteral("no instance %1").arg(QLatin1String(nome)));
    return id;
}

QByteArray Linha(const char* prefixo, int n)
{
    // Linha("I", 42) gives "I000042,Company I000042,DBI000042"; a number over six digits is kept
    // whole.
    const QByteArray codigo = prefixo + QByteArray::number(n).rightJustified(6, '0');
    return codigo + ",Company " + codigo + ",DB" + codigo + "\n";
}

// `chamadas` calls of company add against as many bare one-row programs, interleaved.
std::pair<Amostras, Amostras> PorChamada(const Instalacao& i, const QString& bruta, const char* prefixo, int chamadas,
                                         const QString& quando)
{
    Amostras nossa(QStringLiteral("company add, one call, ") + quando), base(QStringLiteral("bare program, one row, ") + quando);
    MesmasRondas({&nossa, &base});
    for (int k = 0; k < chamadas; ++k) {
        // The prefix keeps the two ends apart in the same instance: call 3 adds AS3 at the start
        // and AE3 at the end.
        const QByteArray codigo = "A" + QByteArray(prefixo) + QByteArray::number(k);
        nossa.Mede([&] {
            Admin(i, {"company", "add", "--release", "A6", "--instance", "M", "--code", QString::fromLatin1(codigo), "--name",
                      "Company " + QString::fromLatin1(codigo)});
        });
        base.Mede([&] { Corre(i, QStringLiteral(INSERE_SQLITE), {i.Catalogo(), bruta}, Linha(prefixo, k)); });
    }
    return {nossa, base};
}

bool Mede(int n, int chamadas)
{
    std::printf("\n== %d companies by import, %d calls at each end ==\n", n, chamadas);
    Instalacao i;
    Admin(i, {"create"});
    Admin(i, {"install", "A6"});
    for (const char* nome : {"M", "B", "I", "J"})
        Admin(i, {"instance", "add", "--release", "A6", "--name", nome, "--sqlite", i.pasta.path() + "/db"});
    const QString bruta = IdInstancia(i, "B"), brutaImporta = IdInstancia(i, "J");

    auto [inicio, inicioBase] = PorChamada(i, bruta, "S", chamadas, QStringLiteral("at the start"));

    // Only the import's text has a heading line; the bare program gets rows alone.
    QByteArray csv = "code,name,database\n", linhas;
    for (int k = 0; k < n; ++k) {
        csv += Linha("I", k);
        linhas += Linha("J", k);
    }
    const QString ficheiro = i.pasta.path() + "/companies.csv";
    {
        // The block closes the file, flushing it, before another process reads it.
        QFile f(ficheiro);
        if (!f.open(QIODevice::WriteOnly) || f.write(csv) != csv.size()) Aborta(QStringLiteral("cannot write %1").arg(ficheiro));
    }
    Amostras importa(QStringLiteral("company import of %1 rows").arg(n)), importaBase(QStringLiteral("bare program, %1 rows").arg(n));
    importa.Mede([&] { Admin(i, {"company", "import", "--release", "A6", "--instance", "I", ficheiro}); });
    importaBase.Mede([&] { Corre(i, QStringLiteral(INSERE_SQLITE), {i.Catalogo(), brutaImporta}, linhas); });

    // With n 10000 and 30 calls the label says 20060: two imports plus the 30 rows each side added
    // at the start.
    auto [fim, fimBase] = PorChamada(i, bruta, "E", chamadas, QStringLiteral("at the end (%1 companies)").arg(2 * n + 2 * chamadas));

    for (const Amostras* a : {&inicio, &inicioBase, &importa, &importaBase, &fim, &fimBase}) ImprimeFigura(*a);
    // The median is in milliseconds, so 50 ms for 10000 rows prints 5.00 us.
    std::printf("import: %.2f us a company\n", importa.Mediana() * 1e3 / n);
    ImprimeRazao(inicio, inicioBase, std::nullopt);
    ImprimeRazao(fim, fimBase, std::nullopt);
    ImprimeRazao(importa, importaBase, std::nullopt);
    std::printf("flat as it grows (a call at the end against one at the start):\n");
    // Only this ratio decides the result; those above have no goal. A start median of 20 ms allows
    // about 25 ms at the end.
    return ImprimeRazao(fim, inicio, 1.25);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication aplicacao(argc, argv);
    try {
        const bool dada = argc > 1 || qEnvironmentVariableIsSet("TESSALY_BENCH_N");
        const int chamadas = Contagem(argc, argv, 2, "TESSALY_BENCH_REPS", 30);
        bool cumpridos = true;
        // Mede stands before && so that a missed goal at 10000 still lets 100000 run. Setting the
        // repetitions by environment alone keeps both sizes.
        for (int n : dada ? std::vector<int>{Contagem(argc, argv, 1, "TESSALY_BENCH_N", 10000)} : std::vector<int>{10000, 100000})
            cumpridos = Mede(n, chamadas) && cumpridos;
        return cumpridos ? 0 : 3;
    } catch (const FalhaBench& f) {
        std::fprintf(stderr, "%s\n", f.what());
        return 1;
    }
}
