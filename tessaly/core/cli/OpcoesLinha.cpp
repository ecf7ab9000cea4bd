#include "tessaly/core/cli/OpcoesLinha.h"

#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"
#include "tessaly/core/report/RelatorioDoRun.h"
#include "tessaly/core/run/TabelaVersoes.h"

#include <QCommandLineParser>

#include <algorithm>

namespace tessaly {

namespace {

// The parser, the help and the test for repeated options all read these rows. A new option needs a
// row here and its own assignment in LeOpcoes.
struct Opcao {
    const char* nome;
    const char* valor;  // nullptr: a flag
    const char* ajuda;
};

// clang-format off
constexpr Opcao kOpcoes[] = {
    {"release", "RELEASE", nullptr},  // its text names the releases: TextoVersao
    {"line", "N", "Product line of a main-line release (0 or 1; default 0)."},
    {"entry", "NAME", "The release entry by the name the wizard's release list shows (instead of --release)."},
    {"instance", "NAME", "Instance of the release (default DEFAULT)."},
    {"user", "NAME", "Platform user to log in as (default the system user)."},
    {"password-stdin", nullptr, "Read the password as the first line of standard input (at most 4096 bytes), before the text of --sql - (else it is asked at the terminal)."},
    {"source-password-file", "FILE", "When the instance's data source asks for a password: its first line (a regular file only its owner may read). Else it is asked at the terminal."},
    {"company", "CODE", "A company to run in (CODE, or CODE/YEAR in the third line); repeat for more. Default: all."},
    {"companies-file", "FILE", "Companies to run in, one a line."},
    {"sql", "FILE", "The SQL text (\"-\" for standard input)."},
    {"log", "FILE", "Write the log there (default Tessaly.txt in the temporary folder)."},
    {"open-log", nullptr, "Open the log in the desktop's viewer at the end."},
    {"report", "FILE", "Write the report for programs (JSON) there (\"-\" for standard output)."},
    {"only-failed", "REPORT", "Run only the companies that report lists as failed or not run (never one whose outcome is unknown)."},
    {"collect", "FILE", "Gather the rows of the text's last statement that returns rows, from every company, into FILE (CSV; JSON lines for a name ending in .jsonl; \"-\" for standard output, CSV)."},
    {"dry-run", nullptr, "Log in and open every company's database, run nothing."},
    {"quiet", nullptr, "No progress on standard error."},
};
// clang-format on

// The releases orvanta-admin names otherwise, by its name and Tessaly's.
struct NomeAdministracao {
    const char* administracao;
    const char* tessaly;
};
constexpr NomeAdministracao kNomesAdministracao[] = {{"A0", "B2"}, {"C", "C1"}};

// Tessaly's name of a release named either way.
QString NomeVersao(const QString& nome)
{
    for (const NomeAdministracao& n : kNomesAdministracao)
        if (nome.compare(QLatin1String(n.administracao), Qt::CaseInsensitive) == 0) return QString::fromLatin1(n.tessaly);
    return nome;
}

// --release's help: every release once, in list order, with orvanta-admin's
// name beside Tessaly's where the two differ.
QString TextoVersao()
{
    QStringList nomes;
    for (const EntradaVersao& e : kEntradasVersao) {
        const QString codigo = CodigoVersao(e);
        if (nomes.contains(codigo)) continue;
        nomes << codigo;
    }
    std::sort(nomes.begin(), nomes.end());
    for (QString& nome : nomes)
        for (const NomeAdministracao& n : kNomesAdministracao)
            if (nome == QLatin1String(n.tessaly)) nome += QStringLiteral(" (orvanta-admin: %1)").arg(QLatin1String(n.administracao));
    return QStringLiteral("Release of the platform: %1.").arg(nomes.join(QStringLiteral(", ")));
}

constexpr const char* kCodigos =
    "Exit codes:\n"
    "  0   every company succeeded (--dry-run: every company can be reached)\n"
    "  1   at least one company failed (or cannot be reached, or with --collect\n"
    "      returned other columns than the first company) and the run went on\n"
    "  2   the run stopped, or could not start (login refused, release or instance\n"
    "      not available, companies cannot be listed), with its message; also\n"
    "      whenever the log or the report could not be written at the end\n"
    "  3   stopped by the user (Ctrl-C, SIGTERM or SIGHUP), whenever it came\n"
    "      (the first stops after the current company, the second interrupts its\n"
    "      text, and when its engine has not answered within 5 seconds the next\n"
    "      leaves the run: that company's outcome is unknown, check its database)\n"
    "  64  usage: a wrong option, release entry or company; two outputs (--log,\n"
    "      --report, --collect, the default log) naming one file\n"
    "  65  an input (SQL text, companies or report file, password line) is refused\n"
    "  73  an output cannot be written where it is named (a folder, a missing\n"
    "      folder, a FIFO, a device, a link to one, a file that cannot be\n"
    "      replaced); nothing runs\n";

// A usage error in the run's language (the help stays English).
QString Formata(int32_t numero, std::initializer_list<orv::Variante> valores = {})
{
    const std::vector<orv::Variante> lista(valores);
    return StdGlobalizacao::FormataTexto(StdGlobalizacao::DaTextoRecurso(QStringLiteral("ADM"), numero, basSubs::lngIdioma),
                                         lista);
}

void Prepara(QCommandLineParser& leitor)
{
    leitor.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    leitor.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    leitor.setApplicationDescription(QStringLiteral(
        "Runs one SQL text, unchanged, in the database of every chosen company of one instance of the ORVANTA "
        "platform, and writes the log of the run."));
    for (const Opcao& o : kOpcoes) {
        QCommandLineOption opcao(QString::fromLatin1(o.nome), o.ajuda ? QString::fromLatin1(o.ajuda) : TextoVersao());
        if (o.valor) opcao.setValueName(QString::fromLatin1(o.valor));
        leitor.addOption(opcao);
    }
    leitor.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")));
    leitor.addOption(QCommandLineOption(QStringLiteral("version"), QStringLiteral("Show the version.")));
}

}  // namespace

LeituraOpcoes LeOpcoes(const QStringList& argumentos)
{
    QCommandLineParser leitor;
    Prepara(leitor);
    LeituraOpcoes r;
    if (!leitor.parse(argumentos)) {
        r.erro = leitor.errorText();
        return r;
    }
    OpcoesLinha& o = r.opcoes;
    o.ajuda = leitor.isSet("help");
    o.versaoPrograma = leitor.isSet("version");
    if (o.ajuda || o.versaoPrograma) return r;
    if (!leitor.positionalArguments().isEmpty()) {
        r.erro = Formata(8258, {leitor.positionalArguments().first()});
        return r;
    }
    for (const Opcao& op : kOpcoes) {
        if (!op.valor) continue;
        const QStringList valores = leitor.values(op.nome);
        // An empty value is never "not given": `--only-failed "$UNSET"` must
        // not widen the run to every company.
        if (valores.contains(QString())) {
            r.erro = Formata(8250, {QString::fromLatin1(op.nome)});
            return r;
        }
        // An option given twice would leave one of its values unused.
        if (qstrcmp(op.nome, "company") != 0 && valores.size() > 1) {
            r.erro = Formata(8251, {QString::fromLatin1(op.nome)});
            return r;
        }
    }
    o.versao = NomeVersao(leitor.value("release"));
    o.entrada = leitor.value("entry");
    if (leitor.isSet("line")) {
        bool ok = false;
        const int linha = leitor.value("line").toInt(&ok);
        if (!ok || (linha != 0 && linha != 1)) {
            r.erro = Formata(8252, {leitor.value("line")});
            return r;
        }
        o.linha = linha;
    }
    if (leitor.isSet("instance")) o.instancia = leitor.value("instance");
    o.utilizador = leitor.value("user");
    o.palavraChaveEntrada = leitor.isSet("password-stdin");
    o.ficheiroPasswordFonte = leitor.value("source-password-file");
    o.empresas = leitor.values("company");
    o.ficheiroEmpresas = leitor.value("companies-file");
    o.sql = leitor.value("sql");
    o.log = leitor.value("log");
    o.abreLog = leitor.isSet("open-log");
    o.relatorio = leitor.value("report");
    o.soFalhadas = leitor.value("only-failed");
    o.recolha = leitor.value("collect");
    o.ensaio = leitor.isSet("dry-run");
    o.silencioso = leitor.isSet("quiet");

    if (o.versao.isEmpty() == o.entrada.isEmpty())
        r.erro = Formata(8253);
    else if (!o.entrada.isEmpty() && o.linha)
        r.erro = Formata(8254);
    else if (o.sql.isEmpty() && !o.ensaio)
        r.erro = Formata(8255);
    else if (!o.recolha.isEmpty() && o.ensaio)
        r.erro = Formata(8256);
    else if (!o.soFalhadas.isEmpty() && (!o.empresas.isEmpty() || !o.ficheiroEmpresas.isEmpty()))
        r.erro = Formata(8257);
    return r;
}

QString TextoAjuda()
{
    QCommandLineParser leitor;
    Prepara(leitor);
    QString texto = leitor.helpText();
    // The usage line keeps its "[options]" and gains the options of a normal run. Should the
    // parser's text lack that word, replace changes nothing and the help is still complete.
    texto.replace(QStringLiteral("[options]"), QStringLiteral("[options] --release RELEASE [--line N] --sql FILE"));
    return texto + QStringLiteral("\nExamples:\n"
                                  "  tessaly-run --release A6 --line 0 --sql change.sql --report run.json\n"
                                  "  tessaly-run --release A6 --only-failed run.json --sql change.sql\n"
                                  "  tessaly-run --release A6 --sql question.sql --collect answers.csv\n"
                                  "  tessaly-run --release A6 --dry-run\n\n") +
           QString::fromLatin1(kCodigos);
}

}  // namespace tessaly
