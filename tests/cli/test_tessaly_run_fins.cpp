// Every way a run of tessaly-run ends keeps its record: a closed standard
// error, a stop signal at any moment from the start to the exit, Ctrl-C at
// the password prompt, a login refused, nothing left to run. The exit code,
// the log, the report and every company database are read back.
#include "ProcessoDirecto.h"
#include "TessalyRunTeste.h"

#include <poll.h>
#include <pty.h>
#include <sqlite3.h>
#include <termios.h>
#include <utmp.h>

namespace {

// Reads `fd` until it holds `marca` or ends (bounded by `poll`).
bool LeAte(int fd, QByteArray& lido, const QByteArray& marca)
{
    char bloco[4096];
    for (int i = 0; i < 600 && !lido.contains(marca); ++i) {
        pollfd pf{fd, POLLIN, 0};
        if (poll(&pf, 1, 200) <= 0) continue;
        const ssize_t n = read(fd, bloco, sizeof bloco);
        if (n <= 0) return false;
        lido.append(bloco, n);
    }
    return lido.contains(marca);
}

class FinsRun : public TessalyRun {
protected:
    QProcessEnvironment Ambiente() const
    {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("TMPDIR", mTemporaria.path());
        ambiente.insert("LC_ALL", "en_US.UTF-8");  // as in every test of the program: English texts
        return ambiente;
    }
    // The password in a file of its own, for a standard input the program reads alone.
    int EntradaComPalavraChave() const
    {
        Escreve("palavra", kPalavraChave.toUtf8() + "\n");
        return open(QFile::encodeName(Caminho("palavra")).constData(), O_RDONLY | O_CLOEXEC);
    }
    // What the report says is what every database holds.
    void ConfereComBases(const QJsonObject& relatorio) const
    {
        for (const QJsonValue& v : relatorio["companies"].toArray()) {
            const QString codigo = v["code"].toString(), desfecho = v["outcome"].toString();
            if (codigo == "003") continue;  // it has no table clientes
            if (desfecho == "succeeded") {
                EXPECT_EQ(Clientes(codigo), "1") << codigo.toStdString();
            } else if (desfecho == "not_run" || desfecho == "failed") {
                EXPECT_EQ(Clientes(codigo), "0") << codigo.toStdString() << " " << desfecho.toStdString() << " "
                                                 << QJsonDocument(v.toObject()).toJson().toStdString();
            }
        }
    }
};

// Standard error read by `head -1`: once the reader is gone, writing there
// fails (SIGPIPE) and the run goes on; log and report are written.
TEST_F(FinsRun, AClosedStandardErrorNeitherStopsTheRunNorLosesItsRecord)
{
    // 002 is locked until the reader is gone, so 003 and 004 are shown after.
    sqlite3* bloqueio = nullptr;
    ASSERT_EQ(sqlite3_open(mBd["002"].toUtf8().constData(), &bloqueio), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(bloqueio, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    int tubo[2];
    ASSERT_EQ(pipe2(tubo, O_CLOEXEC), 0);
    const int entrada = EntradaComPalavraChave();
    const pid_t pid = LancaDirecto(TESSALY_RUN, Base() + QStringList{"--sql", Caminho("insere.sql"), "--report", Caminho("r.json"), "--log", Caminho("log.txt")},
                                   Ambiente(), [&] {
                                       dup2(entrada, STDIN_FILENO);
                                       dup2(tubo[1], STDERR_FILENO);
                                   });
    close(tubo[1]);
    close(entrada);
    QByteArray primeira;
    EXPECT_TRUE(LeAte(tubo[0], primeira, "\n")) << primeira.toStdString();
    close(tubo[0]);
    sqlite3_exec(bloqueio, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(bloqueio);
    EXPECT_EQ(EsperaDirecto(pid), 1);  // 003 fails, the others succeed
    const QJsonObject rel = Relatorio();
    EXPECT_EQ(Desfechos(rel), (std::map<QString, QString>{{"001", "succeeded"}, {"002", "succeeded"}, {"003", "failed"}, {"004", "succeeded"}}));
    ConfereComBases(rel);
    const QByteArray log = Le(Caminho("log.txt"));
    EXPECT_TRUE(log.contains("004 - Delta")) << log.toStdString();
}

// A stop signal while the program waits on standard input, before anything
// ran: the user's stop (3), never the signal's death; nothing changed.
TEST_F(FinsRun, AStopSignalBeforeTheRunIsTheUsersStop)
{
    std::map<QString, QByteArray> antes;
    for (const auto& [codigo, f] : mBd) antes[codigo] = Le(f);
    struct Caso {
        const char* nome;
        int sinal;
        QStringList argumentos;
        QByteArray entrada;  // written, the pipe then left open
    };
    const std::vector<Caso> casos = {
        {"SIGTERM waiting for the password", SIGTERM, Base() + QStringList{"--sql", Caminho("insere.sql")}, ""},
        {"SIGHUP waiting for the password", SIGHUP, Base() + QStringList{"--sql", Caminho("insere.sql")}, ""},
        {"SIGINT waiting for the text of --sql -", SIGINT, Base() + QStringList{"--sql", "-"}, kPalavraChave.toUtf8() + "\nINSERT"},
    };
    for (const Caso& c : casos) {
        int tubo[2];
        ASSERT_EQ(pipe2(tubo, O_CLOEXEC), 0);
        const pid_t pid = LancaDirecto(TESSALY_RUN, c.argumentos + QStringList{"--report", Caminho("r.json")}, Ambiente(),
                                       [&] { dup2(tubo[0], STDIN_FILENO); });
        close(tubo[0]);
        ASSERT_EQ(write(tubo[1], c.entrada.constData(), static_cast<size_t>(c.entrada.size())), c.entrada.size());
        ASSERT_TRUE(EsperaTratamento(pid, c.sinal)) << c.nome;
        kill(pid, c.sinal);
        EXPECT_EQ(EsperaDirecto(pid), 3) << c.nome;
        close(tubo[1]);
        for (const auto& [codigo, f] : mBd) EXPECT_EQ(Le(f), antes[codigo]) << c.nome << ": " << codigo.toStdString();
        EXPECT_FALSE(QFile::exists(Caminho("Tessaly.txt"))) << c.nome;
    }
}

// Ctrl-C or SIGTERM at the terminal's password prompt: the echo is back on,
// the code is 3 and the report says the user stopped before any company ran.
TEST_F(FinsRun, AStopAtThePasswordPromptPutsTheEchoBackAndWritesTheReport)
{
    for (const bool ctrlC : {true, false}) {
        SCOPED_TRACE(ctrlC ? "Ctrl-C" : "SIGTERM");
        QFile::remove(Caminho("r.json"));
        int mestre = -1, escravo = -1;
        ASSERT_EQ(openpty(&mestre, &escravo, nullptr, nullptr, nullptr), 0);
        fcntl(mestre, F_SETFD, FD_CLOEXEC);
        fcntl(escravo, F_SETFD, FD_CLOEXEC);
        const pid_t pid = LancaDirecto(TESSALY_RUN,
                                       {"--release", "A6", "--line", "0", "--instance", "CLI", "--user", "ana", "--sql",
                                        Caminho("insere.sql"), "--company", "002", "--report", Caminho("r.json")},
                                       Ambiente(), [&] { login_tty(escravo); });
        QByteArray ecra;
        EXPECT_TRUE(LeAte(mestre, ecra, "Password for ana: ")) << ecra.toStdString();
        // The prompt is shown once the echo is off.
        termios modo{};
        ASSERT_EQ(tcgetattr(escravo, &modo), 0);
        EXPECT_FALSE(modo.c_lflag & ECHO);
        if (ctrlC)
            ASSERT_EQ(write(mestre, "\x03", 1), 1);
        else
            kill(pid, SIGTERM);
        EXPECT_EQ(EsperaDirecto(pid), 3);
        ASSERT_EQ(tcgetattr(escravo, &modo), 0);
        EXPECT_TRUE(modo.c_lflag & ECHO);
        close(mestre);
        close(escravo);
        const QJsonObject rel = Relatorio();
        EXPECT_EQ(rel["stopped"].toObject()["by"].toString(), "user");
        EXPECT_EQ(Desfechos(rel), (std::map<QString, QString>{{"002", "not_run"}}));
        EXPECT_EQ(Clientes("002"), "0");
    }
}

// SIGTERM again and again until the process is gone, from the moment its
// handling is set up, from its first company, from its last: whatever part
// of the program each one meets (before the watcher, during the run, after
// it, at the exit), the program ends as the user's stop and its report
// agrees with every database.
TEST_F(FinsRun, StopSignalsFromTheStartToTheExitAreAlwaysTheUsersStop)
{
    for (const char* desde : {"", "[1/4]", "[4/4]"}) {
        SCOPED_TRACE(desde);
        for (const char* c : {"001", "002", "004"}) ExecutaSqlite(mBd[c], "DELETE FROM clientes;", false);
        QFile::remove(Caminho("r.json"));
        int tubo[2];
        ASSERT_EQ(pipe2(tubo, O_CLOEXEC), 0);
        const int entrada = EntradaComPalavraChave();
        const pid_t pid = LancaDirecto(TESSALY_RUN, Base() + QStringList{"--sql", Caminho("insere.sql"), "--report", Caminho("r.json")},
                                       Ambiente(), [&] {
                                           dup2(entrada, STDIN_FILENO);
                                           dup2(tubo[1], STDERR_FILENO);
                                       });
        close(entrada);
        close(tubo[1]);
        fcntl(tubo[0], F_SETFL, O_NONBLOCK);
        ASSERT_TRUE(EsperaTratamento(pid, SIGTERM));
        QByteArray erros;
        int estado = 0;
        pid_t fim = 0;
        for (int i = 0; i < 200000 && (fim = waitpid(pid, &estado, WNOHANG)) == 0; ++i) {
            char bloco[4096];
            for (ssize_t n; (n = read(tubo[0], bloco, sizeof bloco)) > 0;) erros.append(bloco, n);
            if (erros.contains(desde)) kill(pid, SIGTERM);
            usleep(300);
        }
        if (fim == 0) fim = waitpid(pid, &estado, 0);
        close(tubo[0]);
        ASSERT_EQ(fim, pid);
        ASSERT_TRUE(WIFEXITED(estado)) << "ended by signal " << WTERMSIG(estado);
        EXPECT_EQ(WEXITSTATUS(estado), 3);
        // Once the run has begun its report is there, whatever came after.
        if (*desde) {
            ASSERT_TRUE(QFile::exists(Caminho("r.json")));
        }
        if (!QFile::exists(Caminho("r.json"))) continue;
        const QJsonObject rel = Relatorio();
        if (!rel["stopped"].isNull()) {
            EXPECT_EQ(rel["stopped"].toObject()["by"].toString(), "user");
        }
        ConfereComBases(rel);
    }
}

// --report is written whenever the run gets past its options and inputs:
// a login refused (no company run), an unknown company, nothing left to run.
TEST_F(FinsRun, TheReportIsWrittenAtEveryEndingPastTheOptions)
{
    // A report in which every company succeeded, made by a run of a text
    // that changes nothing.
    Escreve("inocuo.sql", "SELECT 1;");
    const Resultado feito = Corre(Base() + QStringList{"--sql", Caminho("inocuo.sql"), "--report", Caminho("anterior.json")},
                                  kPalavraChave.toUtf8() + "\n");
    ASSERT_EQ(feito.codigo, 0) << feito.erros.toStdString();
    ASSERT_TRUE(QFile::remove(Caminho("Tessaly.txt")));
    struct Caso {
        const char* nome;
        QStringList argumentos;
        QByteArray entrada;
        int codigo;
        QString parada;  // "by" of stopped; empty: null
        std::map<QString, QString> desfechos;
        const char* descricao;  // in stopped's description; nullptr: the message shown on standard error
    };
    const QByteArray certa = kPalavraChave.toUtf8() + "\n";
    const std::vector<Caso> casos = {
        {"login refused, companies asked", {"--company", "002", "--company", "004"}, "errada\n", 2, "error", {{"002", "not_run"}, {"004", "not_run"}}, nullptr},
        {"login refused, all companies", {}, "errada\n", 2, "error", {}, nullptr},
        {"no password", {"--company", "001"}, "", 64, "error", {{"001", "not_run"}}, "--password-stdin"},
        {"an unknown company", {"--company", "001", "--company", "999"}, certa, 64, "error", {{"001", "not_run"}, {"999", "not_run"}}, "Unknown company: 999"},
        {"--only-failed leaves nothing to run", {"--only-failed", Caminho("anterior.json")}, certa, 0, "", {}, ""},
    };
    for (const Caso& c : casos) {
        QFile::remove(Caminho("r.json"));
        const Resultado r = Corre(Base() + QStringList{"--sql", Caminho("insere.sql"), "--report", Caminho("r.json")} + c.argumentos, c.entrada);
        EXPECT_EQ(r.codigo, c.codigo) << c.nome << "\n" << r.erros.toStdString();
        const QJsonObject rel = Relatorio();
        ASSERT_FALSE(rel.isEmpty()) << c.nome;
        EXPECT_EQ(rel["instance"].toString(), "CLI") << c.nome;
        EXPECT_EQ(Desfechos(rel), c.desfechos) << c.nome;
        if (c.parada.isEmpty()) {
            EXPECT_TRUE(rel["stopped"].isNull()) << c.nome;
        } else {
            EXPECT_EQ(rel["stopped"].toObject()["by"].toString(), c.parada) << c.nome;
            const QString descricao = rel["stopped"].toObject()["description"].toString();
            EXPECT_FALSE(descricao.isEmpty()) << c.nome;
            EXPECT_TRUE(c.descricao ? descricao.contains(c.descricao) : r.erros.contains(descricao.toUtf8()))
                << c.nome << ": " << descricao.toStdString() << "\n" << r.erros.toStdString();
        }
        for (const char* e : {"001", "002", "004"}) EXPECT_EQ(Clientes(e), "0") << c.nome << ": " << e;
        EXPECT_FALSE(QFile::exists(Caminho("Tessaly.txt"))) << c.nome;
    }
    // The report of a run stopped before it listed its companies names none:
    // --only-failed refuses it rather than run nothing as if none were left.
    ASSERT_EQ(Corre(Base() + QStringList{"--sql", Caminho("insere.sql"), "--report", Caminho("r.json")}, "errada\n").codigo, 2);
    const Resultado semLista = Corre(Base() + QStringList{"--sql", Caminho("insere.sql"), "--only-failed", Caminho("r.json")});
    EXPECT_EQ(semLista.codigo, 65) << semLista.erros.toStdString();
    EXPECT_TRUE(semLista.erros.contains("before it listed its companies")) << semLista.erros.toStdString();
    for (const char* e : {"001", "002", "004"}) EXPECT_EQ(Clientes(e), "0") << e;

    // A refused input file is no ending past the inputs: a report given to
    // --only-failed under the same name is left as it was.
    const QByteArray anterior = Le(Caminho("anterior.json"));
    const Resultado recusa = Corre(Base() + QStringList{"--sql", Caminho("nada.sql"), "--only-failed", Caminho("anterior.json"),
                                                        "--report", Caminho("anterior.json")});
    EXPECT_EQ(recusa.codigo, 65) << recusa.erros.toStdString();
    EXPECT_EQ(Le(Caminho("anterior.json")), anterior);
}

}  // namespace
