/*
 * Turns a command line into one call of a command's function and its outcome into an exit code.
 * CorreArgumentos decodes argv and hands it to CorreLinha, which finds the command by its words in
 * the table from Comandos() and passes the rest to Corre. Corre builds a parser from the command's
 * own options, answers --help and otherwise runs the work. Commands report trouble by throwing:
 * CorreLinha turns ErroUso into exit 2 and Erro into exit 1. The remaining functions are helpers
 * that the commands share for options, output, and finding the catalog, release and instance.
 */
#include "platform/admin/Comandos.h"

#include "contract/Erro.h"
#include "platform/base/ErrosPlataforma.h"
#include "platform/catalog/ChavesAcesso.h"
#include "platform/catalog/Nomes.h"

#include <QFileInfo>

#include <cstdio>

namespace orv::admin {

namespace {

void Escreve(FILE* f, const QString& texto)
{
    // Text goes out in the locale's encoding, and by length rather than up to a terminating zero.
    const QByteArray bytes = texto.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), f);
}

QString Uso(const Comando& c)
{
    QString uso = QStringLiteral("Usage: orvanta-admin %1").arg(c.nome);
    if (!c.argumentos.isEmpty()) uso += u' ' + c.argumentos;
    if (!c.opcoes.empty()) uso += QStringLiteral(" [options]");
    return uso;
}

// A paragraph broken into lines of at most 78 characters.
QString Quebra(const QString& paragrafo)
{
    QString texto, linha;
    for (const QString& palavra : paragrafo.split(u' ', Qt::SkipEmptyParts)) {
        // The 1 counts the joining space: after 70 characters a word of 7 still fits, as 70 + 1 +
        // 7 = 78, while one of 8 starts a new line. A single word longer than 78 is not split.
        if (!linha.isEmpty() && linha.size() + 1 + palavra.size() > 78) {
            texto += linha + u'\n';
            linha.clear();
        }
        linha += (linha.isEmpty() ? QString() : QStringLiteral(" ")) + palavra;
    }
    return texto + linha + u'\n';
}

QString Ajuda(const Comando& c)
{
    QString texto = Uso(c) + QStringLiteral("\n\n") + Quebra(c.resumo);
    if (!c.pormenor.isEmpty()) texto += u'\n' + Quebra(c.pormenor);
    texto += QStringLiteral("\nOptions:\n");
    // The option lines are gathered before any is written, since the column width depends on the
    // longest of them. "-h, --help" is 10 characters, so descriptions start at least 12 past the
    // indent.
    std::vector<std::pair<QString, QString>> linhas;
    for (const Opcao& o : c.opcoes)
        linhas.emplace_back(QStringLiteral("--") + o.nome + (o.valor.isEmpty() ? QString() : u' ' + o.valor), o.descricao);
    linhas.emplace_back(QStringLiteral("-h, --help"), QStringLiteral("Show this help and exit."));
    qsizetype largura = 0;
    for (const auto& [esquerda, direita] : linhas) largura = std::max(largura, esquerda.size());
    for (const auto& [esquerda, direita] : linhas)
        texto += QStringLiteral("  ") + esquerda.leftJustified(largura + 2) + direita + u'\n';
    return texto;
}

QString AjudaGeral()
{
    QString texto = QStringLiteral(
        "Usage: orvanta-admin COMMAND [options]\n\n"
        "Creates and edits an ORVANTA platform installation: its catalog in $ORVANTA_HOME\n"
        "(now %1), the releases installed, their instances, users, companies and fiscal years.\n\n"
        "Commands:\n")
                        .arg(Catalogo::PastaInstalacao());
    qsizetype largura = 0;
    for (const Comando& c : Comandos()) largura = std::max(largura, c.nome.size());
    for (const Comando& c : Comandos()) texto += QStringLiteral("  ") + c.nome.leftJustified(largura + 2) + c.resumo + u'\n';
    texto += QStringLiteral("\n'orvanta-admin COMMAND --help' tells more of each command.\n");
    return texto;
}

// The command the arguments name (one word or two), and how many words it took.
const Comando* Procura(const QStringList& argumentos, int& palavras)
{
    // Whole words are compared, so "instance add" needs both of its words and takes 2, while
    // "create" takes 1. When nothing matches, `palavras` is left as the caller set it.
    for (const Comando& c : Comandos()) {
        const QStringList nome = c.nome.split(u' ');
        if (argumentos.size() >= nome.size() && argumentos.mid(0, nome.size()) == nome) {
            palavras = static_cast<int>(nome.size());
            return &c;
        }
    }
    return nullptr;
}

int Corre(const Comando& c, const QStringList& resto)
{
    QCommandLineParser p;
    // With a single dash, "-name" is read as the long option "name", not as a run of one-letter
    // options.
    p.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Options may follow the positional arguments, as in "install C --keys FILE".
    p.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    p.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
    // An option with a value name takes an argument; one without is a flag, to be asked for with
    // isSet only.
    for (const Opcao& o : c.opcoes)
        p.addOption(o.valor.isEmpty() ? QCommandLineOption(o.nome) : QCommandLineOption(o.nome, o.descricao, o.valor));
    // QCommandLineParser skips the first word, as a program name.
    if (!p.parse(QStringList{QStringLiteral("orvanta-admin")} + resto)) throw ErroUso{p.errorText()};
    // Help comes before the checks on arguments and required options, so "user add --help" works
    // with nothing else given.
    if (p.isSet(QStringLiteral("help"))) {
        Escreve(stdout, Ajuda(c));
        return 0;
    }
    // A command that shows no positional arguments in its usage line refuses them here, so its
    // function need not look.
    if (c.argumentos.isEmpty() && !p.positionalArguments().isEmpty())
        throw ErroUso{QStringLiteral("Unexpected argument: %1").arg(p.positionalArguments().first())};
    return c.corre(p);
}

}  // namespace

const std::vector<Comando>& Comandos()
{
    // Built once, on the first call, and never changed afterwards: Procura returns pointers into
    // this vector, and they stay valid while the program runs. The order of the pushes is the
    // order of the general help.
    static const std::vector<Comando> comandos = [] {
        std::vector<Comando> todos = ComandosInstalacao();
        for (Comando& c : ComandosInstancias()) todos.push_back(std::move(c));
        todos.push_back(ComandoDemo());
        return todos;
    }();
    return comandos;
}

QString Exige(const QCommandLineParser& p, const QString& opcao)
{
    if (!p.isSet(opcao)) throw ErroUso{QStringLiteral("Missing --%1").arg(opcao)};
    return p.value(opcao);
}

int Inteiro(const QCommandLineParser& p, const QString& opcao, int defeito)
{
    // An absent option gives the default, but one that is present and malformed is an error, so a
    // typing mistake never turns silently into the default.
    if (!p.isSet(opcao)) return defeito;
    bool ok = false;
    const int valor = p.value(opcao).toInt(&ok);
    if (!ok) throw ErroUso{QStringLiteral("--%1 wants a whole number, not %2").arg(opcao, p.value(opcao))};
    return valor;
}

void Diz(const QString& texto)
{
    Escreve(stdout, texto + u'\n');
}

std::shared_ptr<Catalogo> AbreInstalacao(Catalogo::Modo modo)
{
    const QString pasta = Catalogo::PastaInstalacao();
    // Tested before opening, so that a missing installation gets an answer that says how to make
    // one instead of a general failure to open.
    if (!QFileInfo::exists(Catalogo::FicheiroCatalogo(pasta)))
        Levanta(ErroPlataforma::CatalogoInacessivel, QStringLiteral("orvanta-admin"),
                QStringLiteral("There is no ORVANTA installation at %1; make one with 'orvanta-admin create' "
                               "(or 'orvanta-admin demo'), or point ORVANTA_HOME at one")
                    .arg(pasta));
    auto catalogo = Catalogo::Abre(pasta, modo);
    // Told on standard error, which keeps it out of the lists that commands print on standard
    // output.
    for (const QString& ficheiro : catalogo->Apertados())
        Escreve(stderr, QStringLiteral("orvanta-admin: made %1 readable by its owner only: it holds the users' "
                                       "password hashes\n")
                            .arg(ficheiro));
    return catalogo;
}

const Versao& VersaoDe(const QString& codigo)
{
    const Versao* versao = VersaoPorCodigo(codigo);
    if (!versao) throw ErroUso{QStringLiteral("There is no release %1 (releases: %2)").arg(codigo, CodigosVersoes())};
    return *versao;
}

Opcao OpcaoChaves()
{
    return {QStringLiteral("keys"), QStringLiteral("FILE"),
            QStringLiteral("The access-key file (default: the one shipped with the program, %1).").arg(FicheiroChavesAcesso())};
}

QString FicheiroChaves(const QCommandLineParser& p)
{
    return p.isSet(QStringLiteral("keys")) ? p.value(QStringLiteral("keys")) : FicheiroChavesAcesso();
}

std::vector<Opcao> OpcoesInstancia()
{
    return {
        {QStringLiteral("release"), QStringLiteral("RELEASE"), QStringLiteral("The instance's release: %1.").arg(CodigosVersoes())},
        {QStringLiteral("line"), QStringLiteral("N"),
         QStringLiteral("Its product line: 0 or 1 in the main line (default 0); B1 and A0 have 0 only, C has 1 only.")},
        {QStringLiteral("instance"), QStringLiteral("NAME"), QStringLiteral("The instance's name (any case).")},
    };
}

Instancia InstanciaDe(Catalogo& catalogo, const QCommandLineParser& p)
{
    const Versao& versao = VersaoDe(Exige(p, QStringLiteral("release")));
    // The default depends on the release, so the release has to be resolved before the line is
    // read.
    const int linha = Inteiro(p, QStringLiteral("line"), versao.LinhaFixa());
    return catalogo.ExigeInstancia(versao.codigo, linha, Exige(p, QStringLiteral("instance")), QStringLiteral("orvanta-admin"));
}

int CorreLinha(const QStringList& argumentos)
{
    // "help COMMAND" is "COMMAND --help".
    if (argumentos.size() > 1 && argumentos.first() == QLatin1String("help"))
        return CorreLinha(argumentos.mid(1) + QStringList{QStringLiteral("--help")});
    // Looked up outside the try, so that the handler can name the command in its hint. No
    // arguments at all match no command and leave it null.
    int palavras = 0;
    const Comando* comando = Procura(argumentos, palavras);
    try {
        if (argumentos.isEmpty() || argumentos.first() == QLatin1String("--help") ||
            argumentos.first() == QLatin1String("-h") || argumentos.first() == QLatin1String("help")) {
            // Help that was asked for is a success on standard output; a bare "orvanta-admin" is a
            // usage mistake, so the same text goes to standard error with exit 2.
            Escreve(argumentos.isEmpty() ? stderr : stdout, AjudaGeral());
            return argumentos.isEmpty() ? 2 : 0;
        }
        if (!comando) {
            // A group's first word alone ("instance"): name its commands.
            QStringList grupo;
            // The added space makes the match a whole word: "instance" finds "instance add" and
            // "instance list", but "inst" finds nothing and is reported as unknown.
            for (const Comando& c : Comandos())
                if (c.nome.startsWith(argumentos.first() + u' ')) grupo << c.nome;
            throw ErroUso{grupo.isEmpty() ? QStringLiteral("Unknown command: %1").arg(argumentos.first())
                                          : QStringLiteral("Which one: %1?").arg(grupo.join(QStringLiteral(", ")))};
        }
        return Corre(*comando, argumentos.mid(palavras));
    } catch (const ErroUso& e) {
        // The command's name is followed by a space only when there is one, giving "orvanta-admin
        // user add --help" or plain "orvanta-admin --help".
        Escreve(stderr, QStringLiteral("orvanta-admin: %1\nTry 'orvanta-admin %2--help'.\n")
                            .arg(e.mensagem, comando ? comando->nome + u' ' : QString()));
        return 2;
    } catch (const Erro& e) {
        Escreve(stderr, QStringLiteral("orvanta-admin: %1\n").arg(e.Descricao()));
        return 1;
    }
}

int CorreArgumentos(int argc, const char* const* argv)
{
    QStringList argumentos;
    // Starts at 1 to leave out the program's name. Every argument is checked before any command
    // runs, so a bad one at the end still stops the whole line.
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        // Decoded, such a name would become another one (each bad byte a
        // U+FFFD): a folder made under a name nobody gave.
        if (!bytes.isValidUtf8()) {
            Escreve(stderr, QStringLiteral("orvanta-admin: argument %1 is not UTF-8 text: %2; give names, codes and "
                                           "folders in UTF-8. Nothing was done.\n")
                                .arg(i)
                                .arg(CitaBytes(bytes)));
            return 2;
        }
        argumentos << QString::fromUtf8(bytes);
    }
    return CorreLinha(argumentos);
}

}  // namespace orv::admin
