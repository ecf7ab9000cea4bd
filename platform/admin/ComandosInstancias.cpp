// Instances and what they hold: users, companies, fiscal years.
#include "platform/admin/BaseDadosNova.h"
#include "platform/admin/Comandos.h"
#include "platform/admin/Password.h"
#include "platform/base/ErrosPlataforma.h"
#include "platform/catalog/Nomes.h"

#include <QDir>
#include <QFileInfo>

namespace orv::admin {

namespace {

const QString kOrigem = QStringLiteral("orvanta-admin");

QString Onde(const Instancia& i)
{
    if (i.tipo == Instancia::Tipo::Sqlite) return QStringLiteral("sqlite %1").arg(i.pasta);
    const QString pede = i.pedePassword ? QStringLiteral(", password asked at run time") : QString();
    if (i.tipo == Instancia::Tipo::Odbc) return QStringLiteral("odbc %1%2").arg(i.ligacaoOdbc, pede);
    return QStringLiteral("postgresql %1:%2 as %3%4").arg(i.servidor).arg(i.porta).arg(i.utilizadorBd, pede);
}

// Prints rows as columns, each as wide as its widest cell.
void Tabela(const QStringList& cabecalho, const std::vector<QStringList>& linhas)
{
    // Starts from the headings, so a table without rows still prints them properly. A row must not
    // have more cells than the heading, because its cell numbers index this vector.
    std::vector<qsizetype> largura;
    for (const QString& c : cabecalho) largura.push_back(c.size());
    for (const QStringList& l : linhas)
        for (qsizetype i = 0; i < l.size(); ++i) largura[static_cast<size_t>(i)] = std::max(largura[static_cast<size_t>(i)], l[i].size());
    auto imprime = [&](const QStringList& l) {
        QString texto;
        // All but the last cell are padded to the column's width plus 2: in a column whose widest
        // cell has 8 characters, the next one starts 10 further on. The last is left bare, so
        // lines have no trailing spaces.
        for (qsizetype i = 0; i < l.size(); ++i)
            texto += i + 1 < l.size() ? l[i].leftJustified(largura[static_cast<size_t>(i)] + 2) : l[i];
        Diz(texto);
    };
    imprime(cabecalho);
    for (const QStringList& l : linhas) imprime(l);
}

// --- instances

int AdicionaInstancia(const QCommandLineParser& p)
{
    const Versao& versao = VersaoDe(Exige(p, QStringLiteral("release")));
    Instancia i;
    i.versao = versao.codigo;
    i.linha = Inteiro(p, QStringLiteral("line"), versao.LinhaFixa());
    i.nome = Exige(p, QStringLiteral("name"));
    const bool sqlite = p.isSet(QStringLiteral("sqlite"));
    const bool servidor = p.isSet(QStringLiteral("pg-host")) || p.isSet(QStringLiteral("pg-user")) || p.isSet(QStringLiteral("pg-port"));
    const bool odbc = p.isSet(QStringLiteral("odbc"));
    if (int{sqlite} + int{servidor} + int{odbc} != 1)
        throw ErroUso{QStringLiteral("Give either --sqlite FOLDER, --pg-host and --pg-user, or --odbc 'CONNECTION STRING'")};
    if (odbc) {
        i.tipo = Instancia::Tipo::Odbc;
        i.ligacaoOdbc = p.value(QStringLiteral("odbc"));
    } else if (sqlite) {
        i.pasta = QFileInfo(p.value(QStringLiteral("sqlite"))).absoluteFilePath();
        if (QFileInfo(i.pasta).exists() && !QFileInfo(i.pasta).isDir())
            LevantaValorInvalido(QStringLiteral("%1 is not a folder").arg(i.pasta));
    } else {
        i.tipo = Instancia::Tipo::Postgres;
        i.servidor = Exige(p, QStringLiteral("pg-host"));
        i.porta = Inteiro(p, QStringLiteral("pg-port"), 5432);
        i.utilizadorBd = Exige(p, QStringLiteral("pg-user"));
    }
    i.pedePassword = p.isSet(QStringLiteral("ask-password"));
    auto catalogo = AbreInstalacao();
    Transaccao t(catalogo->Bd());
    i = catalogo->AdicionaInstancia(i);
    const bool novaPasta = sqlite && !QFileInfo::exists(i.pasta);
    if (novaPasta && !QDir().mkpath(i.pasta))
        Levanta(ErroPlataforma::CatalogoInacessivel, kOrigem, QStringLiteral("Cannot create the folder %1").arg(i.pasta));
    try {
        t.Confirma();
    } catch (...) {
        if (novaPasta) QDir().rmdir(i.pasta);
        throw;
    }
    Diz(QStringLiteral("Added instance %1 of release %2, product line %3 (%4)").arg(i.nome, i.versao).arg(i.linha).arg(Onde(i)));
    return 0;
}

int MudaInstancia(const QCommandLineParser& p)
{
    const QString pede = Exige(p, QStringLiteral("ask-password"));
    if (pede != QLatin1String("yes") && pede != QLatin1String("no"))
        throw ErroUso{QStringLiteral("--ask-password takes yes or no, not %1").arg(CitaValor(pede))};
    auto catalogo = AbreInstalacao();
    Transaccao t(catalogo->Bd());
    const Instancia i = catalogo->MudaPedePassword(InstanciaDe(*catalogo, p), pede == QLatin1String("yes"));
    t.Confirma();
    Diz(QStringLiteral("Instance %1 of release %2, product line %3: %4 (%5)")
            .arg(i.nome, i.versao)
            .arg(i.linha)
            .arg(i.pedePassword ? QStringLiteral("its password is asked for at run time")
                                : QStringLiteral("its password is not asked for"),
                 Onde(i)));
    return 0;
}

// Counts as a sentence's part: "2 users, 12 companies and 3 fiscal years".
QString Conteudo(const Catalogo::Contagens& c)
{
    QStringList partes;
    const auto parte = [&](int64_t n, const char* um, const char* varios) {
        if (n > 0) partes << QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? um : varios));
    };
    parte(c.utilizadores, "user", "users");
    parte(c.empresas, "company", "companies");
    parte(c.exercicios, "fiscal year", "fiscal years");
    if (partes.size() < 2) return partes.join(QString());
    const QString ultima = partes.takeLast();
    return partes.join(QStringLiteral(", ")) + QStringLiteral(" and ") + ultima;
}

int RemoveInstancia(const QCommandLineParser& p)
{
    auto catalogo = AbreInstalacao();
    Transaccao t(catalogo->Bd());
    const Instancia instancia = InstanciaDe(*catalogo, p);
    const Catalogo::Contagens removidas = catalogo->RemoveInstancia(instancia);
    const QString conteudo = Conteudo(removidas);
    // Nothing of it is lost by mistake: what it holds goes only when asked.
    if (!conteudo.isEmpty() && !p.isSet(QStringLiteral("with-contents")))
        Levanta(ErroPlataforma::ValorInvalido, kOrigem,
                QStringLiteral("Instance %1 holds %2; give --with-contents to remove the instance with all it holds "
                               "(no database is ever deleted); nothing was removed")
                    .arg(instancia.nome, conteudo));
    t.Confirma();
    Diz(QStringLiteral("Removed instance %1 of release %2, product line %3%4; no database was deleted (%5)")
            .arg(instancia.nome, instancia.versao)
            .arg(instancia.linha)
            .arg(conteudo.isEmpty() ? QString() : QStringLiteral(", with its ") + conteudo, Onde(instancia)));
    return 0;
}

int ListaInstancias(const QCommandLineParser&)
{
    auto catalogo = AbreInstalacao();
    std::vector<QStringList> linhas;
    // One row per instance, with two more catalog queries for each: the count of its users and the
    // list of its companies, of which only the size is shown.
    for (const Instancia& i : catalogo->Instancias())
        linhas.push_back({i.versao, QString::number(i.linha), i.nome, QString::number(catalogo->ContaUtilizadores(i.id)),
                          QString::number(catalogo->Empresas(i.id).size()), Onde(i)});
    Tabela({"RELEASE", "LINE", "INSTANCE", "USERS", "COMPANIES", "DATABASES"}, linhas);
    return 0;
}

// --- users

int AdicionaUtilizador(const QCommandLineParser& p)
{
    auto catalogo = AbreInstalacao();
    const Instancia instancia = InstanciaDe(*catalogo, p);
    Utilizador u;
    u.nome = Exige(p, QStringLiteral("name"));
    u.administrador = p.isSet(QStringLiteral("administrator"));
    // Accounts are active unless told otherwise, so the option states the exception and is negated
    // here.
    u.activo = !p.isSet(QStringLiteral("inactive"));
    // Asked before the password, so that nobody types one for a name that is already taken.
    if (catalogo->ProcuraUtilizador(instancia.id, u.nome))
        Levanta(ErroPlataforma::JaExiste, kOrigem,
                QStringLiteral("Instance %1 already has a user named %2").arg(instancia.nome, u.nome));
    const QString password = LePassword(QStringLiteral("Password for %1: ").arg(u.nome), true);
    // An empty password is refused rather than stored. The text depends on where it was read,
    // since in a script the likely cause is standard input with nothing on it.
    if (password.isEmpty())
        LevantaValorInvalido(EntradaETerminal() ? QStringLiteral("No password typed; the user was not added")
                                                : QStringLiteral("No password on standard input; the user was not added"));
    catalogo->AdicionaUtilizador(instancia.id, u, password);
    Diz(QStringLiteral("Added user %1 to instance %2%3%4")
            .arg(u.nome, instancia.nome, u.administrador ? QStringLiteral(", administrator") : QString(),
                 u.activo ? QString() : QStringLiteral(", inactive")));
    return 0;
}

int ListaUtilizadores(const QCommandLineParser& p)
{
    auto catalogo = AbreInstalacao();
    std::vector<QStringList> linhas;
    // InstanciaDe throws when an option is missing or the instance is not found, so an empty table
    // means an instance without users, not a mistyped name.
    for (const Utilizador& u : catalogo->Utilizadores(InstanciaDe(*catalogo, p).id))
        linhas.push_back({u.nome, u.administrador ? "yes" : "no", u.activo ? "yes" : "no"});
    Tabela({"USER", "ADMINISTRATOR", "ACTIVE"}, linhas);
    return 0;
}

// --- companies and fiscal years

// Adds to the catalog with `adiciona` and, when asked, creates the empty
// SQLite database; either both happen or neither.
void AdicionaComBase(Catalogo& catalogo, const Instancia& instancia, bool criar, const std::function<QString()>& adiciona)
{
    // For an instance not in SQLite this call always throws, before the transaction starts. With
    // SQLite the check waits until the catalog has accepted the entry, so an error in the entry is
    // reported ahead of a missing folder.
    if (criar && instancia.tipo != Instancia::Tipo::Sqlite) ExigeCriacaoPossivel(instancia);
    Transaccao t(catalogo.Bd());
    // The name comes back from `adiciona` because for a fiscal year it is the catalog that forms
    // it; the file cannot be named any earlier.
    const QString baseDados = adiciona();
    if (!criar) {
        t.Confirma();
        return;
    }
    // The instance is known to be SQLite by now, so what this can still refuse is a folder that is
    // not there. The throw leaves the transaction unconfirmed.
    ExigeCriacaoPossivel(instancia);
    const QString ficheiro = instancia.FicheiroBaseDados(baseDados);
    // Declared after the transaction, so on an exception it is destroyed first and removes the new
    // file. If the file already exists, Cria throws before listing it: that file stays and the
    // catalog entry is not confirmed.
    BasesNovas nova;
    nova.Cria(ficheiro);
    t.Confirma();
    // Must follow Confirma(). Called earlier, it would leave a file behind when the commit fails;
    // left out, the destructor would delete the database just registered.
    nova.Mantem();
    Diz(QStringLiteral("Created the empty database %1").arg(ficheiro));
}

int AdicionaEmpresa(const QCommandLineParser& p)
{
    auto catalogo = AbreInstalacao();
    const Instancia instancia = InstanciaDe(*catalogo, p);
    // True for a release that keeps its databases by fiscal year. It decides below which options
    // are allowed and whether the message names a database.
    const bool exercicios = VersaoDe(instancia.versao).exercicios;
    Empresa e;
    e.codigo = Exige(p, QStringLiteral("code"));
    e.nome = Exige(p, QStringLiteral("name"));
    // Refused before anything is written. Such a company has no single database to name or create,
    // so accepting the options would only mislead.
    if (exercicios && (p.isSet(QStringLiteral("database")) || p.isSet(QStringLiteral("create-database"))))
        throw ErroUso{QStringLiteral("Release %1 keeps a database per fiscal year: give it with 'year add'").arg(instancia.versao)};
    // Without --database, code 001 gets the database EMP001.
    e.baseDados = p.isSet(QStringLiteral("database")) ? p.value(QStringLiteral("database")) : QStringLiteral("EMP") + e.codigo;
    // The lambda captures by reference, which is sound because AdicionaComBase calls it before
    // returning and does not keep it.
    AdicionaComBase(*catalogo, instancia, p.isSet(QStringLiteral("create-database")), [&] {
        catalogo->AdicionaEmpresa(instancia, e);
        return e.baseDados;
    });
    Diz(exercicios ? QStringLiteral("Added company %1 (%2) to instance %3").arg(e.codigo, e.nome, instancia.nome)
                   : QStringLiteral("Added company %1 (%2) to instance %3, database %4").arg(e.codigo, e.nome, instancia.nome, e.baseDados));
    return 0;
}

int RemoveEmpresa(const QCommandLineParser& p)
{
    auto catalogo = AbreInstalacao();
    Transaccao t(catalogo->Bd());
    const Instancia instancia = InstanciaDe(*catalogo, p);
    const QString codigo = Exige(p, QStringLiteral("code"));
    const int64_t exercicios = catalogo->RemoveEmpresa(instancia, codigo);
    t.Confirma();
    Diz(QStringLiteral("Removed company %1 from instance %2%3; no database was deleted")
            .arg(codigo, instancia.nome,
                 exercicios > 0 ? QStringLiteral(", with its %1").arg(Conteudo({0, 0, 0, exercicios})) : QString()));
    return 0;
}

int ListaEmpresas(const QCommandLineParser& p)
{
    auto catalogo = AbreInstalacao();
    std::vector<QStringList> linhas;
    for (const Empresa& e : catalogo->Empresas(InstanciaDe(*catalogo, p).id)) linhas.push_back({e.codigo, e.nome, e.baseDados});
    Tabela({"CODE", "NAME", "DATABASE"}, linhas);
    return 0;
}

int AdicionaExercicio(const QCommandLineParser& p)
{
    auto catalogo = AbreInstalacao();
    const Instancia instancia = InstanciaDe(*catalogo, p);
    const QString codigo = Exige(p, QStringLiteral("code"));
    // The 0 is only a placeholder: without --year the next line throws before it is used. A year
    // that is not a whole number has already been refused inside Inteiro.
    const int ano = Inteiro(p, QStringLiteral("year"), 0);
    if (!p.isSet(QStringLiteral("year"))) throw ErroUso{QStringLiteral("Missing --year")};
    // Declared outside the lambda so that the closing message can give the name the catalog
    // formed, whether or not a file was created.
    QString baseDados;
    AdicionaComBase(*catalogo, instancia, p.isSet(QStringLiteral("create-database")), [&] {
        baseDados = catalogo->AdicionaExercicio(instancia, codigo, ano);
        return baseDados;
    });
    Diz(QStringLiteral("Added fiscal year %1 of company %2 to instance %3, database %4").arg(ano).arg(codigo, instancia.nome, baseDados));
    return 0;
}

int ListaExercicios(const QCommandLineParser& p)
{
    auto catalogo = AbreInstalacao();
    std::vector<QStringList> linhas;
    // A fiscal year comes as an Empresa with its `ano` filled in, so a company with three years
    // takes three rows with the same code.
    for (const Empresa& e : catalogo->Exercicios(InstanciaDe(*catalogo, p).id))
        linhas.push_back({e.codigo, QString::number(e.ano), e.nome, e.baseDados});
    Tabela({"CODE", "YEAR", "NAME", "DATABASE"}, linhas);
    return 0;
}

}  // namespace

std::vector<Opcao> Mais(std::vector<Opcao> opcoes)
{
    // The shared options come first, and Ajuda prints them in this order. The result is a new
    // list, so each command has its own copy.
    std::vector<Opcao> todas = OpcoesInstancia();
    todas.insert(todas.end(), opcoes.begin(), opcoes.end());
    return todas;
}

// The empty value name makes it a flag. The extern declaration in Comandos.h gives this constant
// external linkage, which a const at namespace scope would otherwise lack.
const Opcao kCriaBase{QStringLiteral("create-database"), {},
                      QStringLiteral("Also create the empty SQLite database (never over an existing file).")};

std::vector<Comando> ComandosInstancias()
{
    const Opcao versao = OpcoesInstancia()[0], linha = OpcoesInstancia()[1];
    return {
        {QStringLiteral("instance add"), {}, QStringLiteral("Add an instance of a release and product line."),
         QStringLiteral("Its companies' databases live in a folder of SQLite files (made if missing), on a "
                        "PostgreSQL server, or behind an ODBC driver or data source. No password is ever stored: "
                        "libpq reads the server's from the user's ~/.pgpass or PGPASSWORD; an ODBC data source takes "
                        "its own from odbc.ini, or the driver's trusted authentication; with --ask-password it is "
                        "asked for at run time, once per run. Each company's database is added to the ODBC "
                        "connection string as its DATABASE attribute."),
         {versao, linha,
          {QStringLiteral("name"), QStringLiteral("NAME"), QStringLiteral("The instance's name (unique in its release and line, in any case).")},
          {QStringLiteral("sqlite"), QStringLiteral("FOLDER"), QStringLiteral("The folder of its SQLite databases.")},
          {QStringLiteral("pg-host"), QStringLiteral("HOST"), QStringLiteral("The PostgreSQL server's host.")},
          {QStringLiteral("pg-port"), QStringLiteral("PORT"), QStringLiteral("Its port (default 5432).")},
          {QStringLiteral("pg-user"), QStringLiteral("ROLE"), QStringLiteral("The role to log in as.")},
          {QStringLiteral("odbc"), QStringLiteral("CONNECTION STRING"),
           QStringLiteral("An ODBC connection string naming the DRIVER or DSN and all but the database, "
                          "without a password.")},
          {QStringLiteral("ask-password"), {},
           QStringLiteral("The PostgreSQL or ODBC login's password is asked for at run time (only this is stored).")}},
         AdicionaInstancia},
        {QStringLiteral("instance set"), {}, QStringLiteral("Change how an instance logs in."),
         QStringLiteral("Whether the PostgreSQL or ODBC login's password is asked for at run time, once per run; "
                        "only that is stored, never a password."),
         Mais({{QStringLiteral("ask-password"), QStringLiteral("yes|no"),
                QStringLiteral("yes: ask for the password at run time; no: do not.")}}),
         MudaInstancia},
        {QStringLiteral("instance remove"), {}, QStringLiteral("Remove an instance from the catalog."),
         QStringLiteral("An instance holding users or companies is removed only with --with-contents, and then "
                        "with all of them and their fiscal years, in one transaction. No database is ever "
                        "deleted: the SQLite files, the server's databases and the data source stay as they are."),
         Mais({{QStringLiteral("with-contents"), {},
                QStringLiteral("Also remove its users, companies and fiscal years.")}}),
         RemoveInstancia},
        {QStringLiteral("instance list"), {}, QStringLiteral("List the instances."), {}, {}, ListaInstancias},
        {QStringLiteral("user add"), {}, QStringLiteral("Add a user to an instance."),
         QStringLiteral("The password is read from standard input when it is not a terminal (its first line), "
                        "otherwise asked for twice without echo; never from the command line."),
         Mais({{QStringLiteral("name"), QStringLiteral("USER"), QStringLiteral("The user's name.")},
               {QStringLiteral("administrator"), {}, QStringLiteral("The user is an administrator.")},
               {QStringLiteral("inactive"), {}, QStringLiteral("The user's account is inactive.")}}),
         AdicionaUtilizador},
        {QStringLiteral("user list"), {}, QStringLiteral("List the users of an instance."), {}, OpcoesInstancia(), ListaUtilizadores},
        {QStringLiteral("company add"), {}, QStringLiteral("Add a company to an instance."),
         QStringLiteral("In release C a company keeps one database per fiscal year ('year add')."),
         Mais({{QStringLiteral("code"), QStringLiteral("CODE"),
                QStringLiteral("The company's code: letters, digits, '_' (exactly 3 in release C).")},
               {QStringLiteral("name"), QStringLiteral("NAME"), QStringLiteral("The company's name.")},
               {QStringLiteral("database"), QStringLiteral("DB"),
                QStringLiteral("Its database's name: letters, digits, '_' (default EMP followed by the code); "
                               "the same in every instance of the release's line that has the code.")},
               kCriaBase}),
         AdicionaEmpresa},
        ComandoImportaEmpresas(),
        {QStringLiteral("company remove"), {}, QStringLiteral("Remove a company from an instance."),
         QStringLiteral("In release C its fiscal years go with it, in one transaction. Its databases are never "
                        "deleted; adding the company again finds them as they were."),
         Mais({{QStringLiteral("code"), QStringLiteral("CODE"), QStringLiteral("The company's code.")}}),
         RemoveEmpresa},
        {QStringLiteral("company list"), {}, QStringLiteral("List the companies of an instance."), {}, OpcoesInstancia(), ListaEmpresas},
        {QStringLiteral("year add"), {}, QStringLiteral("Add a fiscal year of a company (release C)."),
         QStringLiteral("The year's database is named QVX, the code and the year: QVX0012025."),
         Mais({{QStringLiteral("code"), QStringLiteral("CODE"), QStringLiteral("The company's code.")},
               {QStringLiteral("year"), QStringLiteral("YEAR"), QStringLiteral("The fiscal year.")},
               kCriaBase}),
         AdicionaExercicio},
        {QStringLiteral("year list"), {}, QStringLiteral("List the fiscal years of an instance's companies."), {}, OpcoesInstancia(), ListaExercicios},
    };
}

}  // namespace orv::admin
