// tessaly-run's outputs as a user names them: what cannot be written is
// refused before any company runs and left as it stood, two outputs never
// share a file, "-" puts the data alone on standard output, a reader that
// goes away is the output's failure, and a report is read back only when it
// is one. Every database read back.
#include "ExecutavelTeste.h"
#include "InstalacaoTeste.h"

#include <QDir>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An instance SAI of A6 line 1, without users: three companies with a
// counter the text adds one to and returns; 003 lacks it (its text fails).
class SaidasRun : public ExecutavelTeste {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mTemporaria.isValid());
        const orv::Instancia instancia = mInstalacao.Instancia("A6", 1, "SAI");
        const char* esquema = "CREATE TABLE contador(n INTEGER); INSERT INTO contador VALUES (0);";
        mBd["001"] = mInstalacao.Empresa(instancia, "001", "Alfa", esquema);
        mBd["002"] = mInstalacao.Empresa(instancia, "002", "Beta", esquema);
        mBd["003"] = mInstalacao.Empresa(instancia, "003", "Gama", "CREATE TABLE outra(n);");
        mInstalacao.Fecha();
        Escreve("conta.sql", "UPDATE contador SET n = n + 1; SELECT n FROM contador;");
    }
    QStringList Base() const { return {"--release", "A6", "--line", "1", "--instance", "SAI", "--sql", Caminho("conta.sql")}; }
    QString Contador(const QString& codigo) const { return ConsultaSqlite(mBd.at(codigo), "SELECT n FROM contador"); }
    // The counters of 001 and 002.
    QStringList Contadores() const { return {Contador("001"), Contador("002")}; }
    static mode_t Modo(const QString& caminho)
    {
        struct stat s{};
        return ::lstat(QFile::encodeName(caminho).constData(), &s) == 0 ? s.st_mode : 0;
    }
    // Runs with standard output a pipe whose reader has gone.
    Resultado CorreSemLeitor(const QStringList& argumentos)
    {
        QProcess p;
        Prepara(p);
        p.setChildProcessModifier([] {
            int tubo[2];
            if (::pipe(tubo) != 0) std::_Exit(120);
            ::close(tubo[0]);
            ::dup2(tubo[1], STDOUT_FILENO);
            ::close(tubo[1]);
        });
        p.start(TESSALY_RUN, argumentos);
        EXPECT_TRUE(p.waitForStarted());
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QByteArray(), p.readAllStandardError()};
    }

    InstalacaoTeste mInstalacao;
    std::map<QString, QString> mBd;
};

}  // namespace

// Each output at each kind of name that cannot take a new file: 73 with the
// option and the reason, no company run, no log, and what stood there as it was.
TEST_F(SaidasRun, AnOutputThatCannotBeWrittenIsRefusedAndNothingRuns)
{
    QDir(mTemporaria.path()).mkdir("pasta");
    ::mkfifo(QFile::encodeName(Caminho("fifo")).constData(), 0600);
    QFile::link(Caminho("fifo"), Caminho("ligacao-fifo"));
    QFile::link("/dev/null", Caminho("ligacao-null"));
    QFile::link("/dev/stdout", Caminho("ligacao-stdout"));
    const struct Nome {
        QString caminho;
        const char* razao;
    } nomes[] = {
        {Caminho("pasta"), "is a folder"},
        {Caminho("nada/x"), "does not exist"},
        {Caminho("fifo"), "is a FIFO"},
        {Caminho("ligacao-fifo"), "is a link to a FIFO"},
        {Caminho("ligacao-null"), "is a link to a device"},
        {Caminho("ligacao-stdout"), "is a link to a process's open file"},
    };
    for (const char* opcao : {"--log", "--report", "--collect"}) {
        for (const Nome& n : nomes) {
            SCOPED_TRACE(std::string(opcao) + " " + n.caminho.toStdString());
            const mode_t antes = Modo(n.caminho);
            QStringList argumentos = Base() + QStringList{opcao, n.caminho};
            if (qstrcmp(opcao, "--log") != 0) argumentos += {"--log", Caminho("log.txt")};
            const Resultado r = Corre(argumentos, "");
            EXPECT_EQ(r.codigo, 73);
            EXPECT_TRUE(r.erros.contains(QByteArray(opcao) + ' ' + QFile::encodeName(n.caminho) + ": ") &&
                        r.erros.contains(n.razao))
                << r.erros.toStdString();
            EXPECT_EQ(Contadores(), (QStringList{"0", "0"}));
            EXPECT_EQ(Modo(n.caminho), antes);
            EXPECT_FALSE(QFile::exists(Caminho("log.txt")));
            EXPECT_TRUE(r.saida.isEmpty());
        }
    }
    // Standard output redirected to a regular file, as from cron: the link to
    // it is the system's name for it, never replaced.
    {
        QProcess p;
        Prepara(p);
        p.setStandardOutputFile(Caminho("saida.txt"));
        p.start(TESSALY_RUN, Base() + QStringList{"--collect", Caminho("ligacao-stdout")});
        ASSERT_TRUE(p.waitForStarted());
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 73) << p.readAllStandardError().toStdString();
        EXPECT_EQ(QFileInfo(Caminho("ligacao-stdout")).symLinkTarget(), "/dev/stdout");
        EXPECT_EQ(Contadores(), (QStringList{"0", "0"}));
    }
    // The log's own place in the temporary folder, a FIFO planted there.
    const Resultado r = Corre(Base(), "");
    ASSERT_EQ(r.codigo, 1) << r.erros.toStdString();  // 003 fails
    ASSERT_TRUE(QFile::remove(Caminho("Tessaly.txt")));
    ::mkfifo(QFile::encodeName(Caminho("Tessaly.txt")).constData(), 0600);
    const Resultado fifo = Corre(Base(), "");
    EXPECT_EQ(fifo.codigo, 73);
    EXPECT_TRUE(fifo.erros.contains("the log " + QFile::encodeName(Caminho("Tessaly.txt")) + ": is a FIFO")) << fifo.erros.toStdString();
    EXPECT_EQ(Contadores(), (QStringList{"1", "1"}));
    EXPECT_TRUE(S_ISFIFO(Modo(Caminho("Tessaly.txt"))));
}

TEST_F(SaidasRun, TwoOutputsOnOneFileAreAUsageError)
{
    QDir(mTemporaria.path()).mkdir("d");
    QFile::link(Caminho("d"), Caminho("ligada"));
    Escreve("log.txt", "anterior");
    QFile::link(Caminho("log.txt"), Caminho("ligacao.txt"));
    const struct Caso {
        QStringList argumentos;
        const char* mensagem;
    } casos[] = {
        {{"--log", Caminho("log.txt"), "--report", Caminho("log.txt")}, "--log and --report name one file"},
        {{"--report", "-", "--collect", "-"}, "--report and --collect name one file: standard output"},
        {{"--log", Caminho("log.txt"), "--collect", Caminho("ligacao.txt")}, "--log and --collect name one file"},
        {{"--report", Caminho("d/r.json"), "--collect", Caminho("ligada/r.json")}, "--report and --collect name one file"},
        {{"--report", Caminho("Tessaly.txt")}, "the log and --report name one file"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        const Resultado r = Corre(Base() + c.argumentos, "");
        EXPECT_EQ(r.codigo, 64);
        EXPECT_TRUE(r.erros.contains(c.mensagem)) << r.erros.toStdString();
        EXPECT_EQ(Contadores(), (QStringList{"0", "0"}));
        EXPECT_EQ(Le(Caminho("log.txt")), "anterior");
        EXPECT_FALSE(QFile::exists(Caminho("d/r.json")));
    }
    EXPECT_EQ(Corre(Base() + QStringList{"--log", "-"}, "").codigo, 64) << "the log goes to a file";
}

// "-": the report, or the rows, alone on standard output (every message on
// standard error); the rows of a company that fails never reach it.
TEST_F(SaidasRun, StandardOutputCarriesOnlyTheReportOrTheRows)
{
    const Resultado relatorio = Corre(Base() + QStringList{"--report", "-"}, "");
    EXPECT_EQ(relatorio.codigo, 1) << relatorio.erros.toStdString();
    QJsonParseError erro{};
    const QJsonObject lido = QJsonDocument::fromJson(relatorio.saida, &erro).object();
    EXPECT_EQ(erro.error, QJsonParseError::NoError) << relatorio.saida.toStdString();
    EXPECT_EQ(Desfechos(lido), (std::map<QString, QString>{{"001", "succeeded"}, {"002", "succeeded"}, {"003", "failed"}}));
    EXPECT_EQ(Contadores(), (QStringList{"1", "1"}));
    EXPECT_FALSE(relatorio.erros.contains("\"companies\""));

    const Resultado linhas = Corre(Base() + QStringList{"--collect", "-", "--report", Caminho("r.json")}, "");
    EXPECT_EQ(linhas.codigo, 1) << linhas.erros.toStdString();
    Escreve("saida.csv", linhas.saida);
    EXPECT_EQ(LeCsvPython(Caminho("saida.csv")), (std::vector<QStringList>{{"company_code", "company_year", "company_name", "n"},
                                                                          {"001", "", "Alfa", Contador("001")},
                                                                          {"002", "", "Beta", Contador("002")}}));
    EXPECT_EQ(Contadores(), (QStringList{"2", "2"}));
    EXPECT_EQ(Relatorio()["collect"].toObject()["file"].toString(), "-");
    EXPECT_FALSE(linhas.erros.contains("company_code"));
    EXPECT_EQ(QDir(mTemporaria.path()).entryList({"*collect*"}, QDir::Files | QDir::Hidden), QStringList());
}

// Standard output whose reader has gone (a pipeline's reader that ended):
// the program is not killed; the output's failure is said and recorded, and
// the log and the report agree with every database.
TEST_F(SaidasRun, AReaderThatHasGoneIsTheOutputsFailureNotTheEnd)
{
    const Resultado linhas = CorreSemLeitor(Base() + QStringList{"--collect", "-", "--report", Caminho("r.json"),
                                                                 "--log", Caminho("log.txt")});
    EXPECT_GT(linhas.codigo, 0) << "exited, not killed; and never as a success\n" << linhas.erros.toStdString();
    EXPECT_TRUE(linhas.erros.contains("standard output")) << linhas.erros.toStdString();
    const QJsonObject rel = Relatorio();
    for (const auto& [codigo, desfecho] : Desfechos(rel)) {
        if (codigo == "003") continue;
        SCOPED_TRACE(codigo.toStdString());
        if (desfecho == "succeeded") {
            EXPECT_EQ(Contador(codigo), "1");
        }
        if (desfecho == "not_run") {
            EXPECT_EQ(Contador(codigo), "0");
        }
    }
    EXPECT_TRUE(Le(Caminho("log.txt")).contains("Alfa"));

    const Resultado relatorio = CorreSemLeitor(Base() + QStringList{"--report", "-", "--log", Caminho("log.txt")});
    EXPECT_EQ(relatorio.codigo, 2) << relatorio.erros.toStdString();
    EXPECT_TRUE(relatorio.erros.contains("The report was not written")) << relatorio.erros.toStdString();
    EXPECT_TRUE(Le(Caminho("log.txt")).contains("Beta"));
}

// A log that cannot be written at the end (a full disk, as a size limit on
// the program makes it here) is never a success, though every company's text
// completed.
TEST_F(SaidasRun, ALogLostAtTheEndIsNeverASuccess)
{
    Escreve("le.sql", "SELECT n FROM contador;");
    QProcess p;
    Prepara(p);
    LimitaFicheiros(p, 64);
    p.start(TESSALY_RUN, {"--release", "A6", "--line", "1", "--instance", "SAI", "--sql", Caminho("le.sql"), "--company",
                          "001", "--company", "002", "--log", Caminho("log.txt")});
    ASSERT_TRUE(p.waitForStarted());
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(120000));
    const QByteArray erros = p.readAllStandardError();
    EXPECT_EQ(p.exitCode(), 2) << erros.toStdString();
    EXPECT_TRUE(erros.contains("61 - ")) << erros.toStdString();
    EXPECT_FALSE(QFile::exists(Caminho("log.txt")));
}

// --only-failed reads a regular file only (a FIFO is never waited on, a
// device never read), and only a report whose fields have their types.
TEST_F(SaidasRun, OnlyFailedReadsOnlyARegularFileThatIsAReport)
{
    ASSERT_EQ(Corre(Base() + QStringList{"--report", Caminho("r.json")}, "").codigo, 1);
    QJsonObject errado = Relatorio();
    errado["dry_run"] = "yes";
    Escreve("errado.json", QJsonDocument(errado).toJson());
    ::mkfifo(QFile::encodeName(Caminho("fifo.json")).constData(), 0600);
    const struct Caso {
        QString caminho;
        const char* razao;
    } casos[] = {
        {Caminho("fifo.json"), "a FIFO, not a report"},
        {"/dev/zero", "not a regular file"},
        {Caminho("errado.json"), "\"dry_run\" is not true or false"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.razao);
        const QStringList argumentos = {"--release", "A6", "--line", "1", "--instance", "SAI", "--sql", Caminho("conta.sql"),
                                        "--only-failed", c.caminho};
        const Resultado r = Corre(argumentos, "");
        EXPECT_EQ(r.codigo, 65);
        EXPECT_TRUE(r.erros.contains(c.razao)) << r.erros.toStdString();
        EXPECT_EQ(Contadores(), (QStringList{"1", "1"}));
    }
}
