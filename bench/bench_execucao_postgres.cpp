// The run over many PostgreSQL databases on the throwaway server, against a
// bare PQconnectdbParams / PQexec / PQfinish loop over the same databases.
// The server comes from TESSALY_PG_HOST, TESSALY_PG_PORT and TESSALY_PG_USER
// (eval "$(bash scripts/pg-start.sh)"); without them the benchmark says so
// and does nothing. Its databases are made here and dropped at the end.
// Then the window's run on the same databases through psqlODBC (an ODBC
// instance), against the PostgreSQL kind and the bare loop.
//
//   bench_execucao_postgres [databases (100)] [repetitions (45)]
//   (or TESSALY_BENCH_N, TESSALY_BENCH_REPS)
#include "CenarioBench.h"
#include "ComparaExecucao.h"
#include "Medicao.h"
#include "OdbcTeste.h"
#include "ServidorPg.h"
#include "platform/base/Sqlite.h"
#include "tessaly/core/system/MemoriaProcesso.h"
#include "tessaly/core/system/Processador.h"
#include "tessaly/gui/wizard/frmWizard2000.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <cstdio>
#include <libpq-fe.h>
#include <memory>

namespace {

struct LimpaPg {
    void operator()(PGresult* r) const { PQclear(r); }
};
using ResultadoPg = std::unique_ptr<PGresult, LimpaPg>;

LigacaoPg Liga(const ServidorPg& s, const QByteArray& base)
{
    LigacaoPg c = TentaLigar(s, base);
    if (PQstatus(c.get()) != CONNECTION_OK)
        Aborta(QStringLiteral("cannot connect to %1: %2").arg(QString::fromUtf8(base), QString::fromUtf8(PQerrorMessage(c.get()))));
    return c;
}

void Executa(PGconn* c, const QByteArray& sql)
{
    const ResultadoPg r(PQexec(c, sql.constData()));
    const ExecStatusType estado = PQresultStatus(r.get());
    if (estado != PGRES_COMMAND_OK && estado != PGRES_TUPLES_OK)
        Aborta(QStringLiteral("%1: %2").arg(QString::fromUtf8(sql), QString::fromUtf8(PQerrorMessage(c))));
}

// A name made of the process number and an index, quoted as an identifier
// all the same: database names cannot be bound as parameters.
QByteArray Identificador(PGconn* c, const QByteArray& nome)
{
    char* citado = PQescapeIdentifier(c, nome.constData(), static_cast<size_t>(nome.size()));
    const QByteArray r(citado);
    PQfreemem(citado);
    return r;
}

// The benchmark's databases on the server, each with one table of one row;
// dropped when this goes, however the benchmark ends.
class BasesServidor {
public:
    BasesServidor(const ServidorPg& s, int n) : mServidor(s)
    {
        const LigacaoPg admin = Liga(mServidor, "postgres");
        // The process number keeps two benchmarks on one server apart.
        const QByteArray prefixo = "tessaly_bench_" + QByteArray::number(QCoreApplication::applicationPid()) + '_';
        for (int i = 0; i < n; ++i) {
            const QByteArray nome = prefixo + QByteArray::number(i + 1);
            Executa(admin.get(), "CREATE DATABASE " + Identificador(admin.get(), nome));
            mNomes.push_back(nome);
            const LigacaoPg c = Liga(mServidor, nome);
            Executa(c.get(), "CREATE TABLE clientes (id int PRIMARY KEY, nome text); INSERT INTO clientes VALUES (1, 'inicial')");
        }
    }
    ~BasesServidor()
    {
        // Never raises: a database left behind is said, not thrown.
        const LigacaoPg admin = TentaLigar(mServidor, "postgres");
        int deixadas = 0;
        for (const QByteArray& nome : mNomes) {
            if (PQstatus(admin.get()) != CONNECTION_OK) {
                ++deixadas;
                continue;
            }
            const ResultadoPg r(PQexec(admin.get(), ("DROP DATABASE IF EXISTS " + Identificador(admin.get(), nome)).constData()));
            if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) ++deixadas;
        }
        if (deixadas) std::fprintf(stderr, "could not drop %d of the benchmark's databases\n", deixadas);
    }
    BasesServidor(const BasesServidor&) = delete;
    BasesServidor& operator=(const BasesServidor&) = delete;

    const std::vector<QByteArray>& Nomes() const { return mNomes; }

private:
    ServidorPg mServidor;
    std::vector<QByteArray> mNomes;
};

// The same instance's databases reached through psqlODBC: the window's run
// on the instance as an ODBC data source, against the same run on it as a
// PostgreSQL server and against the bare libpq loop, interleaved, so that
// the driver's own cost shows. No goal: the figure is for reading.
void ComparaOdbc(CenarioBench& cenario, frmWizard2000& janela, const ServidorPg& servidor, const orv::Instancia& instancia,
                 const EnsaioExecucao& ensaio)
{
    if (const QString falta = RegistaControladoresOdbc(); !falta.isEmpty()) {
        std::printf("\nthrough ODBC: skipped (%s)\n", qPrintable(falta));
        return;
    }
    const QString ligacao = QStringLiteral("Driver={%1};Server=%2;Port=%3;UID=%4")
                                .arg(kControladorPostgres, QString::fromUtf8(servidor.host), QString::fromUtf8(servidor.porta),
                                     QString::fromUtf8(servidor.utilizador));
    // The row keeps both kinds' columns; each figure says which it is.
    auto tipo = [&](const char* qual) {
        orv::Instrucao i(cenario.Instalacao().Catalogo().Bd(), "UPDATE instances SET kind = ?1, connection = ?2 WHERE id = ?3");
        i.Liga(1, QString::fromLatin1(qual)).Liga(2, ligacao).Liga(3, instancia.id);
        i.Executa();
    };
    // The kind and the text are set before Finish, untimed.
    auto prepara = [&](const char* qual, const QString& valor) {
        tipo(qual);
        janela.txtQuerySQL->setPlainText(ensaio.instrucao(valor));
    };
    auto corre = [&](const char* qual) {
        if (!janela.Finaliza()) Aborta(QStringLiteral("the window's run through %1 stopped").arg(QLatin1String(qual)));
    };
    Amostras directo(ensaio.nomeBase), postgres(QStringLiteral("window run, PostgreSQL kind")),
        odbc(QStringLiteral("window run, ODBC kind (psqlODBC)"));
    const QString d = QStringLiteral("directo"), p = QStringLiteral("postgres"), o = QStringLiteral("odbc");
    Intercala(ensaio.repeticoes, {
        {&directo, [&](int k) { ensaio.directo(ValorDaRonda(d, k)); },
         [&](int k) { ensaio.confirma(ValorDaRonda(d, k), ensaio.nomeBase); }},
        {&postgres, [&](int) { corre("postgresql"); },
         [&](int k) { ensaio.confirma(ValorDaRonda(p, k), QStringLiteral("the PostgreSQL kind")); },
         [&](int k) { prepara("postgresql", ValorDaRonda(p, k)); }},
        {&odbc, [&](int) { corre("odbc"); }, [&](int k) { ensaio.confirma(ValorDaRonda(o, k), QStringLiteral("the ODBC kind")); },
         [&](int k) { prepara("odbc", ValorDaRonda(o, k)); }},
    });
    tipo("postgresql");
    cenario.ExigeSemCaixas("during the runs through ODBC");
    std::printf("\nthe same run through ODBC\n");
    ImprimeFigura(directo);
    ImprimeFigura(postgres);
    ImprimeFigura(odbc);
    ImprimeRazao(odbc, directo, std::nullopt);
    ImprimeRazao(odbc, postgres, std::nullopt);
}

bool Mede(const ServidorPg& servidor, int n, int repeticoes)
{
    CenarioBench cenario;
    const BasesServidor bases(servidor, n);
    orv::Instancia pedida;
    pedida.versao = QStringLiteral("A6");
    pedida.linha = 1;
    pedida.nome = QStringLiteral("DEFAULT");
    pedida.tipo = orv::Instancia::Tipo::Postgres;
    pedida.servidor = QString::fromUtf8(servidor.host);
    pedida.porta = servidor.porta.toInt();
    pedida.utilizadorBd = QString::fromUtf8(servidor.utilizador);
    const orv::Instancia instancia = cenario.Instalacao().Catalogo().AdicionaInstancia(pedida);
    cenario.AdicionaEmpresas(instancia, n, [&](int i) { return QString::fromUtf8(bases.Nomes()[static_cast<size_t>(i)]); });
    std::printf("bench_execucao_postgres: %d databases on %s port %s, %d repetitions\n", n, servidor.host.constData(),
                servidor.porta.constData(), repeticoes);

    frmWizard2000& janela = cenario.Janela(1, 6, ActualizacaoClientes(QStringLiteral("janela")));
    if (janela.lvEmpresas->topLevelItemCount() != n) Aborta(QStringLiteral("the list does not hold every company"));

    EnsaioExecucao ensaio;
    ensaio.titulo = QStringLiteral("the run over %1 PostgreSQL databases (an UPDATE of one row in each)").arg(n);
    ensaio.nomeBase = QStringLiteral("bare libpq loop");
    ensaio.objectivo = 1.02;
    ensaio.repeticoes = repeticoes;
    ensaio.instrucao = ActualizacaoClientes;
    ensaio.directo = [&](const QString& valor) {
        const QByteArray sql = ActualizacaoClientes(valor).toUtf8();
        for (const QByteArray& base : bases.Nomes()) {
            LigacaoPg c = Liga(servidor, base);
            Executa(c.get(), sql);
        }
    };
    ensaio.confirma = [&](const QString& valor, const QString& figura) {
        for (const QByteArray& base : bases.Nomes()) {
            const LigacaoPg c = Liga(servidor, base);
            const char* parametros[] = {"1"};
            const ResultadoPg r(PQexecParams(c.get(), "SELECT nome FROM clientes WHERE id = $1", 1, nullptr, parametros,
                                             nullptr, nullptr, 0));
            const QString lido = PQntuples(r.get()) == 1 ? QString::fromUtf8(PQgetvalue(r.get(), 0, 0)) : QString();
            if (lido != valor)
                Aborta(QStringLiteral("%1 left %2 holding '%3', not '%4'").arg(figura, QString::fromUtf8(base), lido, valor));
        }
    };
    const bool cumprido = ComparaExecucao(cenario, janela, ensaio);
    ComparaOdbc(cenario, janela, servidor, instancia, ensaio);
    return cumprido;
}

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int n = Contagem(argc, argv, 1, "TESSALY_BENCH_N", 100);
    const int repeticoes = Contagem(argc, argv, 2, "TESSALY_BENCH_REPS", 45);
    const std::optional<ServidorPg> servidor = ServidorDoAmbiente("bench_execucao_postgres");
    if (!servidor) return 0;
    tessaly::UmSoMonteDeMemoria();  // first, as the program's main does
    PlataformaDoEcra();
    QApplication aplicacao(argc, argv);
    // The window's run keeps its thread on the processor of the thread that
    // starts it; the figures that run on this thread (the bare loop, the
    // widget-free run) are held the same way, after the application's own
    // threads have started unbound.
    tessaly::PrendeAoProcessador(tessaly::ProcessadorActual());
    try {
        return Mede(*servidor, n, repeticoes) ? 0 : 3;
    } catch (const FalhaBench& falha) {
        std::fprintf(stderr, "benchmark stopped: %s\n", falha.what());
        return 1;
    }
}
