// How tessaly-run tells the end of a run and keeps its record: the summary on
// standard error, the pre-flight's unreachable companies and its log, the
// window's record beside the default log, and its own texts in the user's
// language. The real executable; databases, logs and reports read back.
#include "platform/components/Componentes.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"

#include "TessalyRunTeste.h"

#include <functional>
#include <sys/stat.h>

namespace {

QString Texto(int32_t numero, int32_t idioma = 1033)
{
    orv::RegistaComponentes();
    return StdGlobalizacao::DaTextoRecurso("ADM", numero, idioma);
}

// As the program writes a text on standard error: its lines apart by LF.
QByteArray NoTerminal(QString texto)
{
    return texto.replace("\r\n", "\n").toUtf8();
}

// Every way a run ends gives one summary: its counts, then each company that
// failed with its first error; quiet, only a run with failures. A run stopped
// on an error says how to run it again only where it has not completed.
TEST_F(TessalyRun, TheRunEndsWithOneSummaryOfWhatHappened)
{
    struct Caso {
        const char* nome;
        QStringList opcoes;
        bool semBase003 = false;
        int codigo;
        std::vector<const char*> contem;
        std::vector<const char*> semContem;
    };
    const std::vector<Caso> casos = {
        {"a failure in one of four", {}, false, 1,
         {"The run has ended with failures.", "Companies that succeeded: 3\nCompanies that failed: 1\nCompanies not run: 0\n",
          "\n  003 - Gama: 1 - "},
         {"001 - Alfa:", "002 - Beta:", "004 - Delta:"}},
        {"quiet, a failure still says its summary", {"--quiet"}, false, 1,
         {"Companies that failed: 1", "\n  003 - Gama: 1 - "}, {"[1/4]"}},
        {"every one succeeded", {"--company", "001", "--company", "002"}, false, 0,
         {"tessaly-run: The run has ended.\n\nCompanies that succeeded: 2\nCompanies that failed: 0\nCompanies not run: 0\n"},
         {"with failures"}},
        {"stopped on a database that cannot be opened", {}, true, 2,
         {"--only-failed", "Companies that succeeded: 2\nCompanies that failed: 0\nCompanies not run: 2\n"},
         {"Finish"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.semBase003) QFile::remove(mBd["003"]);
        const Resultado r = Corre(Base() + QStringList{"--sql", Caminho("insere.sql")} + c.opcoes);
        EXPECT_EQ(r.codigo, c.codigo) << r.erros.toStdString();
        for (const char* t : c.contem) EXPECT_TRUE(r.erros.contains(t)) << t << "\n" << r.erros.toStdString();
        for (const char* t : c.semContem) EXPECT_FALSE(r.erros.contains(t)) << t << "\n" << r.erros.toStdString();
        // One summary, at the very end.
        EXPECT_EQ(r.erros.count("Companies not run: "), 1) << r.erros.toStdString();
        EXPECT_TRUE(r.erros.endsWith("\n")) << r.erros.toStdString();
    }
    // What it says is what the databases hold.
    for (const char* codigo : {"001", "002"}) EXPECT_EQ(Clientes(codigo), "4") << codigo;
    EXPECT_EQ(Clientes("004"), "2");
}

// A pre-flight names every company that cannot be reached with its reason; its
// log, where one is named, says of each company whether it can be reached,
// and why not; without --log it writes none, so the last run's log and record
// stay as they were.
TEST_F(TessalyRun, APreFlightNamesTheUnreachableAndWritesItsLogWhereNamed)
{
    QFile::remove(mBd["002"]);
    QFile::remove(mBd["004"]);
    Escreve("Tessaly.txt", "the last run's log");
    Escreve("Tessaly.json", "the last run's record");
    const Resultado sem = Corre(Base() + QStringList{"--dry-run"});
    EXPECT_EQ(sem.codigo, 1) << sem.erros.toStdString();
    EXPECT_TRUE(sem.erros.contains(NoTerminal(Texto(8182).replace("@1@", "2").replace("@2@", "2")))) << sem.erros.toStdString();
    EXPECT_TRUE(sem.erros.contains("Companies not run: 0")) << sem.erros.toStdString();
    for (const char* linha : {"\n  002 - Beta: ", "\n  004 - Delta: "}) EXPECT_TRUE(sem.erros.contains(linha)) << linha;
    EXPECT_FALSE(sem.erros.contains("  001 - Alfa")) << sem.erros.toStdString();
    EXPECT_EQ(Le(Caminho("Tessaly.txt")), "the last run's log");
    EXPECT_EQ(Le(Caminho("Tessaly.json")), "the last run's record");

    // The reason the summary gives is the report's.
    const Resultado com = Corre(Base() + QStringList{"--dry-run", "--log", Caminho("ensaio.txt"), "--report", Caminho("r.json")});
    EXPECT_EQ(com.codigo, 1) << com.erros.toStdString();
    const QJsonObject erro = PrimeiroErro(Relatorio(), "004");
    ASSERT_FALSE(erro.isEmpty());
    EXPECT_TRUE(com.erros.contains(QStringLiteral("  004 - Delta: %1 - %2").arg(erro["native"].toInt()).arg(erro["description"].toString()).toUtf8()))
        << com.erros.toStdString();
    const QString log = QString::fromUtf8(Le(Caminho("ensaio.txt")));
    const QString separador = QString(60, '-');
    ASSERT_TRUE(log.startsWith(Texto(8127))) << log.toStdString();
    EXPECT_TRUE(log.contains("001 - Alfa\r\n" + Texto(8183) + "\r\n")) << log.toStdString();
    EXPECT_TRUE(log.contains("003 - Gama\r\n" + Texto(8183) + "\r\n")) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("004 - Delta\r\n%1\r\n\r\n%2: %3\r\n")
                                 .arg(Texto(8184))
                                 .arg(erro["native"].toInt())
                                 .arg(erro["description"].toString())))
        << log.toStdString();
    EXPECT_TRUE(log.contains("002 - Beta\r\n" + Texto(8184) + "\r\n")) << log.toStdString();
    EXPECT_EQ(Le(Caminho("Tessaly.txt")), "the last run's log");
    EXPECT_EQ(Le(Caminho("Tessaly.json")), "the last run's record");
    EXPECT_EQ(Clientes("001"), "0");
}

// --open-log opens a pre-flight's log as it does a run's.
TEST_F(TessalyRun, APreFlightsLogIsOpenedWhenAsked)
{
    VisorFalso();
    if (HasFatalFailure()) return;
    mAmbiente["MARCA"] = Caminho("aberto.txt");
    ASSERT_EQ(Corre(Base() + QStringList{"--dry-run", "--log", Caminho("ensaio.txt"), "--open-log"}).codigo, 0);
    EXPECT_EQ(AbertoNoVisor(Caminho("aberto.txt")), QFile::encodeName(Caminho("ensaio.txt")));
}

// A run whose log is the default one keeps the window's record of it beside
// the log, so "failed and not run of the last run" sees runs from a terminal:
// never for a named log or a pre-flight, and --report naming that very file
// is one write, not two outputs on one file.
TEST_F(TessalyRun, ARunWithTheDefaultLogKeepsTheWindowsRecordBesideIt)
{
    const QString registo = Caminho("Tessaly.json");
    ASSERT_EQ(Corre(Base() + QStringList{"--sql", Caminho("insere.sql")}).codigo, 1);
    const QJsonObject rel = Relatorio("Tessaly.json");
    EXPECT_EQ(Desfechos(rel), (std::map<QString, QString>{{"001", "succeeded"}, {"002", "succeeded"}, {"003", "failed"}, {"004", "succeeded"}}));
    EXPECT_FALSE(rel["dry_run"].toBool(true));

    // Read back as a run's report: only 003 runs again.
    ExecutaSqlite(mBd["003"], "CREATE TABLE clientes(id INTEGER PRIMARY KEY, nome TEXT);", false);
    QFile::copy(registo, Caminho("anterior.json"));
    ASSERT_EQ(Corre(Base() + QStringList{"--sql", Caminho("insere.sql"), "--only-failed", Caminho("anterior.json")}).codigo, 0);
    for (const char* c : {"001", "002", "003", "004"}) EXPECT_EQ(Clientes(c), "1") << c;
    EXPECT_EQ(Desfechos(Relatorio("Tessaly.json")), (std::map<QString, QString>{{"003", "succeeded"}}));

    // A named log, a pre-flight: the record stays as it was.
    const QByteArray antes = Le(registo);
    ASSERT_EQ(Corre(Base() + QStringList{"--sql", Caminho("insere.sql"), "--company", "001", "--log", Caminho("outro.txt")}).codigo, 0);
    ASSERT_EQ(Corre(Base() + QStringList{"--dry-run", "--company", "002"}).codigo, 0);
    EXPECT_EQ(Le(registo), antes);

    // --report naming the record: one write.
    const Resultado mesmo = Corre(Base() + QStringList{"--sql", Caminho("insere.sql"), "--company", "004", "--report", registo});
    EXPECT_EQ(mesmo.codigo, 0) << mesmo.erros.toStdString();
    EXPECT_EQ(Desfechos(Relatorio("Tessaly.json")), (std::map<QString, QString>{{"004", "succeeded"}}));
    EXPECT_EQ(Clientes("004"), "2");
}

// tessaly-run's own texts come in the user's language, as the window's do.
TEST_F(TessalyRun, TheProgramsOwnTextsComeInTheUsersLanguage)
{
    const std::vector<std::pair<const char*, int32_t>> idiomas = {{"en_US.UTF-8", 1033}, {"en_GB.UTF-8", 2057},
                                                                  {"fr_FR.UTF-8", 1036}, {"pt_BR.UTF-8", 1046},
                                                                  {"pt_PT.UTF-8", 2070}, {"es_ES.UTF-8", 3082}};
    for (const auto& [locale, idioma] : idiomas) {
        SCOPED_TRACE(locale);
        mAmbiente["LC_ALL"] = locale;
        const Resultado desconhecida = Corre(Base() + QStringList{"--sql", Caminho("insere.sql"), "--company", "99999"});
        EXPECT_EQ(desconhecida.codigo, 64);
        EXPECT_TRUE(desconhecida.erros.contains(NoTerminal(Texto(8195, idioma).replace("@1@", "99999")))) << desconhecida.erros.toStdString();
        const Resultado r = Corre(Base() + QStringList{"--sql", Caminho("insere.sql"), "--company", "001"});
        EXPECT_EQ(r.codigo, 0);
        EXPECT_TRUE(r.erros.contains(NoTerminal(Texto(8180, idioma).replace("@1@", "1").replace("@2@", "0")))) << r.erros.toStdString();
    }
}

// Its usage errors and the reasons it gives for a refused output or report,
// inside its own messages: in the run's language, nothing of them in English;
// its help in English alone.
TEST_F(TessalyRun, ItsUsageErrorsAndRefusalReasonsComeInTheRunsLanguage)
{
    ::mkfifo(QFile::encodeName(Caminho("fifo.json")).constData(), 0600);
    Escreve("errado.json", R"({"release": 6})");
    struct Caso {
        const char* nome;
        QStringList argumentos;
        int codigo;
        std::function<QString(int32_t idioma)> dito;  // what it says, in that language
    };
    const auto formata = [](int32_t numero, int32_t idioma, std::vector<orv::Variante> valores) {
        return StdGlobalizacao::FormataTexto(Texto(numero, idioma), valores);
    };
    const std::vector<Caso> casos = {
        {"an empty option value", Base() + QStringList{"--sql", Caminho("insere.sql"), "--report", ""}, 64,
         [&](int32_t i) { return formata(8250, i, {QStringLiteral("report")}) + "\n" + Texto(8259, i); }},
        {"a FIFO as --report", Base() + QStringList{"--sql", Caminho("insere.sql"), "--report", Caminho("fifo.json")}, 73,
         [&](int32_t i) { return "--report " + Caminho("fifo.json") + ": " + Texto(8272, i); }},
        {"a report whose field is not of its type to --only-failed",
         Base() + QStringList{"--sql", Caminho("insere.sql"), "--only-failed", Caminho("errado.json")}, 65,
         [&](int32_t i) {
             return "--only-failed: " + Caminho("errado.json") + ": " +
                    formata(8294, i, {formata(8297, i, {QStringLiteral("release"), Texto(8298, i)})});
         }},
        {"an option Qt does not know", Base() + QStringList{"--sql", Caminho("insere.sql"), "--nada"}, 64,
         [&](int32_t i) { return Texto(8259, i); }},
    };
    const std::vector<std::pair<const char*, int32_t>> idiomas = {
        {"fr_FR.UTF-8", 1036}, {"pt_BR.UTF-8", 1046}, {"pt_PT.UTF-8", 2070}, {"es_ES.UTF-8", 3082}};
    const char* ingles[] = {"needs a value", "Try 'tessaly-run --help'", "is a FIFO", "not a Tessaly report", "is not a string",
                            "Unknown option"};
    for (const auto& [locale, idioma] : idiomas) {
        mAmbiente["LC_ALL"] = locale;
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(locale) + ": " + c.nome);
            const Resultado r = Corre(c.argumentos, "");
            EXPECT_EQ(r.codigo, c.codigo);
            EXPECT_TRUE(r.erros.contains(NoTerminal(c.dito(idioma)))) << r.erros.toStdString();
            for (const char* frase : ingles) EXPECT_FALSE(r.erros.contains(frase)) << frase << " in " << r.erros.toStdString();
        }
        // --help stays English whole, Qt's headings too.
        const Resultado ajuda = Corre({"--help"}, "");
        EXPECT_TRUE(ajuda.saida.startsWith("Usage: ") && ajuda.saida.contains("\nOptions:\n")) << locale << "\n"
                                                                                          << ajuda.saida.toStdString();
    }
    struct stat s{};
    EXPECT_TRUE(::lstat(QFile::encodeName(Caminho("fifo.json")).constData(), &s) == 0 && S_ISFIFO(s.st_mode));
    for (const char* c : {"001", "002", "004"}) EXPECT_EQ(Clientes(c), "0") << c;
}

}  // namespace
