// The run over many SQLite companies, against a bare sqlite3_open_v2 /
// sqlite3_exec / sqlite3_close loop over the same files in the same process.
//
//   bench_execucao_sqlite [companies (2000)] [repetitions (45)]
//   (or TESSALY_BENCH_N, TESSALY_BENCH_REPS)
#include "CenarioBench.h"
#include "ComparaExecucao.h"
#include "Medicao.h"
#include "tessaly/core/system/MemoriaProcesso.h"
#include "tessaly/core/system/Processador.h"
#include "tessaly/gui/wizard/frmWizard2000.h"

#include <QApplication>
#include <QFile>
#include <QTreeWidget>
#include <cstdio>
#include <sqlite3.h>

namespace {

// The bare library over the same files: open without create, run, close.
void CicloDirecto(const std::vector<QByteArray>& ficheiros, const QByteArray& sql)
{
    for (const QByteArray& f : ficheiros) {
        sqlite3* bd = nullptr;
        if (sqlite3_open_v2(f.constData(), &bd, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            Aborta(QStringLiteral("sqlite3_open_v2 %1: %2").arg(QString::fromUtf8(f), QString::fromUtf8(sqlite3_errmsg(bd))));
        char* erro = nullptr;
        if (sqlite3_exec(bd, sql.constData(), nullptr, nullptr, &erro) != SQLITE_OK)
            Aborta(QStringLiteral("sqlite3_exec %1: %2").arg(QString::fromUtf8(f), QString::fromUtf8(erro)));
        sqlite3_close(bd);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int n = Contagem(argc, argv, 1, "TESSALY_BENCH_N", 2000);
    const int repeticoes = Contagem(argc, argv, 2, "TESSALY_BENCH_REPS", 45);
    tessaly::UmSoMonteDeMemoria();  // first, as the program's main does
    PlataformaDoEcra();
    QApplication aplicacao(argc, argv);
    // The window's run keeps its thread on the processor of the thread that
    // starts it; the figures that run on this thread (the bare loop, the
    // widget-free run) are held the same way, after the application's own
    // threads have started unbound.
    tessaly::PrendeAoProcessador(tessaly::ProcessadorActual());
    try {
        CenarioBench cenario;
        // List position 1: release A6, product line 1; an instance without
        // users goes from page 2 straight to the company list.
        const orv::Instancia instancia = cenario.Instalacao().Instancia("A6", 1, "DEFAULT");
        const std::vector<orv::Empresa> empresas = cenario.AdicionaEmpresas(instancia, n);
        // One database made, then copied: much quicker than building each.
        const QString modelo = cenario.PastaLog() + QStringLiteral("/modelo.db");
        ExecutaSqlite(modelo, QString::fromLatin1(kEsquemaClientes));
        std::vector<QByteArray> ficheiros;
        for (const orv::Empresa& e : empresas) {
            const QString f = instancia.FicheiroBaseDados(e.baseDados);
            if (!QFile::copy(modelo, f)) Aborta(QStringLiteral("cannot copy the model database to %1").arg(f));
            ficheiros.push_back(QFile::encodeName(f));
        }
        std::printf("bench_execucao_sqlite: %d SQLite companies in %s, %d repetitions\n", n, qPrintable(instancia.pasta),
                    repeticoes);

        frmWizard2000& janela = cenario.Janela(1, 6, ActualizacaoClientes(QStringLiteral("janela")));
        if (janela.lvEmpresas->topLevelItemCount() != n) Aborta(QStringLiteral("the list does not hold every company"));

        EnsaioExecucao ensaio;
        ensaio.titulo = QStringLiteral("the run over %1 SQLite companies (an UPDATE of one row in each)").arg(n);
        ensaio.nomeBase = QStringLiteral("bare sqlite3 loop");
        ensaio.objectivo = 1.05;
        ensaio.repeticoes = repeticoes;
        ensaio.instrucao = ActualizacaoClientes;
        ensaio.directo = [&](const QString& valor) { CicloDirecto(ficheiros, ActualizacaoClientes(valor).toUtf8()); };
        ensaio.confirma = [&](const QString& valor, const QString& figura) { ExigeValorSqlite(ficheiros, valor, figura); };
        return ComparaExecucao(cenario, janela, ensaio) ? 0 : 3;
    } catch (const FalhaBench& falha) {
        std::fprintf(stderr, "benchmark stopped: %s\n", falha.what());
        return 1;
    }
}
