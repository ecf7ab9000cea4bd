// tessaly-run as a user runs it: the real executable over a throwaway
// installation of SQLite companies, its exit code, standard error, log,
// report and every company database read back.
#include "platform/base/ErrosPlataforma.h"
#include "platform/components/Componentes.h"
#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"
#include "tessaly/core/run/AdaptadoresVersao.h"
#include "tessaly/core/run/ExecucaoEmMassa.h"
#include "tessaly/core/run/FicheirosTexto.h"
#include "tessaly/core/system/AbreFicheiro.h"

#include "CapturaCaixas.h"
#include "Costura.h"
#include "ExecutavelTeste.h"
#include "InstalacaoTeste.h"
#include "TessalyRunTeste.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QThread>
#include <csignal>
#include <cstring>
#include <functional>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace tessaly;

namespace {

// Each row of the table is one run over the same installation, and the rows inserted by runs that
// get through stay there for the next case. That is why untouched databases are proved by
// comparing their bytes before and after a case, not by counting rows.
TEST_F(TessalyRun, ExitCodes)
{
    // The length is given because the text holds a NUL: 9 bytes, the NUL, then 9 more make 19.
    // Without it the array would end at the first statement and the file would be an ordinary
    // script.
    Escreve("nulo.sql", QByteArray("SELECT 1;\0SELECT 2;", 19));
    // The blank line and the spaces around 002 are deliberate. The case that reads this file
    // expects 0, which holds only if blank lines are skipped and codes trimmed, since an unknown
    // company ends with 64.
    Escreve("empresas.txt", "001\n\n 002 \n");
    struct Caso {
        const char* nome;
        QStringList argumentos;
        QByteArray entrada;
        int codigo;
        const char* mensagem;  // in standard error
    };
    const QByteArray certa = kPalavraChave.toUtf8() + "\n";
    const std::vector<Caso> casos = {
        {"every company succeeds", Base() + QStringList{"--sql", Caminho("insere.sql"), "--company", "001", "--company", "002"}, certa, 0, ""},
        {"companies from a file", Base() + QStringList{"--sql", Caminho("insere.sql"), "--companies-file", Caminho("empresas.txt")}, certa, 0, ""},
        {"one company fails, the run goes on", Base() + QStringList{"--sql", Caminho("insere.sql")}, certa, 1, ""},
        {"wrong password", Base() + QStringList{"--sql", Caminho("insere.sql")}, "errada\n", 2, "ORVANTA Tessaly: information:"},
        {"instance unknown", QStringList{"--release", "A6", "--instance", "NENHUMA", "--sql", Caminho("insere.sql")}, "", 2, "warning"},
        {"unknown option", Base() + QStringList{"--sql", Caminho("insere.sql"), "--frobnicate"}, certa, 64, "frobnicate"},
        {"unknown release", QStringList{"--release", "Z9", "--sql", Caminho("insere.sql")}, "", 64, "--release A6 --line 0"},
        {"orvanta-admin's name of B2 is taken", QStringList{"--release", "A0", "--instance", "NENHUMA", "--sql", Caminho("insere.sql")}, "", 2, "warning"},
        {"unknown company", Base() + QStringList{"--sql", Caminho("insere.sql"), "--company", "999"}, certa, 64, "999"},
        {"no SQL text", Base(), certa, 64, "--sql"},
        {"SQL file with a NUL", Base() + QStringList{"--sql", Caminho("nulo.sql")}, certa, 65, "NUL"},
        {"SQL file missing", Base() + QStringList{"--sql", Caminho("nada.sql")}, certa, 65, "nada.sql"},
        {"SQL file over the size limit", Base() + QStringList{"--sql", Caminho("grande.sql")}, certa, 65, "grande.sql"},
        {"an unknown company beside a known one", Base() + QStringList{"--sql", Caminho("insere.sql"), "--company", "001", "--company", "999"}, certa, 64, "Unknown company: 999"},
        {"the entry by its name", {"--entry", "orvanta a6 enterprise", "--instance", "CLI", "--user", "ana", "--password-stdin", "--sql", Caminho("insere.sql"), "--company", "004"}, certa, 0, ""},
        {"an unknown entry lists the entries", {"--entry", "ORVANTA Z9", "--sql", Caminho("insere.sql")}, "", 64, "--entry \"ORVANTA A6 Enterprise\""},
        {"a password on the command line", Base() + QStringList{"--sql", Caminho("insere.sql"), "--password", "x"}, certa, 64, "password"},
        {"no password and no terminal", {"--release", "A6", "--line", "0", "--instance", "CLI", "--user", "ana", "--sql", Caminho("insere.sql")}, "", 64, "--password-stdin"},
    };
    {
        // The inner block destroys the QFile, and so flushes and closes it, before the loop starts
        // a program that reads it. After one real statement, resize extends the file to one byte
        // past kTamanhoMaximoScript, the smallest size over the limit, without writing all that
        // text.
        QFile grande(Caminho("grande.sql"));
        ASSERT_TRUE(grande.open(QIODevice::WriteOnly));
        ASSERT_TRUE(grande.write("SELECT 1;\n") > 0 && grande.resize(kTamanhoMaximoScript + 1));
    }
    for (const Caso& c : casos) {
        // Taken again for each case, because the cases that end with 0 or 1 insert rows and change
        // the files.
        std::map<QString, QByteArray> antes;
        for (const auto& [codigo, f] : mBd) antes[codigo] = Le(f);
        // A log left by an earlier case would make the check at the end of the loop fail for a
        // case that wrote none.
        QFile::remove(Caminho("Tessaly.txt"));
        const Resultado r = Corre(c.argumentos, c.entrada);
        EXPECT_EQ(r.codigo, c.codigo) << c.nome << "\n" << r.erros.toStdString();
        EXPECT_TRUE(r.erros.contains(c.mensagem)) << c.nome << "\n" << r.erros.toStdString();
        // With 0 or 1 the companies were run, so their databases and the log may rightly have
        // changed. The cases of this table that expect 2 or more all end before the first company;
        // a run stopped halfway also gives 2, but that belongs to the next test.
        if (c.codigo < 2) continue;
        // A run that stops before it starts reaches no database and logs nothing.
        for (const auto& [codigo, f] : mBd) EXPECT_EQ(Le(f), antes[codigo]) << c.nome << ": " << codigo.toStdString();
        EXPECT_FALSE(QFile::exists(Caminho("Tessaly.txt"))) << c.nome;
    }
    // --quiet: nothing on standard error; without it, a line per company.
    EXPECT_EQ(Corre(Base() + QStringList{"--sql", Caminho("insere.sql"), "--company", "001", "--quiet"}).erros, "");
    // The total counts the companies chosen, not the four of the installation, so a single
    // --company reads [1/1].
    EXPECT_TRUE(Corre(Base() + QStringList{"--sql", Caminho("insere.sql"), "--company", "001"}).erros.contains("[1/1]"));
    // --help (or -h) lists the exit codes, and the releases by both names.
    for (const char* pedido : {"--help", "-h"}) {
        const Resultado ajuda = Corre({pedido}, "");
        EXPECT_EQ(ajuda.codigo, 0) << pedido;
        for (const char* linha : {"  0   every", "  1   at least", "  2   the run", "  3   stopped", "  64  usage", "  65  an input"})
            EXPECT_TRUE(ajuda.saida.contains(linha)) << pedido << ": " << linha;
        // Runs of white space, line breaks included, become one space, so a release name still
        // matches when the help aligns or wraps it. The exit codes above are matched with their
        // exact spacing instead.
        const QByteArray versoes = ajuda.saida.simplified();
        for (const char* nome : {"B2 (orvanta-admin: A0)", "C1 (orvanta-admin: C)"})
            EXPECT_TRUE(versoes.contains(nome)) << pedido << ": " << nome << "\n" << ajuda.saida.toStdString();
    }
}

// A missing database is not an ordinary failure of a company: the run ends there with 2, where an
// SQL error in 003 would be recorded and the run would go on to 004 and end with 1.
TEST_F(TessalyRun, AStopOnTheWayIsCodeTwoAndTheReportMarksTheRest)
{
    // 003's database file is gone: opening it stops the run, as in the window.
    QFile::remove(mBd["003"]);
    const Resultado r = Corre(Base() + QStringList{"--sql", Caminho("insere.sql"), "--report", Caminho("r.json")});
    EXPECT_EQ(r.codigo, 2) << r.erros.toStdString();
    const QJsonObject rel = Relatorio();
    // 003 counts as not_run, not failed, since its text never reached a database. 001 and 002 keep
    // the outcome they had before the stop.
    EXPECT_EQ(Desfechos(rel), (std::map<QString, QString>{{"001", "succeeded"}, {"002", "succeeded"}, {"003", "not_run"}, {"004", "not_run"}}));
    // The report tells a stop caused by an error from one asked for by a signal, which the signal
    // tests read as "user".
    EXPECT_EQ(rel["stopped"].toObject()["by"].toString(), "error");
    EXPECT_EQ(Clientes("004"), "0");
}

// 003 has no clientes table, so its insert fails while the other three succeed. That gives code 1
// and a report holding both outcomes, each compared with the rows really present.
TEST_F(TessalyRun, TheReportAgreesWithEveryDatabase)
{
    const Resultado r = Corre(Base() + QStringList{"--sql", Caminho("insere.sql"), "--report", Caminho("r.json")});
    ASSERT_EQ(r.codigo, 1) << r.erros.toStdString();
    const QJsonObject rel = Relatorio();
    EXPECT_EQ(rel["release"].toString(), "A6");
    EXPECT_EQ(rel["line"].toInt(-1), 0);
    EXPECT_EQ(rel["instance"].toString(), "CLI");
    ASSERT_EQ(rel["companies"].toArray().size(), 4);
    for (const QJsonValue& v : rel["companies"].toArray()) {
        const QString codigo = v["code"].toString();
        const bool sucesso = v["outcome"].toString() == "succeeded";
        EXPECT_EQ(v["outcome"].toString(), codigo == "003" ? "failed" : "succeeded") << codigo.toStdString();
        EXPECT_EQ(v["database"].toString(), "ORV" + codigo);
        // What the report says is what the database holds.
        if (codigo != "003") {
            // 003 is left out because it has no clientes table to count. For the others one row
            // means the text ran exactly once.
            EXPECT_EQ(Clientes(codigo), sucesso ? "1" : "0") << codigo.toStdString();
        }
        // Errors and success exclude each other: a company that succeeded lists none, and a failed
        // one lists at least one.
        EXPECT_EQ(v["errors"].toArray().isEmpty(), sucesso);
    }
    // Index 2 is 003 because the report keeps the companies in the order of the run, 001 to 004.
    // The lookups by index further down rely on the same order.
    const QJsonObject erro = rel["companies"].toArray()[2].toObject()["errors"].toArray()[0].toObject();
    // The native number is the database engine's own result code, here SQLite's generic SQL error,
    // passed on unchanged.
    EXPECT_EQ(erro["native"].toInt(), SQLITE_ERROR);
    EXPECT_EQ(erro["severity"].toString(), "error");
    EXPECT_EQ(erro["line"].toInt(), 1);
    EXPECT_TRUE(erro["description"].toString().contains("no such table")) << erro["description"].toString().toStdString();
    // The whole object is compared, so an extra or missing counter fails too. The four outcomes
    // add up to the companies: 3 + 1 + 0 + 0 = 4.
    EXPECT_EQ(rel["totals"].toObject(), (QJsonObject{{"companies", 4}, {"succeeded", 3}, {"failed", 1}, {"not_run", 0}, {"unknown", 0}}));
    EXPECT_EQ(rel["entry"].toString(), "ORVANTA A6 Enterprise");
    // A missing key would read as true here and fail, so the report must state false explicitly.
    EXPECT_FALSE(rel["dry_run"].toBool(true));
    EXPECT_TRUE(rel["stopped"].isNull());
    // Text that does not fit the ISO format with milliseconds gives an invalid QDateTime, so
    // isValid checks the format before the order of the two times is compared.
    const QDateTime inicio = QDateTime::fromString(rel["started"].toString(), Qt::ISODateWithMs),
                    fim = QDateTime::fromString(rel["ended"].toString(), Qt::ISODateWithMs);
    EXPECT_TRUE(inicio.isValid() && fim.isValid() && inicio <= fim) << rel["started"].toString().toStdString() << " "
                                                                     << rel["ended"].toString().toStdString();
    const QJsonObject primeira = rel["companies"].toArray()[0].toObject();
    EXPECT_EQ(primeira["name"].toString(), "Alfa");
    // The year is present but null for companies that are not divided by fiscal year; those of the
    // third line carry a number here.
    EXPECT_TRUE(primeira["year"].isNull());
    EXPECT_TRUE(primeira["duration_ms"].isDouble() && primeira["duration_ms"].toDouble() >= 0);
}

// The first run leaves 003 failed, the table it lacked is then created, and the second run must
// touch 003 alone. Afterwards copies of the first report, each with one field changed, must be
// refused.
TEST_F(TessalyRun, OnlyFailedRunsExactlyTheFailedOnesAndRefusesAnotherRunsReport)
{
    ASSERT_EQ(Corre(Base() + QStringList{"--sql", Caminho("insere.sql"), "--report", Caminho("r.json")}).codigo, 1);
    ExecutaSqlite(mBd["003"], "CREATE TABLE clientes(id INTEGER PRIMARY KEY, nome TEXT);", false);
    // The new report goes to r2.json so that r.json keeps the first run's outcomes, which the
    // altered copies below are made from.
    const Resultado r = Corre(Base() + QStringList{"--sql", Caminho("insere.sql"), "--only-failed", Caminho("r.json"),
                                                   "--report", Caminho("r2.json")});
    EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();
    // One row everywhere proves both halves: 003 has now run, and the three that had succeeded
    // were not run a second time, which would have left them with two.
    for (const char* c : {"001", "002", "003", "004"}) EXPECT_EQ(Clientes(c), "1") << c;
    EXPECT_EQ(Desfechos(Relatorio("r2.json")), (std::map<QString, QString>{{"003", "succeeded"}}));

    // Another instance's report (same release) is refused before anything runs.
    QJsonObject outra = Relatorio();
    // Only the instance differs from a report that was accepted a moment ago, so the refusal can
    // come from nothing else.
    outra["instance"] = "OUTRA";
    Escreve("outra.json", QJsonDocument(outra).toJson());
    const Resultado recusa = Corre(Base() + QStringList{"--sql", Caminho("insere.sql"), "--only-failed", Caminho("outra.json")});
    EXPECT_EQ(recusa.codigo, 65);
    EXPECT_TRUE(recusa.erros.contains("OUTRA")) << recusa.erros.toStdString();
    // Read afresh from r.json, so that this copy has the right instance and only its line is
    // wrong.
    QJsonObject outraLinha = Relatorio();
    outraLinha["line"] = 1;
    Escreve("linha.json", QJsonDocument(outraLinha).toJson());
    EXPECT_EQ(Corre(Base() + QStringList{"--sql", Caminho("insere.sql"), "--only-failed", Caminho("linha.json")}).codigo, 65);
    // The refused runs inserted nothing: the counts are still those of the run that was accepted.
    for (const char* c : {"001", "002", "003", "004"}) EXPECT_EQ(Clientes(c), "1") << c;
}

// No SQL text is given, which without --dry-run is a usage error. 003 counts as reachable although
// the insert would fail there, since only the connection is tried.
TEST_F(TessalyRun, DryRunChangesNoByteAndReportsTheUnreachable)
{
    QFile::remove(mBd["004"]);
    std::map<QString, QByteArray> antes;
    for (const auto& [c, f] : mBd) antes[c] = Le(f);
    const Resultado r = Corre(Base() + QStringList{"--dry-run", "--report", Caminho("r.json")});
    // An unreachable company gives 1 and the check goes on to the next, whereas a real run stops
    // at a missing database with 2.
    EXPECT_EQ(r.codigo, 1) << r.erros.toStdString();
    for (const auto& [c, f] : mBd) EXPECT_EQ(Le(f), antes[c]) << c.toStdString();
    // SQLite by default creates a missing file when it opens one, so a careless check would leave
    // an empty database behind and call 004 reachable.
    EXPECT_FALSE(QFile::exists(mBd["004"]));
    const QJsonObject rel = Relatorio();
    EXPECT_TRUE(rel["dry_run"].toBool());
    EXPECT_EQ(Desfechos(rel), (std::map<QString, QString>{{"001", "reachable"}, {"002", "reachable"}, {"003", "reachable"}, {"004", "unreachable"}}));
    EXPECT_FALSE(QFile::exists(Caminho("Tessaly.txt")));  // nothing ran, nothing logged
}

// The first SIGINT, SIGTERM or SIGHUP (an ssh session dropping) lets the
// company in hand finish and stops before the next.
TEST_F(TessalyRun, FirstSignalStopsAfterTheCurrentCompany)
{
    for (const int sinal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sigabbrev_np(sinal));
        // The three passes share the databases, so the rows of the last one are cleared to let the
        // counts start from 0. 003 is not in the list because it has no clientes table.
        for (const char* c : {"001", "002", "004"}) ExecutaSqlite(mBd[c], "DELETE FROM clientes;", false);
        // Removed so that the checks below cannot read the report or log of the previous signal's
        // pass.
        QFile::remove(Caminho("r.json"));
        QFile::remove(Caminho("log.txt"));
        // 002 is locked by the test, so its text waits while the signal comes.
        sqlite3* bloqueio = nullptr;
        ASSERT_EQ(sqlite3_open(mBd["002"].toUtf8().constData(), &bloqueio), SQLITE_OK);
        // EXCLUSIVE takes the lock at once rather than at the first write, so 002 is blocked
        // before the program is even started.
        ASSERT_EQ(sqlite3_exec(bloqueio, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        QProcess p;
        Inicia(p, Base() + QStringList{"--sql", Caminho("insere.sql"), "--report", Caminho("r.json"), "--log",
                                       Caminho("log.txt")});
        // A fatal assertion inside a helper leaves only that helper, so the test has to look for
        // it and return by itself.
        if (HasFatalFailure()) return;
        QByteArray erros;
        // The [2/4] line shows that 001 is done and 002 is in hand. A signal sent earlier could
        // stop the run before 002 and change the expected outcomes.
        ASSERT_TRUE(EsperaErro(p, erros, "[2/4]")) << erros.toStdString();
        // This must come before the COMMIT below. Once the lock is gone 002 can finish at any
        // moment, and the run could reach 003 before it knew of the stop.
        ASSERT_TRUE(PedeParagem(p, erros, sinal)) << erros.toStdString();
        sqlite3_exec(bloqueio, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(bloqueio);
        ASSERT_TRUE(p.waitForFinished(60000));
        // The program must catch the signal and end by itself; a process killed by it would show
        // as CrashExit, with no report to trust.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 3);
        const auto d = Desfechos(Relatorio());
        EXPECT_EQ(d.at("001"), "succeeded");
        // The test accepts either outcome for 002, as the wait for the lock may end either way.
        // What must hold is that the report and the database agree.
        EXPECT_EQ(Clientes("002"), d.at("002") == "succeeded" ? "1" : "0");
        EXPECT_EQ(d.at("003"), "not_run");
        EXPECT_EQ(d.at("004"), "not_run");
        EXPECT_EQ(Clientes("004"), "0");
        EXPECT_EQ(Relatorio()["stopped"].toObject()["by"].toString(), "user");
        const QByteArray log = Le(Caminho("log.txt"));
        // The companies that did not run are listed in the log in run order, by code and name,
        // with CRLF line ends.
        EXPECT_TRUE(log.contains("003 - Gama\r\n004 - Delta\r\n")) << log.toStdString();
    }
}

// The second SIGINT interrupts the running text; the password is nowhere.
TEST_F(TessalyRun, SecondSigintInterruptsTheRunningTextAndThePasswordIsNowhere)
{
    // Only 002 gets a row in lento, so the same text ends at once in 001 and holds the run in 002,
    // where the signals are wanted.
    ExecutaSqlite(mBd["002"], "INSERT INTO lento VALUES (1);", false);
    // Ends at once where lento is empty; never, where it holds a row.
    Escreve("lento.sql", "INSERT INTO clientes(nome) VALUES ('x');\n"
                         "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE EXISTS (SELECT 1 FROM lento))\n"
                         "SELECT count(*) FROM c;\n");
    QProcess p;
    Inicia(p, Base() + QStringList{"--sql", Caminho("lento.sql"), "--report", Caminho("r.json")});
    if (HasFatalFailure()) return;
    QByteArray erros;
    ASSERT_TRUE(EsperaErro(p, erros, "[2/4]")) << erros.toStdString();
    const QString proc = QStringLiteral("/proc/%1/").arg(p.processId());
    // Read while the program is held in 002, because these entries of /proc go away with the
    // process.
    const QByteArray linha = Le(proc + "cmdline"), ambiente = Le(proc + "environ");
    // An empty command line would make the search for the password below pass without having
    // looked at anything.
    EXPECT_FALSE(linha.isEmpty());
    ASSERT_TRUE(PedeParagem(p, erros)) << erros.toStdString();
    // Signals are repeated until the program ends. The text in 002 never ends by itself, so only
    // an interruption can bring the run to its end.
    ASSERT_TRUE(InterrompeAteAcabar(p)) << "the text was never interrupted";
    erros += p.readAllStandardError();
    EXPECT_EQ(p.exitCode(), 3) << erros.toStdString();
    const QJsonObject rel = Relatorio();
    // The interrupted company is failed, not not_run, because its text had started. The ones after
    // it were never reached.
    EXPECT_EQ(Desfechos(rel), (std::map<QString, QString>{{"001", "succeeded"}, {"002", "failed"}, {"003", "not_run"}, {"004", "not_run"}}));
    EXPECT_EQ(rel["companies"].toArray()[1].toObject()["errors"].toArray()[0].toObject()["native"].toInt(), SQLITE_INTERRUPT);
    const QByteArray log = Le(Caminho("Tessaly.txt"));
    EXPECT_TRUE(log.contains("interrupted")) << log.toStdString();
    const QByteArray segredo = kPalavraChave.toUtf8();
    // Six places are searched: the command line, the environment, the log, the report, standard
    // error and standard output.
    for (const QByteArray& onde : {linha, ambiente, log, Le(Caminho("r.json")), erros, p.readAllStandardOutput()})
        EXPECT_FALSE(onde.contains(segredo));
}

// The log's bytes are those the window's run writes for the same run.
TEST_F(TessalyRun, TheLogIsTheWindowsLog)
{
    // Writing to cli.txt keeps the default name Tessaly.txt free for the log of the run made
    // inside this process below.
    const Resultado r = Corre(Base() + QStringList{"--sql", Caminho("insere.sql"), "--log", Caminho("cli.txt")});
    ASSERT_EQ(r.codigo, 1) << r.erros.toStdString();

    // The window hands the run its ticked rows and its text: the same call here.
    orv::RegistaComponentes();
    basSubs::lngIdioma = 1033;  // the program's language under en_US.UTF-8
    const QByteArray tmpAnterior = qgetenv("TMPDIR");
    // The run below puts its log in the temporary directory, so TMPDIR has to point to the
    // fixture's directory before it starts for the test to find the file there.
    qputenv("TMPDIR", mTemporaria.path().toLocal8Bit());
    CapturaCaixas caixas;
    // While this object lives, the launcher only answers that it succeeded, so no viewer is
    // started for the log.
    SubstituiCostura<tessaly::LancadorFicheiros, &tessaly::DefineLancador> lancador(
        [](const QString&, const QStringList&, QString*) { return true; });
    AdaptadoresVersao versoes;
    versoes.Cria();
    // The generic lambda is compiled for each kind of adapter Com may hand it. The if constexpr
    // drops the call for SemLinha, where there is no line to initialise with.
    versoes.Com(3, [](auto& a, auto linha) {
        if constexpr (!std::is_same_v<decltype(linha), SemLinha>) a.Inicializa("CLI", linha);
    });
    // The version number must be the one initialised above. The rows give the four companies in
    // the same order as the program's own run, since the order shows in the log.
    ExecutaEmMassa(versoes, 3, "INSERT INTO clientes(nome) VALUES ('x');\n",
                   {{"E001", "Alfa", ""}, {"E002", "Beta", ""}, {"E003", "Gama", ""}, {"E004", "Delta", ""}},
                   [](const QString&, int16_t) {});
    versoes.Liberta();
    qputenv("TMPDIR", tmpAnterior);
    const QByteArray janela = Le(Caminho("Tessaly.txt"));
    // Two logs that were both empty would compare equal, so the comparison counts only once this
    // one is known to hold something.
    ASSERT_FALSE(janela.isEmpty());
    EXPECT_EQ(Le(Caminho("cli.txt")), janela);
}


// With --password-stdin and --sql -, the first line of standard input is the
// password and the rest is the text, read by the editor's rules and sent
// unchanged; the password reaches no database, log or report.
TEST_F(TessalyRun, StandardInputCarriesThePasswordThenTheText)
{
    // The letters and the euro sign take two and three bytes in UTF-8, so a wrong decoding shows
    // in the stored name.
    const QString texto = QStringLiteral("INSERT INTO clientes(nome) VALUES ('ção €');\n");
    struct Caso {
        const char* nome;
        QByteArray bytes;
    };
    QByteArray utf16("\xFF\xFE", 2);
    // size counts 16-bit units, hence the factor of 2 for bytes. utf16 gives them in the machine's
    // own byte order, which matches the FF FE mark on a little-endian machine.
    utf16.append(reinterpret_cast<const char*>(texto.utf16()), texto.size() * 2);
    const std::vector<Caso> casos = {
        {"UTF-8", texto.toUtf8()},
        {"UTF-8 with its byte-order mark", "\xEF\xBB\xBF" + texto.toUtf8()},
        {"UTF-16 with its byte-order mark", utf16},
    };
    for (const Caso& c : casos) {
        // With the rows of the previous case gone, group_concat returns just the one name this
        // case inserted.
        ExecutaSqlite(mBd["001"], "DELETE FROM clientes;", false);
        // The password line stays UTF-8 even when the text after it is UTF-16, so the input must
        // be split at the first newline as bytes, before any decoding. The byte-order mark
        // therefore comes after that newline, not at the start of the input.
        const Resultado r = Corre(Base() + QStringList{"--sql", "-", "--company", "001", "--report", Caminho("r.json"),
                                                       "--log", Caminho("log.txt")},
                                  kPalavraChave.toUtf8() + "\n" + c.bytes);
        EXPECT_EQ(r.codigo, 0) << c.nome << "\n" << r.erros.toStdString();
        EXPECT_EQ(ConsultaSqlite(mBd["001"], "SELECT group_concat(nome) FROM clientes"), "ção €") << c.nome;
        for (const QByteArray& onde : {Le(Caminho("log.txt")), Le(Caminho("r.json")), r.erros})
            EXPECT_FALSE(onde.contains(kPalavraChave.toUtf8())) << c.nome;
    }
}

// The third line's companies by code and fiscal year, on an instance with no
// users: no login is asked for, and standard input gives no password.
TEST_F(TessalyRun, ThirdLineCompaniesByCodeAndYearWithoutLogin)
{
    const orv::Instancia livros = mInstalacao.Instancia("C", 1, "LIVROS");
    const std::map<QString, QString> anos = {{"001/2024", mInstalacao.Exercicio(livros, "001", "Alfa", 2024)},
                                             {"001/2025", mInstalacao.Exercicio(livros, "001", "Alfa", 2025)},
                                             {"002/2025", mInstalacao.Exercicio(livros, "002", "Beta", 2025)}};
    mInstalacao.Fecha();
    Escreve("lanca.sql", "INSERT INTO lancamentos(valor) VALUES (1);\n");
    struct Caso {
        QStringList empresas;
        int codigo;
        // The databases are not reset between cases, so these counts add up and the order of the
        // cases matters. Each case must list all three keys, because at throws on a missing one.
        std::map<QString, QString> lancamentos;  // after the case, counted from the start
        const char* versao = "C1";               // orvanta-admin calls it C
    };
    // A code with a year picks one database, a code alone picks all its years, and no company
    // picks everything. So 001/2025 goes 0, 1, 2, stays at 2 when 002/2030 is refused, and reaches
    // 3 when all run. The last case gives the release as a lower-case c.
    const std::vector<Caso> casos = {
        {{"001/2025"}, 0, {{"001/2024", "0"}, {"001/2025", "1"}, {"002/2025", "0"}}},
        {{"001"}, 0, {{"001/2024", "1"}, {"001/2025", "2"}, {"002/2025", "0"}}},
        {{"002/2030"}, 64, {{"001/2024", "1"}, {"001/2025", "2"}, {"002/2025", "0"}}},
        {{}, 0, {{"001/2024", "2"}, {"001/2025", "3"}, {"002/2025", "1"}}},
        {{"002/2025"}, 0, {{"001/2024", "2"}, {"001/2025", "3"}, {"002/2025", "2"}}, "c"},
    };
    for (const Caso& c : casos) {
        const QString nome = c.empresas.isEmpty() ? QStringLiteral("all") : c.empresas.join(' ');
        QStringList argumentos{"--release", c.versao, "--instance", "LIVROS", "--sql", Caminho("lanca.sql"), "--report", Caminho("r.json")};
        for (const QString& e : c.empresas) argumentos << "--company" << e;
        // The refused case reads no report, and the others must not find the one of the case
        // before.
        QFile::remove(Caminho("r.json"));
        const Resultado r = Corre(argumentos, "");
        EXPECT_EQ(r.codigo, c.codigo) << nome.toStdString() << "\n" << r.erros.toStdString();
        for (const auto& [chave, f] : anos)
            EXPECT_EQ(ConsultaSqlite(f, "SELECT count(*) FROM lancamentos"), c.lancamentos.at(chave)) << nome.toStdString() << ": " << chave.toStdString();
        if (c.codigo != 0) {
            EXPECT_TRUE(r.erros.contains(c.empresas.front().toUtf8())) << r.erros.toStdString();
            continue;
        }
        // The report gives the release as C1 whichever name was asked for, also in the case that
        // passes c.
        EXPECT_EQ(Relatorio()["release"].toString(), "C1") << nome.toStdString();
        // Each entry of the report names its company by code and year.
        for (const QJsonValue& v : Relatorio()["companies"].toArray()) {
            // Rebuilds the key used in anos, for example 001/2025, from the two separate fields of
            // the report.
            const QString chave = QStringLiteral("%1/%2").arg(v["code"].toString()).arg(v["year"].toInt());
            EXPECT_TRUE(anos.count(chave)) << chave.toStdString();
            EXPECT_EQ(v["outcome"].toString(), "succeeded") << chave.toStdString();
        }
    }
}

// The messages the window shows in boxes come in the user's language.
TEST_F(TessalyRun, MessagesComeInTheUsersLanguage)
{
    const std::vector<std::pair<const char*, const char*>> casos = {
        {"fr_FR.UTF-8", "Le mot de passe est incorrect."},
        {"pt_PT.UTF-8", "A palavra-chave está incorrecta."},
    };
    for (const auto& [locale, texto] : casos) {
        // LC_ALL overrides LANG and the other LC_ variables, so the language does not depend on
        // the machine that runs the tests.
        mAmbiente["LC_ALL"] = locale;
        const Resultado r = Corre(Base() + QStringList{"--sql", Caminho("insere.sql")}, "errada\n");
        EXPECT_EQ(r.codigo, 2) << locale;
        EXPECT_TRUE(r.erros.contains(texto)) << locale << "\n" << r.erros.toStdString();
    }
}


// One run speaks one language: the platform's description of a company's
// failure comes in the language of Tessaly's own message around it.
TEST_F(TessalyRun, TheRunAndThePlatformSpeakOneLanguage)
{
    // The company is only entered in the catalogue and no database is made for SEM9, so the run
    // finds the company and then stops when it opens it.
    mInstalacao.Catalogo().AdicionaEmpresa(mInstancia, orv::Empresa{"009", "Sem base", "SEM9"});
    mInstalacao.Fecha();
    const struct {
        const char* locale;
        const char* tessaly;     // the log: the run stopped at the company
        const char* plataforma;  // its database is missing
    } casos[] = {
        {"fr_FR.UTF-8", "L'exécution s'est arrêtée à 009 - Sem base", "Le fichier de base de données"},
        {"pt_PT.UTF-8", "A execução parou em 009 - Sem base", "O ficheiro de base de dados"},
        {"es_ES.UTF-8", "La ejecución se ha detenido en 009 - Sem base", "El archivo de base de datos"},
        {"en_US.UTF-8", "The run stopped at 009 - Sem base", "The database file"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.locale);
        mAmbiente["LC_ALL"] = c.locale;
        QFile::remove(Caminho("r.json"));
        // 001 runs first and succeeds, so the stop at 009 happens in the middle of a run and not
        // at its start.
        const Resultado r = Corre(Base() + QStringList{"--sql", Caminho("insere.sql"), "--company", "001", "--company",
                                                       "009", "--report", Caminho("r.json"), "--log", Caminho("log.txt")});
        EXPECT_EQ(r.codigo, 2) << r.erros.toStdString();
        const QString log = QString::fromUtf8(Le(Caminho("log.txt")));
        EXPECT_TRUE(log.contains(QString::fromUtf8(c.tessaly))) << log.toStdString();
        EXPECT_TRUE(log.contains(QString::fromUtf8(c.plataforma))) << log.toStdString();
        const QJsonObject erro = PrimeiroErro(Relatorio(), "009");
        // Here the native code is the platform's own and not SQLite's, since the missing file is
        // noticed by the platform.
        EXPECT_EQ(erro["native"].toInt(), orv::ErroPlataforma::BaseDadosInexistente);
        EXPECT_TRUE(erro["description"].toString().startsWith(QString::fromUtf8(c.plataforma)))
            << erro["description"].toString().toStdString();
        EXPECT_TRUE(r.erros.contains(c.plataforma)) << r.erros.toStdString();
    }
}

// What the program writes on its standard error when that is a terminal of
// `colunas` columns (0: the terminal does not say), and its exit code.
std::pair<QByteArray, int> CorreNumTerminal(const QStringList& argumentos, unsigned short colunas,
                                            const std::function<void(QProcess&, const QStringList&)>& inicia)
{
    int mestre = -1, escravo = -1;
    char nome[256] = {};
    winsize tamanho{};
    tamanho.ws_col = colunas;
    tamanho.ws_row = 24;
    // openpty writes the path of the terminal's slave side into nome and takes no length, so the
    // buffer has to be ample.
    if (openpty(&mestre, &escravo, nome, nullptr, &tamanho) != 0) {
        ADD_FAILURE() << "openpty: " << std::strerror(errno);
        return {{}, -1};
    }
    // Closes both ends on every way out, the early returns included. The test's own hold on the
    // slave side lasts until then, so the terminal stays open after the program has ended and its
    // output can still be read.
    struct Fecha {
        int a, b;
        ~Fecha()
        {
            close(a);
            close(b);
        }
    } fecha{mestre, escravo};
    QProcess p;
    // Must be set before the start. The program then sees a terminal on its standard error only,
    // while its other streams remain those of QProcess.
    p.setStandardErrorFile(QString::fromLocal8Bit(nome));
    inicia(p, argumentos);
    // The screen is read only after the program has ended, so what it writes must fit the
    // terminal's buffer. More than that would block the program until this wait runs out.
    if (!p.waitForFinished(60000)) {
        ADD_FAILURE() << "tessaly-run did not end";
        return {{}, -1};
    }
    QByteArray ecra;
    char bloco[4096];
    // With a timeout of 0 poll returns at once, so the loop takes what is waiting and ends when
    // nothing is left. A plain read would block there, as the slave side is still open.
    for (pollfd pf{mestre, POLLIN, 0}; poll(&pf, 1, 0) > 0 && (pf.revents & POLLIN);) {
        const ssize_t n = read(mestre, bloco, sizeof bloco);
        if (n <= 0) break;
        ecra.append(bloco, n);
    }
    return {ecra, p.exitCode()};
}

// On a terminal the progress is one line redrawn, with the count, the
// percentage and the company, and ended before the program exits.
TEST_F(TessalyRun, OnATerminalTheProgressIsOneLineRedrawn)
{
    const auto [ecra, codigo] = CorreNumTerminal(
        Base() + QStringList{"--sql", Caminho("insere.sql"), "--company", "001", "--company", "002"}, 0,
        [this](QProcess& p, const QStringList& a) { Inicia(p, a); });
    EXPECT_EQ(codigo, 0);
    // The carriage return goes back to the first column and ESC [K erases to the end of the line,
    // so a shorter company name leaves no remains of a longer one.
    EXPECT_TRUE(ecra.contains("\r\033[K[1/2]")) << ecra.toStdString();
    EXPECT_TRUE(ecra.contains("\r\033[K[2/2] 100% 002 - Beta")) << ecra.toStdString();
    EXPECT_TRUE(ecra.endsWith('\n')) << ecra.toStdString();
    // The progress is one line, ended before the summary that follows it.
    const qsizetype resumo = ecra.indexOf("tessaly-run: The run has ended.");
    ASSERT_GT(resumo, 0) << ecra.toStdString();
    // The terminal turns each newline into CR LF, which still counts as one. A second would mean
    // the progress had moved to another line instead of being redrawn.
    EXPECT_EQ(ecra.left(resumo).count('\n'), 1) << ecra.toStdString();
    for (const char* conta : {"Companies that succeeded: 2", "Companies that failed: 0", "Companies not run: 0"})
        EXPECT_TRUE(ecra.mid(resumo).contains(conta)) << ecra.toStdString();
}

// A redrawn line never wraps: it is cut one column short of the terminal's
// width, by columns (a wide character takes two), never inside a character.
// Elsewhere a line per company, and the last reaches 100 %.
TEST_F(TessalyRun, TheRedrawnLineIsCutToTheTerminalsWidthAndTheLastReadsAHundred)
{
    // The two wide characters stand in the middle of the name, so a cut can fall before, between
    // or after them.
    mInstalacao.Empresa(mInstancia, "005", QString::fromUtf8("Companhia de nomes 製品 longos"),
                        "CREATE TABLE clientes(id INTEGER PRIMARY KEY, nome TEXT);");
    mInstalacao.Fecha();
    mAmbiente["LC_ALL"] = "C.UTF-8";
    const QStringList argumentos = Base() + QStringList{"--sql", Caminho("insere.sql"), "--company", "001", "--company", "005"};
    struct Caso {
        unsigned short colunas;
        const char* ultima;  // the last redraw, as the terminal shows it
    };
    // "[2/2] 100% 005 - Companhia de nomes " takes 36 columns, each of 製 and 品 two more.
    const Caso casos[] = {
        {38, "[2/2] 100% 005 - Companhia de nomes "},
        {39, "[2/2] 100% 005 - Companhia de nomes 製"},
        {40, "[2/2] 100% 005 - Companhia de nomes 製"},
        {41, "[2/2] 100% 005 - Companhia de nomes 製品"},
        {200, "[2/2] 100% 005 - Companhia de nomes 製品 longos"},
        {12, "[2/2] 100% "},
    };
    // The limit is the width less one. At 38 columns 37 may be used: the first 36 fit, but 製 would
    // end at 38. At 39 it fits; at 40 品 would need 40 of 39, so it is left out; at 41 both fit. At
    // 12, the 11 columns of "[2/2] 100% " remain.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.colunas);
        const auto [ecra, codigo] = CorreNumTerminal(argumentos, c.colunas,
                                                     [this](QProcess& p, const QStringList& a) { Inicia(p, a); });
        EXPECT_EQ(codigo, 0) << ecra.toStdString();
        // The summary follows the progress, on lines of its own.
        const qsizetype resumo = ecra.indexOf("tessaly-run: ");
        ASSERT_GT(resumo, 0) << ecra.toStdString();
        const QByteArray progresso = ecra.left(resumo);
        // Every redraw begins with a carriage return, so each piece is one state of the line. The
        // CR LF that ends the progress leaves a last piece holding only the newline, which is
        // removed below.
        const QList<QByteArray> redesenhos = progresso.split('\r');
        for (const QByteArray& r : redesenhos) {
            const QString linha = QString::fromUtf8(r.startsWith("\033[K") ? r.mid(3) : r).remove(u'\n');
            int largura = 0;
            // Counted by code points, not by bytes or UTF-16 units. Taking everything from U+2E80
            // up as two columns is a simplification that fits the characters used in this name.
            for (const char32_t ponto : linha.toUcs4()) largura += ponto >= 0x2E80 ? 2 : 1;
            // Strictly less, so the last column stays free: a character written there can make a
            // terminal wrap, and the next carriage return would then redraw only the second line.
            EXPECT_LT(largura, c.colunas) << linha.toStdString();
        }
        // The program's newline arrives as CR LF, added by the terminal. Matching from the last
        // erase to the end shows that nothing was drawn after the 100% line.
        EXPECT_TRUE(progresso.endsWith(QByteArray("\r\033[K") + c.ultima + "\r\n")) << ecra.toStdString();
    }
    // Not a terminal: a line per company as it starts, then the last as it ends.
    const Resultado r = Corre(argumentos);
    EXPECT_EQ(r.codigo, 0);
    // The percentage counts companies finished, not started: 0 of 2, then 1 of 2, then 2 of 2 once
    // the last has ended. With no terminal there is no width, so the long name comes whole.
    EXPECT_EQ(r.erros.left(r.erros.indexOf("tessaly-run: ")),
              QString::fromUtf8("[1/2]   0% 001 - Alfa\n[2/2]  50% 005 - Companhia de nomes 製品 longos\n"
                                "[2/2] 100% 005 - Companhia de nomes 製品 longos\n")
                  .toUtf8());
}

// The log is opened in the desktop's viewer only when --open-log asks.
TEST_F(TessalyRun, TheLogIsOpenedOnlyWhenAsked)
{
    VisorFalso();
    if (HasFatalFailure()) return;
    // Each run gets a marker file of its own, so an opening can be traced to the run that caused
    // it.
    mAmbiente["MARCA"] = Caminho("sem.txt");
    ASSERT_EQ(Corre(Base() + QStringList{"--sql", Caminho("insere.sql"), "--company", "001", "--log", Caminho("a.txt")}).codigo, 0);
    mAmbiente["MARCA"] = Caminho("com.txt");
    ASSERT_EQ(Corre(Base() + QStringList{"--sql", Caminho("insere.sql"), "--company", "001", "--log", Caminho("b.txt"), "--open-log"}).codigo, 0);
    // The viewer is waited for, then for nothing more.
    EXPECT_EQ(AbertoNoVisor(Caminho("com.txt")), QFile::encodeName(Caminho("b.txt")));
    // Checked last on purpose: waiting for the second run's viewer also gives one wrongly started
    // by the first run the time to leave its mark.
    EXPECT_FALSE(QFile::exists(Caminho("sem.txt")));
}

}  // namespace
