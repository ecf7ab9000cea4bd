// Peak memory of the window's run over many SQLite companies against a bare
// window holding the same rows (read from the same catalog with sqlite3 and
// put in the same widget) that runs the same statement over the same files
// with sqlite3 itself. Each figure is a process of its own, started fresh
// (exec) once the installation is made, and reports its own peak (VmHWM),
// so that neither the launcher's memory nor the making of the installation
// counts.
//
//   bench_memoria_execucao [companies (20000)] [repetitions (3)]
//   (or TESSALY_BENCH_N, TESSALY_BENCH_REPS)
#include "CenarioBench.h"
#include "ListaNua.h"
#include "Medicao.h"
#include "PicoMemoria.h"
#include "platform/components/Componentes.h"
#include "tessaly/core/system/MemoriaProcesso.h"
#include "tessaly/gui/wizard/frmWizard2000.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sqlite3.h>

namespace {

// ---- The two measured programs (this executable, started again) --------------

// The window, driven to the end of its run over every company, as a user
// would, writing `valor` in each.
int Nosso(int n, const QString& valor)
{
    orv::RegistaComponentes();
    CapturaCaixas caixas;
    const tessaly::LancadorFicheiros anterior =
        tessaly::DefineLancador([](const QString&, const QStringList&, QString*) { return true; });
    {
        frmWizard2000 janela{QString()};
        ConduzJanela(janela, 1, 6, ActualizacaoClientes(valor));
        if (janela.lvEmpresas->topLevelItemCount() != n) Aborta(QStringLiteral("the list does not hold every company"));
        if (!janela.Finaliza()) Aborta(QStringLiteral("the window's run stopped"));
        QCoreApplication::processEvents();
        if (!caixas.Caixas().empty()) Aborta(QStringLiteral("a message box: %1").arg(caixas.Textos().front()));
        std::printf("%ld\n", PicoMemoriaKb());
    }
    tessaly::DefineLancador(anterior);
    return 0;
}

// A bare window: the same rows in the same widget, then the same statement
// over every file with sqlite3.
int Bare(const QString& catalogo, int64_t instancia, const QString& listaFicheiros, int n, const QString& valor)
{
    const QByteArray sql = ActualizacaoClientes(valor).toUtf8();
    QTreeWidget lista;
    lista.resize(450, 250);
    lista.show();
    EncheDoCatalogo(&lista, catalogo, instancia, {QStringLiteral("Code"), QStringLiteral("Name")}, {90, 300});
    QCoreApplication::processEvents();
    if (lista.topLevelItemCount() != n) Aborta(QStringLiteral("the bare list does not hold every company"));
    QFile ficheiros(listaFicheiros);
    if (!ficheiros.open(QIODevice::ReadOnly)) Aborta(QStringLiteral("cannot read the list of files"));
    while (!ficheiros.atEnd()) {
        const QByteArray f = ficheiros.readLine().trimmed();
        if (f.isEmpty()) continue;
        sqlite3* bd = nullptr;
        const int aberto = sqlite3_open_v2(f.constData(), &bd, SQLITE_OPEN_READWRITE, nullptr);
        const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> dono(bd, sqlite3_close);
        if (aberto != SQLITE_OK || sqlite3_exec(bd, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            Aborta(QStringLiteral("the bare loop failed on %1").arg(QString::fromUtf8(f)));
    }
    QCoreApplication::processEvents();
    std::printf("%ld\n", PicoMemoriaKb());
    return 0;
}

// ---- The launcher -------------------------------------------------------------

// Starts this executable with `argumentos`; the peak it reports, in kB.
long Pico(const QStringList& argumentos)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), argumentos);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        Aborta(QStringLiteral("the measured process %1 failed").arg(argumentos.front()));
    bool ok = false;
    const long kb = p.readAllStandardOutput().trimmed().toLong(&ok);
    if (!ok || kb <= 0) Aborta(QStringLiteral("the measured process %1 gave no peak").arg(argumentos.front()));
    return kb;
}

long Mediana(std::vector<long> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Our window's process starts as the program's main starts it.
    if (argc >= 2 && std::strcmp(argv[1], "--nosso") == 0) tessaly::UmSoMonteDeMemoria();
    PlataformaDoEcra();
    QApplication aplicacao(argc, argv);
    try {
        if (argc >= 4 && std::strcmp(argv[1], "--nosso") == 0)
            return Nosso(std::atoi(argv[2]), QString::fromLocal8Bit(argv[3]));
        if (argc >= 7 && std::strcmp(argv[1], "--bare") == 0)
            return Bare(QString::fromLocal8Bit(argv[2]), std::atoll(argv[3]), QString::fromLocal8Bit(argv[4]),
                        std::atoi(argv[5]), QString::fromLocal8Bit(argv[6]));

        const int n = Contagem(argc, argv, 1, "TESSALY_BENCH_N", 20000);
        const int repeticoes = Contagem(argc, argv, 2, "TESSALY_BENCH_REPS", 3);
        CenarioBench cenario;
        // List position 1: release A6, line 1, no users: page 2 goes straight to the list.
        const orv::Instancia instancia = cenario.Instalacao().Instancia("A6", 1, "DEFAULT");
        const std::vector<orv::Empresa> empresas = cenario.AdicionaEmpresas(instancia, n);
        const QString modelo = cenario.PastaLog() + QStringLiteral("/modelo.db");
        ExecutaSqlite(modelo, QString::fromLatin1(kEsquemaClientes));
        QFile lista(cenario.PastaLog() + QStringLiteral("/ficheiros.txt"));
        if (!lista.open(QIODevice::WriteOnly)) Aborta(QStringLiteral("cannot write the list of files"));
        std::vector<QByteArray> ficheiros;
        for (const orv::Empresa& e : empresas) {
            const QString f = instancia.FicheiroBaseDados(e.baseDados);
            if (!QFile::copy(modelo, f)) Aborta(QStringLiteral("cannot copy the model database to %1").arg(f));
            ficheiros.push_back(QFile::encodeName(f));
            lista.write(ficheiros.back() + '\n');
        }
        lista.close();
        const QString catalogo = cenario.Instalacao().FicheiroCatalogo();
        cenario.Instalacao().Fecha();
        std::printf("bench_memoria_execucao: peak memory, the run over %d SQLite companies, %s, %d rounds\n", n,
                    qPrintable(NomeDoEcra()), repeticoes);

        // Each run writes a value of its own, and every database is read
        // back after it: each peak is that of a run that did its work.
        std::vector<long> picosNossos, picosBare;
        const auto nosso = [&](int k) {
            const QString valor = QStringLiteral("nosso %1").arg(k);
            picosNossos.push_back(Pico({QStringLiteral("--nosso"), QString::number(n), valor}));
            ExigeValorSqlite(ficheiros, valor, QStringLiteral("the window's run"));
        };
        const auto nu = [&](int k) {
            const QString valor = QStringLiteral("bare %1").arg(k);
            picosBare.push_back(Pico({QStringLiteral("--bare"), catalogo, QString::number(instancia.id), lista.fileName(),
                                      QString::number(n), valor}));
            ExigeValorSqlite(ficheiros, valor, QStringLiteral("the bare loop"));
        };
        for (int k = 0; k < repeticoes; ++k) {
            if (k % 2 == 0) nosso(k);
            nu(k);
            if (k % 2 == 1) nosso(k);
        }
        const long picoNosso = Mediana(picosNossos), picoBare = Mediana(picosBare);
        std::printf("  window run (Finaliza)                        peak %8.1f MiB\n", picoNosso / 1024.0);
        std::printf("  bare window, same rows, bare sqlite3 loop    peak %8.1f MiB\n", picoBare / 1024.0);
        const double razao = static_cast<double>(picoNosso) / static_cast<double>(picoBare);
        const bool cumprido = razao <= 1.5;
        std::printf("  ratio window run / bare window               %.2f   goal <= 1.50: %s\n", razao,
                    cumprido ? "met" : "MISSED");
        return cumprido ? 0 : 3;
    } catch (const FalhaBench& falha) {
        std::fprintf(stderr, "benchmark stopped: %s\n", falha.what());
        return 1;
    }
}
