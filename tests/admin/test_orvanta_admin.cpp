// orvanta-admin as its users run it: the built program, ORVANTA_HOME in a
// temporary folder, standard input for passwords.
#include "ModosTeste.h"
#include "SqliteTeste.h"
#include "platform/base/ErrosPlataforma.h"
#include "platform/base/Sistema.h"
#include "platform/catalog/Catalogo.h"
#include "platform/connection/LigacaoSqlite.h"

#include <QCryptographicHash>
#include <array>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orv;

namespace {

// What one run of the program left behind. The tests hold `codigo` to 0 for success, 1 for a
// command that was understood but refused, such as a duplicate name, and 2 for a command line that
// cannot be taken as it stands, such as an unknown command. The two streams stay apart because
// several cases check which one a message went to.
struct Saida {
    int codigo;
    QString saida;
    QString erros;
};

// The installation folder of one test, and the program run on it.
class Admin : public ::testing::Test {
protected:
    // The constructor of `mCasa` makes only the temporary folder. The installation is a folder
    // below it that does not exist until the program makes it, which is why tests can check that a
    // refused or harmless command left nothing there.
    QString Casa() const { return mCasa.path() + "/orvanta"; }

    // Runs the built program once, as a new process, and returns when it has ended, so whatever it
    // wrote to the catalog is on disk before the next line of the test. State passes from one call
    // to the next only through the files. With the default `entrada` the program finds standard
    // input already at its end, which is how the cases without a password are made.
    Saida Corre(const QStringList& argumentos, const QByteArray& entrada = {})
    {
        QProcess p;
        // Starts from the test's own environment, so the program keeps variables such as PATH, and
        // replaces only ORVANTA_HOME. Without that line the program would not be pointed at this
        // test's folder. The environment of the test process itself is not changed.
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("ORVANTA_HOME", Casa());
        p.setProcessEnvironment(ambiente);
        p.start(ORVANTA_ADMIN, argumentos);
        // EXPECT and not ASSERT, here and below: the ASSERT macros return without a value, which a
        // function returning `Saida` cannot do. After a failure here the fields of the result mean
        // little, and the failures that follow in the test come from this one.
        EXPECT_TRUE(p.waitForStarted());
        p.write(entrada);
        // Ends standard input once the bytes are written. A program that reads to the end of its
        // input would otherwise wait until the 30000 ms below run out.
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(30000));
        return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()), QString::fromLocal8Bit(p.readAllStandardError())};
    }

    // A command line through bash, which writes bytes that are not UTF-8
    // ($'\xff'); "$0" is the program.
    Saida CorreBash(const QString& linha, const QByteArray& entrada = {})
    {
        QProcess p;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("ORVANTA_HOME", Casa());
        p.setProcessEnvironment(ambiente);
        // With `-c`, bash takes the argument after the command string as `$0`, so the lines need
        // not quote the program's path. The bytes must come from bash because `QProcess` takes its
        // arguments as `QString`, which cannot carry a lone 0xFF through. The lines start the
        // program with `exec`, so the exit code read below is the program's and no shell stays in
        // between.
        p.start("/bin/bash", {"-c", linha, ORVANTA_ADMIN});
        EXPECT_TRUE(p.waitForStarted());
        p.write(entrada);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(30000));
        return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()), QString::fromLocal8Bit(p.readAllStandardError())};
    }

    // Opens the catalog in the test process, read-only, to look at what a run wrote without going
    // through the program's own listings. Tests call it again after a later run that changes
    // something, rather than reading on through the earlier object.
    std::shared_ptr<Catalogo> Le() { return Catalogo::Abre(Casa(), Catalogo::Modo::Leitura); }

    // Every file below the installation with a digest of its content.
    QStringList Estado() const
    {
        // The walk starts at `mCasa`, one level above the installation, so company folders and
        // other files that a test puts beside it count too. Tests take this list before and after
        // a command and compare the two: a file added, removed or changed by one byte makes them
        // differ. Timestamps and modes are not part of it.
        QStringList estado;
        QDirIterator it(mCasa.path(), QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            QFile ficheiro(f);
            QByteArray resumo;
            // A folder cannot be opened for reading as a file, so it stands in the list with an
            // empty digest. That is enough for a new empty folder to show up as a difference.
            if (ficheiro.open(QIODevice::ReadOnly)) resumo = QCryptographicHash::hash(ficheiro.readAll(), QCryptographicHash::Sha1).toHex();
            estado << f + " " + resumo;
        }
        // The iterator promises no order, so without sorting two walks over the same files could
        // compare as different.
        estado.sort();
        return estado;
    }

    // GoogleTest builds a new fixture object for each test, so each starts with an empty folder of
    // its own, which is deleted together with the object.
    QTemporaryDir mCasa;
};

}  // namespace

// Checks the general help against a list written out here, then asks each command on the list for
// its own help. A new command has to be added to the list by hand: nothing here notices one that
// the help shows and the list lacks.
TEST_F(Admin, HelpListsEveryCommandAndEachHasItsOwn)
{
    const Saida geral = Corre({"--help"});
    EXPECT_EQ(geral.codigo, 0);
    const QStringList comandos{"create",         "install",      "remove",       "releases",       "instance add",
                               "instance remove", "instance list", "instance set", "user add",    "user list",      "company add",
                               "company import", "company remove", "company list", "year add",     "year list",
                               "check",          "demo"};
    for (const QString& c : comandos) {
        // The two spaces before and the one after tie the match to a whole entry in the listing.
        // Without them "create" would also be found inside an option such as `--create-database`.
        EXPECT_TRUE(geral.saida.contains("  " + c + " ")) << c.toStdString();
        // A command of two words must reach the program as two arguments: "instance add" becomes
        // `instance`, `add`, `--help`.
        const Saida ajuda = Corre(c.split(' ') + QStringList{"--help"});
        EXPECT_EQ(ajuda.codigo, 0) << c.toStdString();
        EXPECT_TRUE(ajuda.saida.startsWith("Usage: orvanta-admin " + c)) << ajuda.saida.toStdString();
        EXPECT_TRUE(ajuda.saida.contains("--help"));
    }
    // No arguments at all counts as a usage error, unlike `--help`, which succeeds. The next line
    // holds both ways of asking for one command's help to the same text.
    EXPECT_EQ(Corre({}).codigo, 2);
    EXPECT_EQ(Corre({"help", "user", "add"}).saida, Corre({"user", "add", "--help"}).saida);
    EXPECT_FALSE(QFileInfo::exists(Casa())) << "help makes nothing";
}

// Follows `demo` from the password on standard input to the databases it makes. The catalog is
// read directly, and every company database of the main instance is opened and used, so a row
// naming a database that does not work fails the test.
TEST_F(Admin, DemoMakesAWholeInstallation)
{
    const Saida s = Corre({"demo"}, "Segredo-1\n");
    ASSERT_EQ(s.codigo, 0) << s.erros.toStdString();
    EXPECT_FALSE(s.saida.contains("Segredo-1")) << "a password given is not shown";
    auto c = Le();
    for (const Versao& v : Versoes()) EXPECT_EQ(c->VersaoInstalada(v), v.codigo != "B1") << v.codigo.toStdString();

    const auto principal = c->ProcuraInstancia("A6", 0, "DEFAULT");
    ASSERT_TRUE(principal);
    // The demo's administrator carries the name of the system account that runs the program. The
    // test asks for that name in its own process, which agrees because the child process runs
    // under the same account.
    const QString administrador = NomeUtilizadorSistema();
    EXPECT_EQ(c->Login(principal->id, administrador, "Segredo-1"), ResultadoLogin::Aceite);
    EXPECT_TRUE(c->ProcuraUtilizador(principal->id, administrador)->administrador);
    // The demo needs both kinds for its users to be of use in trying refusals: an active user
    // without administrator rights, and an inactive one. An inactive user who is no administrator
    // counts only for the second, hence the test of `activo` in the first.
    bool haNaoAdministrador = false, haInactivo = false;
    for (const Utilizador& u : c->Utilizadores(principal->id)) {
        haNaoAdministrador = haNaoAdministrador || (!u.administrador && u.activo);
        haInactivo = haInactivo || !u.activo;
    }
    EXPECT_TRUE(haNaoAdministrador);
    EXPECT_TRUE(haInactivo);

    // The example script runs in every company but the one of the old schema.
    QFile ficheiroScript(Casa() + "/demo/example.sql");
    ASSERT_TRUE(ficheiroScript.open(QIODevice::ReadOnly));
    const QString script = QString::fromUtf8(ficheiroScript.readAll());
    const auto empresas = c->Empresas(principal->id);
    ASSERT_GE(empresas.size(), 12u);
    QStringList falharam;
    for (const Empresa& e : empresas) {
        // Opening stands outside the `try`: a database that cannot be opened ends the test with an
        // exception and is not counted as the one company expected to fail. Only an `Erro` raised
        // by the script itself goes into `falharam`.
        auto ligacao = AbreLigacaoSqlite(principal->FicheiroBaseDados(e.baseDados));
        try {
            ligacao->Executa(script);
        } catch (const Erro&) {
            falharam << e.codigo;
        }
    }
    // Exactly one, not at most one. With none the demo would have lost its company of the old
    // schema, and with two another company would lack something the script uses. The codes are
    // joined into the message so that a failure says which companies they were.
    EXPECT_EQ(falharam.size(), 1) << falharam.join(' ').toStdString();

    const auto semUtilizadores = c->ProcuraInstancia("A6", 1, "DEFAULT");
    ASSERT_TRUE(semUtilizadores);
    EXPECT_EQ(c->ContaUtilizadores(semUtilizadores->id), 0);

    const auto terceira = c->ProcuraInstancia("C", 1, "DEFAULT");
    ASSERT_TRUE(terceira);
    // `Exercicios` gives one entry for each company and fiscal year, so counting entries by code
    // gives the years of each company: entries for XYZ in 2024 and in 2025 make `anos["XYZ"]` 2.
    // At least one company must reach 2, or the demo would have nothing to show of a company with
    // several years.
    std::map<QString, int> anos;
    for (const Empresa& e : c->Exercicios(terceira->id)) {
        ++anos[e.codigo];
        EXPECT_TRUE(QFileInfo::exists(terceira->FicheiroBaseDados(e.baseDados))) << e.baseDados.toStdString();
    }
    EXPECT_TRUE(std::any_of(anos.begin(), anos.end(), [](const auto& a) { return a.second >= 2; }));
}

// Three runs on one installation: the first makes it, the second must be refused and change
// nothing, and the third replaces it. Each has its own password situation ("um", "dois", none), so
// that the logins at the end tell which run's catalog is in place.
TEST_F(Admin, DemoRefusesToReplaceWithoutForceAndSaysWhatForceReplaces)
{
    ASSERT_EQ(Corre({"demo"}, "um\n").codigo, 0);
    const QStringList antes = Estado();
    const Saida recusa = Corre({"demo"}, "dois\n");
    EXPECT_EQ(recusa.codigo, 1);
    EXPECT_TRUE(recusa.erros.contains("--force")) << recusa.erros.toStdString();
    EXPECT_EQ(Estado(), antes);

    // No password on standard input: one is made and shown once.
    const Saida forca = Corre({"demo", "--force"});
    ASSERT_EQ(forca.codigo, 0) << forca.erros.toStdString();
    EXPECT_TRUE(forca.saida.contains("Replacing")) << forca.saida.toStdString();
    // Finds the one line announcing the password and takes what follows its last ": ", so a line
    // ending in "shown only now: abc" gives "abc". `value(0)` gives an empty string when there is
    // no such line, and the length check then fails with a readable message instead of reading
    // outside the list.
    const QString linha = forca.saida.split('\n').filter("shown only now").value(0);
    const QString gerada = linha.section(": ", -1).trimmed();
    EXPECT_EQ(gerada.size(), 16) << linha.toStdString();
    auto c = Le();
    const auto principal = c->ProcuraInstancia("A6", 0, "DEFAULT");
    EXPECT_EQ(c->Login(principal->id, NomeUtilizadorSistema(), gerada), ResultadoLogin::Aceite);
    // The first password must no longer work. A demo that added to the old catalog, or kept its
    // user, could pass the login above but not this one.
    EXPECT_EQ(c->Login(principal->id, NomeUtilizadorSistema(), "um"), ResultadoLogin::PasswordErrada);
    const QStringList resto = QDir(Casa()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // Hidden entries are listed too, so a work folder with a leading dot would show. `entryList`
    // sorts by name by default, which is why the expected order can be fixed.
    EXPECT_EQ(resto, QStringList({"catalog.db", "demo"})) << "the work folder is gone";
}

// Builds an installation of two releases through the separate commands and then reads it back,
// first from the catalog and then through the list commands. The steps depend on each other: a
// release before its instances, an instance before its users and companies, a company before its
// years.
TEST_F(Admin, BuildsAnInstallationStepByStep)
{
    EXPECT_EQ(Corre({"create"}).codigo, 0);
    // Releases are accepted in either case: "c" is installed here, and the checks below find it as
    // "C".
    EXPECT_EQ(Corre({"install", "A6", "c"}).codigo, 0);
    const QString pasta = mCasa.path() + "/empresas";
    EXPECT_EQ(Corre({"instance", "add", "--release", "A6", "--name", "Sede", "--sqlite", pasta}).codigo, 0);
    EXPECT_TRUE(QFileInfo(pasta).isDir());
    // The name db.example belongs to a domain reserved for examples, so no such server answers.
    // The command must therefore succeed without connecting: it records the host, the port and the
    // user, and nothing more.
    EXPECT_EQ(Corre({"instance", "add", "--release", "A6", "--line", "1", "--name", "Servidor", "--pg-host", "db.example",
                     "--pg-port", "6543", "--pg-user", "orvanta"})
                  .codigo,
              0);
    EXPECT_EQ(Corre({"instance", "add", "--release", "C", "--name", "Terceira", "--sqlite", pasta + "/c"}).codigo, 0);
    // The instance was added as "Sede" and is named "sede" here, since names are found whatever
    // their case. The password holds spaces, and the login below needs them kept: only the line
    // end is dropped.
    EXPECT_EQ(Corre({"user", "add", "--release", "A6", "--instance", "sede", "--name", "ana", "--administrator"}, "pw da Ana\n").codigo, 0);
    EXPECT_EQ(Corre({"user", "add", "--release", "A6", "--instance", "sede", "--name", "rui", "--inactive"}, "pw\r\n").codigo, 0);
    const Saida empresa = Corre({"company", "add", "--release", "A6", "--instance", "Sede", "--code", "001", "--name",
                                 "Alfa, Lda", "--create-database"});
    EXPECT_EQ(empresa.codigo, 0) << empresa.erros.toStdString();
    // Release C keeps its databases by fiscal year, so this company gets none yet. The next
    // command adds the year and makes its database, named from the code and the year: XYZ and 2025
    // give QVXXYZ2025.
    EXPECT_EQ(Corre({"company", "add", "--release", "C", "--instance", "Terceira", "--code", "XYZ", "--name", "Xis"}).codigo, 0);
    EXPECT_EQ(Corre({"year", "add", "--release", "C", "--instance", "Terceira", "--code", "XYZ", "--year", "2025", "--create-database"}).codigo, 0);

    auto c = Le();
    EXPECT_TRUE(c->VersaoInstalada(*VersaoPorCodigo("C")));
    EXPECT_FALSE(c->VersaoInstalada(*VersaoPorCodigo("A5")));
    const auto sede = c->ProcuraInstancia("A6", 0, "SEDE");
    ASSERT_TRUE(sede);
    EXPECT_EQ(c->Login(sede->id, "ana", "pw da Ana"), ResultadoLogin::Aceite);
    // The right password is not enough for an inactive user: the answer must be `Inactivo`, not
    // `Aceite`.
    EXPECT_EQ(c->Login(sede->id, "rui", "pw"), ResultadoLogin::Inactivo);
    // Creating a table shows that the file is a database that can be written, where a check that
    // it exists would also pass for an unusable file. The name EMP001 comes from code 001, as no
    // `--database` was given.
    EXPECT_NO_THROW(AbreLigacaoSqlite(sede->FicheiroBaseDados("EMP001"))->Executa("CREATE TABLE t (x)"));
    const auto servidor = c->ProcuraInstancia("A6", 1, "servidor");
    ASSERT_TRUE(servidor);
    EXPECT_EQ(servidor->tipo, Instancia::Tipo::Postgres);
    EXPECT_EQ(servidor->porta, 6543);
    EXPECT_TRUE(QFileInfo::exists(pasta + "/c/QVXXYZ2025.db"));

    EXPECT_FALSE(servidor->pedePassword);
    // The whole connection string is one argument, with its semicolons and braces. It has to come
    // back from the catalog character for character, which the comparison with `ligacaoOdbc` below
    // holds it to.
    const Saida odbc = Corre({"instance", "add", "--release", "A6", "--name", "Fonte", "--odbc",
                              "Driver={FreeTDS};Server=db;Port=1433;TDS_Version=7.4;UID=orvanta", "--ask-password"});
    EXPECT_EQ(odbc.codigo, 0) << odbc.erros.toStdString();
    const auto fonte = Le()->ProcuraInstancia("A6", 0, "fonte");
    ASSERT_TRUE(fonte);
    EXPECT_EQ(fonte->tipo, Instancia::Tipo::Odbc);
    EXPECT_EQ(fonte->ligacaoOdbc, "Driver={FreeTDS};Server=db;Port=1433;TDS_Version=7.4;UID=orvanta");
    EXPECT_TRUE(fonte->pedePassword);
    // Asking can be turned on and off afterwards, for either kind of server.
    const Saida pede = Corre({"instance", "set", "--release", "A6", "--line", "1", "--instance", "servidor", "--ask-password", "yes"});
    EXPECT_EQ(pede.codigo, 0) << pede.erros.toStdString();
    EXPECT_TRUE(pede.saida.contains("asked for at run time")) << pede.saida.toStdString();
    EXPECT_TRUE(Le()->ProcuraInstancia("A6", 1, "servidor")->pedePassword);
    EXPECT_EQ(Corre({"instance", "set", "--release", "A6", "--instance", "Fonte", "--ask-password", "no"}).codigo, 0);
    EXPECT_FALSE(Le()->ProcuraInstancia("A6", 0, "fonte")->pedePassword);

    const Saida lista = Corre({"instance", "list"});
    EXPECT_TRUE(lista.saida.contains("postgresql db.example:6543 as orvanta, password asked at run time")) << lista.saida.toStdString();
    EXPECT_TRUE(lista.saida.contains("odbc Driver={FreeTDS};Server=db")) << lista.saida.toStdString();
    EXPECT_TRUE(Corre({"company", "list", "--release", "A6", "--instance", "Sede"}).saida.contains("Alfa, Lda"));
    EXPECT_TRUE(Corre({"year", "list", "--release", "C", "--instance", "Terceira"}).saida.contains("QVXXYZ2025"));
    EXPECT_TRUE(Corre({"user", "list", "--release", "A6", "--instance", "Sede"}).saida.contains("ana"));
    // Release C still has an instance, a company and a year at this point, and removing it
    // succeeds all the same. What is checked afterwards is only that the release no longer counts
    // as installed.
    EXPECT_EQ(Corre({"remove", "C"}).codigo, 0);
    EXPECT_FALSE(Le()->VersaoInstalada(*VersaoPorCodigo("C")));
}

TEST_F(Admin, WithoutAnInstallationEachCommandSaysSoAndMakesNothing)
{
    // The first list spells out its type because the compiler cannot deduce one from nested braces
    // alone; the others are converted to it. The commands include one that writes, `install`,
    // since that one must not create an installation as a side effect either.
    for (const QStringList& comando : {QStringList{"releases"}, {"install", "A6"}, {"instance", "list"},
                                       {"company", "list", "--release", "A6", "--instance", "DEFAULT"}}) {
        const Saida s = Corre(comando);
        EXPECT_EQ(s.codigo, 1) << comando.join(' ').toStdString();
        EXPECT_TRUE(s.erros.contains("no ORVANTA installation at " + Casa())) << s.erros.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(Casa()));
}

// Runs a table of refused commands against one installation. Each must end with the right exit
// code and a message naming the trouble, and together they must leave every file as it was. Since
// the cases share the installation, one that wrongly succeeded would still be there for those
// after it.
TEST_F(Admin, BadInputIsAClearErrorAndLeavesNothingBehind)
{
    ASSERT_EQ(Corre({"create"}).codigo, 0);
    ASSERT_EQ(Corre({"install", "A6", "C"}).codigo, 0);
    const QString pasta = mCasa.path() + "/empresas";
    ASSERT_EQ(Corre({"instance", "add", "--release", "A6", "--name", "Sede", "--sqlite", pasta}).codigo, 0);
    ASSERT_EQ(Corre({"instance", "add", "--release", "C", "--name", "Terceira", "--sqlite", pasta + "/c"}).codigo, 0);
    ASSERT_EQ(Corre({"company", "add", "--release", "A6", "--instance", "Sede", "--code", "001", "--name", "Alfa",
                     "--create-database"})
                  .codigo,
              0);
    ASSERT_EQ(Corre({"user", "add", "--release", "A6", "--instance", "Sede", "--name", "ana"}, "x\n").codigo, 0);
    {
        // A file where the next company's database would go, not to be touched.
        QFile ocupado(pasta + "/EMP002.db");
        // The braces around this matter: the file is closed and its bytes written out at the end
        // of the block, before `Estado` takes its digests. The case of company 002 later runs into
        // this file, because that code gives the name EMP002.
        ASSERT_TRUE(ocupado.open(QIODevice::WriteOnly));
        ocupado.write("precious");
    }
    const QString chavesMas = mCasa.path() + "/keys.ini";
    {
        QFile f(chavesMas);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A key file with one entry and the others absent. `install --keys` must refuse it and
        // name Long1, which is not there, instead of installing the release with part of its keys.
        f.write("[General]\nShort=ABC\n");
    }
    // Taken once, after all the preparation, and compared once after the whole table. A difference
    // at the end therefore says that some case wrote something, not which one.
    const QStringList antes = Estado();

    const QString sede[] = {"--release", "A6", "--instance", "Sede"};
    // The four arguments that choose the instance, added to the cases that work on it. They hold
    // the spelling "Sede", while the case adding the instance "SEDE" shows that a name differing
    // only in case counts as taken.
    const QStringList naSede(std::begin(sede), std::end(sede));
    struct Caso {
        QStringList argumentos;
        QByteArray entrada;
        int codigo;
        const char* diz;
    } casos[] = {
        {{"create"}, {}, 1, "already an installation"},
        {{"install", "A5", "X9"}, {}, 2, "no release X9"},
        {{"install", "A5", "--keys", chavesMas}, {}, 1, "Long1"},
        {{"instance", "add", "--release", "A6", "--name", "SEDE", "--sqlite", pasta + "/outra"}, {}, 1, "already has an instance"},
        {{"instance", "add", "--release", "A6", "--line", "2", "--name", "N", "--sqlite", pasta + "/n"}, {}, 1, "no product line 2"},
        {{"instance", "add", "--release", "A6", "--name", "N", "--sqlite", pasta + "/n", "--pg-host", "h"}, {}, 2, "either"},
        {{"instance", "add", "--release", "A6", "--name", "N", "--pg-host", "h", "--pg-user", "u", "--pg-port", "70000"}, {}, 1, "port"},
        {{"instance", "add", "--release", "A6", "--name", "N", "--pg-host", "h", "--pg-user", "u", "--pg-port", "x"}, {}, 2, "whole number"},
        {{"instance", "add", "--release", "A6", "--name", "", "--sqlite", pasta + "/n"}, {}, 1, "instance name"},
        {{"instance", "add", "--release", "A6", "--name", "N", "--odbc", "DSN=o;UID=a;PWD=segredo"}, {}, 1, "holds a password"},
        {{"instance", "add", "--release", "A6", "--name", "N", "--odbc", "DSN=o;Password={se;gredo}"}, {}, 1, "holds a password"},
        {{"instance", "add", "--release", "A6", "--name", "N", "--odbc", "Driver={x};Options={pWd=s}"}, {}, 1, "holds a password"},
        {{"instance", "add", "--release", "A6", "--name", "N", "--odbc", "DSN=o;Database=E1"}, {}, 1, "DATABASE"},
        {{"instance", "add", "--release", "A6", "--name", "N", "--odbc", "DSN=o;pqopt={sslpassword=segredo}"}, {}, 1, "secret (\"sslpassword\")"},
        {{"instance", "add", "--release", "A6", "--name", "N", "--odbc", "DSN=o;KeystoreSecret=segredo"}, {}, 1, "secret (\"KeystoreSecret\")"},
        {{"instance", "add", "--release", "A6", "--name", "N", "--odbc", "DSN=o;DB=E1"}, {}, 1, "DATABASE (\"DB\")"},
        {{"instance", "add", "--release", "A6", "--name", "N", "--odbc", "DSN=o;Initial Catalog=E1"}, {}, 1, "DATABASE (\"Initial Catalog\")"},
        {{"instance", "add", "--release", "A6", "--name", "N", "--odbc", "DSN=o;pqopt={dbname=E1}"}, {}, 1, "DATABASE (\"dbname\")"},
        {{"instance", "add", "--release", "A6", "--name", "N", "--odbc", "DSN=o", "--sqlite", pasta + "/n"}, {}, 2, "either"},
        {{"instance", "add", "--release", "A6", "--name", "N", "--sqlite", pasta + "/n", "--ask-password"}, {}, 1, "SQLite instance"},
        {QStringList{"instance", "set"} + naSede + QStringList{"--ask-password", "yes"}, {}, 1, "SQLite instance"},
        {QStringList{"instance", "set"} + naSede + QStringList{"--ask-password", "sim"}, {}, 2, "yes or no"},
        {QStringList{"instance", "set"} + naSede, {}, 2, "ask-password"},
        {{"instance", "set", "--release", "A6", "--instance", "Nenhuma", "--ask-password", "no"}, {}, 1, "no instance \"Nenhuma\""},
        {naSede + QStringList{"--name", "rui", "--password", "x"}, {}, 2, "password"},
        {QStringList{"user", "add"} + naSede + QStringList{"--name", "rui"}, {}, 1, "No password"},
        {QStringList{"user", "add"} + naSede + QStringList{"--name", "rui"}, "p\xe1ssword\n", 1, "not UTF-8"},
        {QStringList{"user", "add"} + naSede + QStringList{"--name", "ANA"}, "y\n", 1, "already has a user"},
        {QStringList{"user", "add", "--release", "A6", "--instance", "Nenhuma", "--name", "rui"}, "y\n", 1, "no instance \"Nenhuma\""},
        {QStringList{"company", "add"} + naSede + QStringList{"--code", "002", "--name", "Beta", "--create-database"}, {}, 1, "already exists"},
        {QStringList{"company", "add"} + naSede + QStringList{"--code", "0 3", "--name", "Gama"}, {}, 1, "company code"},
        {QStringList{"company", "add"} + naSede + QStringList{"--code", "003", "--name", "Gama", "--database", "../x"}, {}, 1, "database name"},
        {QStringList{"company", "add"} + naSede + QStringList{"--code", "001", "--name", "Alfa"}, {}, 1, "already has a company"},
        {{"company", "add", "--release", "C", "--instance", "Terceira", "--code", "0001", "--name", "Q"}, {}, 1, "exactly 3"},
        {QStringList{"year", "add"} + naSede + QStringList{"--code", "001", "--year", "2025"}, {}, 1, "no fiscal years"},
        {{"year", "add", "--release", "C", "--instance", "Terceira", "--code", "999", "--year", "2025"}, {}, 1, "no company"},
        {{"bogus"}, {}, 2, "Unknown command"},
        {{"releases", "extra"}, {}, 2, "Unexpected argument"},
    };
    for (const Caso& c : casos) {
        QStringList argumentos = c.argumentos;
        // A case that starts with `--release` names no command and gets `user add` put in front.
        // That is the case giving `--password` on the command line, which must be refused as a
        // usage error: passwords come from standard input only.
        if (argumentos.first() == "--release") argumentos = QStringList{"user", "add"} + argumentos;
        const Saida s = Corre(argumentos, c.entrada);
        EXPECT_EQ(s.codigo, c.codigo) << argumentos.join(' ').toStdString() << "\n" << s.erros.toStdString();
        // Compared without regard to case, as the table holds only the telling part of each
        // message and that part may open a sentence.
        EXPECT_TRUE(s.erros.contains(c.diz, Qt::CaseInsensitive)) << argumentos.join(' ').toStdString() << "\n" << s.erros.toStdString();
        EXPECT_TRUE(s.erros.startsWith("orvanta-admin: ")) << s.erros.toStdString();
        // A message may name the keyword that made it refuse a connection string, as in
        // "sslpassword", but not the value given with it. The check runs for every case, including
        // those that hold no password.
        EXPECT_FALSE(s.erros.contains("segredo")) << "a refused password is not shown back";
    }
    EXPECT_EQ(Estado(), antes);
}

// Names, codes and folders that are not UTF-8 would become others (each bad
// byte a U+FFFD): refused before anything is made.
TEST_F(Admin, ArgumentsThatAreNotUtf8AreRefusedAndMakeNothing)
{
    ASSERT_EQ(Corre({"create"}).codigo, 0);
    ASSERT_EQ(Corre({"install", "A6"}).codigo, 0);
    const QString pasta = mCasa.path() + "/empresas";
    ASSERT_EQ(Corre({"instance", "add", "--release", "A6", "--name", "Sede", "--sqlite", pasta}).codigo, 0);
    const QStringList antes = Estado();
    // Single quotes, so that bash takes the folder as it is. In the table the closing quote is
    // followed directly by `$'...'`, which bash joins to it as one word: `'/tmp/t'$'/x\xff'` is
    // the single argument /tmp/t/x followed by the byte 0xFF. The doubled backslashes there are
    // for C++, and bash sees one.
    const QString base = "'" + mCasa.path() + "'";
    struct Caso {
        QString linha;
        int codigo;
        const char* diz;
    } casos[] = {
        {"exec \"$0\" instance add --release A6 --name N --sqlite " + base + "$'/x\\xff'", 2, "/x\\xFF"},
        {"exec \"$0\" instance add --release A6 --name $'N\\xff' --sqlite " + base + "/n", 2, "N\\xFF"},
        {"exec \"$0\" company add --release A6 --instance Sede --code $'0\\xff1' --name X", 2, "0\\xFF1"},
        {"exec \"$0\" company add --release A6 --instance Sede --code 001 --name $'Alfa \\xe1' --create-database", 2,
         "Alfa \\xE1"},
        {"ORVANTA_HOME=" + base + "$'/casa\\xff' exec \"$0\" create", 1, "casa\\xFF"},
        {"ORVANTA_HOME=" + base + "$'/casa\\xff' exec \"$0\" demo", 1, "casa\\xFF"},
    };
    // Bad arguments end with 2 and a bad ORVANTA_HOME with 1. In the last two cases the assignment
    // at the start of the line takes the place of the folder that `CorreBash` put in the
    // environment. The messages must show the bad byte as text, such as \xFF, so that it can be
    // found in what was typed.
    for (const Caso& c : casos) {
        const Saida s = CorreBash(c.linha, "pw\n");
        EXPECT_EQ(s.codigo, c.codigo) << c.linha.toStdString() << "\n" << s.erros.toStdString();
        EXPECT_TRUE(s.erros.contains("not UTF-8")) << s.erros.toStdString();
        EXPECT_TRUE(s.erros.contains(c.diz)) << s.erros.toStdString();
    }
    // The folders with the bad names would be made below `mCasa`, which `Estado` walks, so a
    // folder created under a changed name would show here as well.
    EXPECT_EQ(Estado(), antes);
}

// Under the usual umask (022) the installation folder the tool makes is
// 0700, and the catalog and every other file holding password hashes 0600.
TEST_F(Admin, UnderTheUsualUmaskWhatHoldsSecretsIsTheOwnersAlone)
{
    // Under this mask a file created with the common 0666 becomes 0644 and a folder created with
    // 0777 becomes 0755. The stricter modes below can therefore only come from the program asking
    // for them. It is set before any run, because child processes inherit it.
    const MascaraCriacao mascara(022);
    ASSERT_EQ(Corre({"create"}).codigo, 0);
    EXPECT_EQ(ModoDe(Casa()), 0700);
    EXPECT_EQ(ModoDe(Catalogo::FicheiroCatalogo(Casa())), 0600);
    // The second half needs a start without an installation, since `demo` refuses to replace one
    // unless told to. It checks the same modes on the other path that makes a catalog.
    ASSERT_TRUE(QDir(Casa()).removeRecursively());

    const Saida s = Corre({"demo"}, "Segredo-1\n");
    ASSERT_EQ(s.codigo, 0) << s.erros.toStdString();
    EXPECT_EQ(ModoDe(Casa()), 0700);
    EXPECT_EQ(ModoDe(Catalogo::FicheiroCatalogo(Casa())), 0600);
    int comSegredos = 0;
    QDirIterator it(Casa(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Every Argon2id hash in its usual text form starts with this marker, so files are chosen
        // by their content and not by their name. A copy of the catalog left behind, whatever it
        // is called, would be held to the same mode.
        if (!f.readAll().contains("$argon2id$")) continue;
        ++comSegredos;
        EXPECT_EQ(ModoDe(f.fileName()), 0600) << f.fileName().toStdString();
    }
    // Also keeps the loop honest: if no file held the marker, the mode check inside it would never
    // run and the test would pass without checking anything.
    EXPECT_EQ(comSegredos, 1) << "the catalog";
}

// Catalogs made before were readable by every local user: writing one makes
// it its owner's alone, and says so.
TEST_F(Admin, AnExistingCatalogOthersCanReadIsTightenedWhenWritten)
{
    ASSERT_EQ(Corre({"create"}).codigo, 0);
    const QString ficheiro = Catalogo::FicheiroCatalogo(Casa());
    // These flags add up to 0644: the owner reads and writes, the group and others read. The
    // message checked below quotes that number as the mode found.
    ASSERT_TRUE(QFile::setPermissions(ficheiro, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    const Saida s = Corre({"install", "A6"});
    EXPECT_EQ(s.codigo, 0) << s.erros.toStdString();
    EXPECT_EQ(ModoDe(ficheiro), 0600);
    EXPECT_TRUE(s.erros.contains(ficheiro + " (mode 0644, now 0600)")) << s.erros.toStdString();
    EXPECT_TRUE(s.erros.contains("readable by its owner only")) << s.erros.toStdString();
    // The warning belongs to the moment the mode is changed. With the file now at 0600, the next
    // command must have nothing to say on standard error.
    EXPECT_EQ(Corre({"releases"}).erros, "") << "said once";
}

// Writing reads only the pages it needs; `check` reads the whole catalog and
// names the first fault: a damaged page, a row pointing at nothing, a row
// edited by hand into what writing refuses.
TEST_F(Admin, CheckReadsTheWholeCatalogAndNamesTheFirstFault)
{
    // Each case builds a small installation, damages its catalog in one way and runs `check`. The
    // first case damages nothing, and its counts come from the commands in the loop: three
    // instances, two companies, one year and no user. The others need the fault named in words
    // that lead to it: the table, or the stored value with its line break written as \n.
    const QString ficheiro = Catalogo::FicheiroCatalogo(Casa());
    struct Caso {
        const char* nome;
        std::function<void()> estraga;
        const char* diz;
    } casos[] = {
        {"sound", [] {}, "is sound: 3 instances, 0 users, 2 companies, 1 fiscal years"},
        {"damaged index page",
         [&] {
             // The last page of the file: the fiscal years' index, which no
             // write of a company reads.
             QFile f(ficheiro);
             // In a lambda, ASSERT leaves only the lambda and not the test. If the file could not
             // be opened, the loop would go on with an undamaged catalog and fail at the exit
             // code.
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // Relies on a page size of 4096 bytes, SQLite's default, so that exactly the last
             // page is overwritten. The start of the file, which holds the header, stays whole:
             // the file is still recognised as a database and the fault has to be found by reading
             // on.
             ASSERT_TRUE(f.seek(f.size() - 4096));
             f.write(QByteArray(4096, '\xA5'));
         },
         "is damaged"},
        {"company of no instance",
         [&] { ExecutaSqlite(ficheiro, "PRAGMA foreign_keys = OFF; INSERT INTO companies VALUES (99, 'X', 'X', 'X')", false); },
         "table companies points at rows that are not there"},
        {"name edited by hand", [&] { ExecutaSqlite(ficheiro, "UPDATE companies SET name = 'a' || char(10) || 'b'", false); },
         "\"a\\nb\""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Every case needs a catalog of its own, or the damage of the one before would be the
        // first fault found. In the first round there is nothing to remove, which is accepted too.
        ASSERT_TRUE(QDir(Casa()).removeRecursively() || !QFileInfo::exists(Casa()));
        ASSERT_EQ(Corre({"create"}).codigo, 0);
        ASSERT_EQ(Corre({"install", "A6", "C"}).codigo, 0);
        const QString pasta = mCasa.path() + "/empresas";
        ASSERT_EQ(Corre({"instance", "add", "--release", "A6", "--name", "Sede", "--sqlite", pasta}).codigo, 0);
        // The same name and the same folder as the instance above, but in the other product line.
        // Neither counts as a fault, as the sound case shows.
        ASSERT_EQ(Corre({"instance", "add", "--release", "A6", "--line", "1", "--name", "Sede", "--sqlite", pasta}).codigo, 0);
        ASSERT_EQ(Corre({"instance", "add", "--release", "C", "--name", "Terceira", "--sqlite", pasta}).codigo, 0);
        ASSERT_EQ(Corre({"company", "add", "--release", "A6", "--instance", "Sede", "--code", "001", "--name", "Alfa"}).codigo, 0);
        ASSERT_EQ(Corre({"company", "add", "--release", "C", "--instance", "Terceira", "--code", "XYZ", "--name", "Xis"}).codigo, 0);
        ASSERT_EQ(Corre({"year", "add", "--release", "C", "--instance", "Terceira", "--code", "XYZ", "--year", "2025"}).codigo, 0);
        // After the last command and before the snapshot, so that the comparison below sees only
        // what `check` itself did.
        c.estraga();
        const QStringList antes = Estado();
        const Saida s = Corre({"check"});
        // `nome` is a `const char*`, and comparing it directly would compare addresses. Turned
        // into a `std::string` it compares the text.
        EXPECT_EQ(s.codigo, std::string(c.nome) == "sound" ? 0 : 1) << s.erros.toStdString();
        // The good report and the faults may arrive on different streams. Joining them lets one
        // check serve both kinds of case, and the exit code tells them apart.
        EXPECT_TRUE((s.saida + s.erros).contains(c.diz)) << s.saida.toStdString() << s.erros.toStdString();
        EXPECT_TRUE((s.saida + s.erros).contains(ficheiro)) << s.saida.toStdString() << s.erros.toStdString();
        EXPECT_EQ(Estado(), antes) << "checking changes nothing";
    }
}

// company import: a CSV file's companies in one transaction, each row held
// to what company add and year add check; one refused row refuses the file.
class Importacao : public Admin {
protected:
    // Runs before each import test. The companies 001 in Sede and AAA in Terceira are there for
    // imported rows to collide with. Neither is given a database, so any database file found later
    // was made by the import. A failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_EQ(Corre({"create"}).codigo, 0);
        ASSERT_EQ(Corre({"install", "A6", "C"}).codigo, 0);
        ASSERT_EQ(Corre({"instance", "add", "--release", "A6", "--name", "Sede", "--sqlite", Pasta()}).codigo, 0);
        ASSERT_EQ(Corre({"instance", "add", "--release", "C", "--name", "Terceira", "--sqlite", Pasta() + "/c"}).codigo, 0);
        ASSERT_EQ(Corre({"company", "add", "--release", "A6", "--instance", "Sede", "--code", "001", "--name", "Alfa"}).codigo, 0);
        ASSERT_EQ(Corre({"company", "add", "--release", "C", "--instance", "Terceira", "--code", "AAA", "--name", "A"}).codigo, 0);
    }
    // Below `mCasa`, so that `Estado` also sees databases an import might leave behind, not only
    // the catalog.
    QString Pasta() const { return mCasa.path() + "/empresas"; }

    // Writes `conteudo` to a CSV file byte for byte and imports it into the instance. It takes
    // bytes, not a string, so that a case can hold text that is not UTF-8. The options in `mais`
    // go before the file name, which comes last.
    Saida Importa(const char* versao, const char* instancia, const QByteArray& conteudo, QStringList mais = {})
    {
        // Outside the installation, which the tests compare before and after.
        const QString ficheiro = mFora.path() + "/empresas.csv";
        // The same file serves every case of a test, so it is emptied first: rows left from a
        // longer case would otherwise follow a shorter one. It is closed before the run, because
        // the program must find the bytes on disk and not in this object's buffer.
        QFile f(ficheiro);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
        f.close();
        return Corre(QStringList{"company", "import", "--release", versao, "--instance", instancia} + mais + QStringList{ficheiro});
    }
    QTemporaryDir mFora;
};

// The file mixes what a reader can get wrong: a comma inside quotes, a doubled quote standing for
// one, an empty last field and a last row without a line end. The empty field in row 002 means the
// default database name, EMP002, while 003 and 004 name their own.
TEST_F(Importacao, EveryRowIsReadBackQuotedFieldsWhole)
{
    const Saida s = Importa("A6", "Sede",
                            "code,name,database\r\n"
                            "002,\"Beta, Lda\",\r\n"
                            "003,\"Gama \"\"G\"\"\",BASE3\r\n"
                            "004,Delta,BASE4",
                            {"--create-database"});
    ASSERT_EQ(s.codigo, 0) << s.erros.toStdString();
    auto c = Le();
    std::vector<std::array<QString, 3>> lidas;
    for (const Empresa& e : c->Empresas(c->ProcuraInstancia("A6", 0, "Sede")->id)) lidas.push_back({e.codigo, e.nome, e.baseDados});
    // Includes company 001 from `SetUp`, first by its code: importing adds to what the instance
    // holds and does not replace it.
    const std::vector<std::array<QString, 3>> esperadas{
        {"001", "Alfa", "EMP001"}, {"002", "Beta, Lda", "EMP002"}, {"003", "Gama \"G\"", "BASE3"}, {"004", "Delta", "BASE4"}};
    EXPECT_EQ(lidas, esperadas);
    for (const char* base : {"EMP002", "BASE3", "BASE4"}) EXPECT_TRUE(QFileInfo::exists(Pasta() + "/" + base + ".db")) << base;
    // `--create-database` applies to the imported rows only. Company 001 was added without a
    // database and must still have none.
    EXPECT_FALSE(QFileInfo::exists(Pasta() + "/EMP001.db")) << "a company already there is not touched";
}

TEST_F(Importacao, TheThirdLinesRowsAreACompanyInEachOfItsYears)
{
    // XYZ stands in two rows with the same name, which makes one company with two years. Its
    // second row must not be refused as a duplicate code. The file puts BBB last, and the expected
    // list below has it first, as the catalog gives the entries by code and then by year.
    const Saida s = Importa("C", "Terceira", "code,name,year\nXYZ,Xis,2024\nXYZ,Xis,2025\nBBB,\"B, b\",2025\n", {"--create-database"});
    ASSERT_EQ(s.codigo, 0) << s.erros.toStdString();
    auto c = Le();
    QStringList lidos;
    for (const Empresa& e : c->Exercicios(c->ProcuraInstancia("C", 1, "Terceira")->id))
        lidos << e.codigo + " " + QString::number(e.ano) + " " + e.nome + " " + e.baseDados;
    EXPECT_EQ(lidos, QStringList({"BBB 2025 B, b QVXBBB2025", "XYZ 2024 Xis QVXXYZ2024", "XYZ 2025 Xis QVXXYZ2025"}));
    for (const char* base : {"QVXBBB2025", "QVXXYZ2024", "QVXXYZ2025"}) EXPECT_TRUE(QFileInfo::exists(Pasta() + "/c/" + base + ".db")) << base;
}

TEST_F(Importacao, OneBadRowRefusesTheWholeFileNamingItsLineAndValue)
{
    {
        // Where the third row's database would go: the file is refused at
        // that row and the two before leave no file behind.
        QFile ocupado(Pasta() + "/EMP004.db");
        ASSERT_TRUE(ocupado.open(QIODevice::WriteOnly));
        ocupado.write("precious");
    }
    // Taken after the occupied file is in place, so the comparison also holds its content. A
    // refused import may neither replace that file nor delete it when it undoes its own work.
    const QStringList antes = Estado();
    struct Caso {
        const char* versao;
        const char* instancia;
        QByteArray conteudo;
        QString diz;
        QStringList mais = {};
    } casos[] = {
        {"A6", "Sede", "code,name,database\n002,Beta,\n0 3,Gama,\n", "line 3: A company code"},
        {"A6", "Sede", "code,name,database\n002,Beta,\n003,Gama,../x\n", "line 3: A database name must be 1 to 63 letters, digits or '_', not \"../x\""},
        // A line break inside quotes is one field of one row: refused as a
        // name on two lines, not read as two rows.
        {"A6", "Sede", "code,name,database\r\n002,\"Beta\r\nLda\",\r\n", "line 2: A company name must be 1 to 200 characters, without control characters or spaces at either end, not \"Beta\\r\\nLda\""},
        {"A6", "Sede", "code,name,database\n002,Beta,\n003,Gama,\n002,Outra,\n", "line 4: company code \"002\" is also at line 2"},
        {"A6", "Sede", "code,name,database\n002,Beta,\n001,Alfa de novo,\n", "line 3: Instance Sede already has a company with code 001"},
        {"A6", "Sede", "code,name,database\n002,Beta,\n003,Gama,\n004,Delta,\n", "line 4: " + Pasta() + "/EMP004.db already exists", {"--create-database"}},
        {"A6", "Sede", "code,name\n002,Beta\n", "line 1: the header of a file of release A6's companies is code,name,database, not \"code,name\""},
        {"A6", "Sede", "code,name,database\n002,Beta\n", "line 2: 2 fields where the header has 3"},
        {"A6", "Sede", "code,name,database\n002,Be\"ta,\n", "line 2: a quote inside a field without quotes"},
        {"A6", "Sede", "code,name,database\n002,\"Beta\"x,\n", "line 2: \"x\" after a closing quote"},
        {"A6", "Sede", "code,name,database\n002,Beta,\n003,\"Gama,\n", "line 3: a quote opened here is never closed"},
        {"A6", "Sede", "code,name,database\n002,Beta,\n003,G\xe1ma,\n", "line 3: the file is not UTF-8 text"},
        {"C", "Terceira", "code,name,year\nXYZ,Xis,2024\nXYZ,Xis,2024\n", "line 3: Company XYZ already has fiscal year 2024"},
        {"C", "Terceira", "code,name,year\nXYZ,Xis,2024\nXYZ,Outro,2025\n", "line 3: company XYZ is named \"Outro\" here and \"Xis\" at line 2"},
        {"C", "Terceira", "code,name,year\nXYZ,Xis,2024\nAAA,A,2025\n", "line 3: Instance Terceira already has a company with code AAA"},
        {"C", "Terceira", "code,name,year\nXYZ,Xis,0\n", "line 2: A fiscal year must be 1 to 9999, not 0"},
        {"C", "Terceira", "code,name,year\nXYZ,Xis,dois mil\n", "line 2: A fiscal year must be a whole number, not \"dois mil\""},
        {"C", "Terceira", "code,name,year\nXYZW,Xis,2025\n", "line 2: A company code of release C has exactly 3 characters"},
        {"C", "Terceira", "code,name,database\nXYZ,Xis,QVX\n", "the header of a file of release C's companies is code,name,year"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.conteudo.toStdString());
        const Saida s = Importa(c.versao, c.instancia, c.conteudo, c.mais);
        EXPECT_EQ(s.codigo, 1) << s.erros.toStdString();
        EXPECT_TRUE(s.erros.contains(c.diz)) << s.erros.toStdString();
        EXPECT_TRUE(s.erros.contains("empresas.csv")) << s.erros.toStdString();
        EXPECT_TRUE(s.erros.contains("nothing was imported")) << s.erros.toStdString();
        // Compared after each case, unlike a single check at the end, so a failure falls under the
        // trace of the content that caused it.
        EXPECT_EQ(Estado(), antes) << "nothing is written";
    }
}

// The platform finds a company's database by its code among every instance
// of the release's line: a code naming another database in another instance
// is refused by every writer, found by check when written by hand, and
// undone by company remove.
TEST_F(Admin, ACompanyCodeNamesOneDatabaseInEveryInstanceOfALine)
{
    ASSERT_EQ(Corre({"create"}).codigo, 0);
    ASSERT_EQ(Corre({"install", "A6"}).codigo, 0);
    const QString pasta = mCasa.path() + "/dados";
    ASSERT_EQ(Corre({"instance", "add", "--release", "A6", "--name", "DEFAULT", "--sqlite", pasta}).codigo, 0);
    // The README's server instance, in the same line.
    ASSERT_EQ(Corre({"instance", "add", "--release", "A6", "--name", "SERVER", "--pg-host", "db.example.com", "--pg-user",
                     "orvanta"}).codigo, 0);
    ASSERT_EQ(Corre({"instance", "add", "--release", "A6", "--line", "1", "--name", "L1", "--sqlite", pasta}).codigo, 0);
    ASSERT_EQ(Corre({"company", "add", "--release", "A6", "--instance", "DEFAULT", "--code", "001", "--name", "Alfa"}).codigo, 0);

    const QString recusa = "Company code 001 names database EMP001 in instance DEFAULT of release A6, product line 0, "
                           "not alfa: a code names one database in every instance of a release's line";
    QFile csv(mCasa.path() + "/empresas.csv");
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    // The first row is good and the second conflicts, so a refusal also has to drop company 002.
    // The file is closed before the snapshots below, which include it.
    csv.write("code,name,database\n002,Beta,\n001,Alfa,alfa\n");
    csv.close();
    const QStringList servidor{"--release", "A6", "--instance", "SERVER"};
    const QStringList escritas[] = {
        QStringList{"company", "add"} + servidor + QStringList{"--code", "001", "--name", "Alfa", "--database", "alfa"},
        QStringList{"company", "import"} + servidor + QStringList{csv.fileName()},
    };
    // Both ways of adding a company must give the same refusal, naming the instance that already
    // holds the code and its database. With the check in only one of them, the other would let the
    // conflict in.
    for (const QStringList& escrita : escritas) {
        const QStringList antes = Estado();
        const Saida s = Corre(escrita);
        EXPECT_EQ(s.codigo, 1) << escrita.join(' ').toStdString();
        EXPECT_TRUE(s.erros.contains(recusa)) << s.erros.toStdString();
        EXPECT_EQ(Estado(), antes) << "nothing written";
    }
    // The same database, or another line, is no conflict.
    EXPECT_EQ(Corre(QStringList{"company", "add"} + servidor + QStringList{"--code", "001", "--name", "Alfa"}).codigo, 0);
    EXPECT_EQ(Corre({"company", "add", "--release", "A6", "--line", "1", "--instance", "L1", "--code", "001", "--name",
                     "Alfa", "--database", "alfa"}).codigo, 0);
    // Shows the catalog sound before it is edited, so the fault found later can only come from the
    // edit.
    EXPECT_EQ(Corre({"check"}).codigo, 0);

    {
        // Writes straight to the table, because the program's own commands would refuse this row.
        // The block drops the catalog object before the program runs again and has to read the
        // change.
        auto c = Catalogo::Abre(Casa(), Catalogo::Modo::Escrita);
        c->Bd().Executa("UPDATE companies SET database = 'alfa' WHERE instance_id = "
                        "(SELECT id FROM instances WHERE name = 'SERVER')");
    }
    const Saida verificacao = Corre({"check"});
    EXPECT_EQ(verificacao.codigo, 1);
    // Looked for as separate pieces, so the test does not depend on the order in which the
    // instances are listed between the parentheses.
    for (const char* parte : {"holds company code \"001\" naming different databases in the instances of release A6, "
                              "product line 0 (", "DEFAULT: EMP001", "SERVER: alfa"})
        EXPECT_TRUE(verificacao.erros.contains(parte)) << verificacao.erros.toStdString();
    const Saida remove = Corre(QStringList{"company", "remove"} + servidor + QStringList{"--code", "001"});
    EXPECT_EQ(remove.codigo, 0) << remove.erros.toStdString();
    // The whole output, not a part of it: for a release without fiscal years no count of years may
    // be added to the sentence.
    EXPECT_EQ(remove.saida, "Removed company 001 from instance SERVER; no database was deleted\n");
    EXPECT_EQ(Corre({"check"}).codigo, 0);
}

// Removing takes the rows out of the catalog, in one transaction, and never
// a database file; an instance holding anything goes only when told so.
TEST_F(Admin, RemovingAnInstanceOrACompanyTakesItsRowsAndNoDatabase)
{
    // Sets up one instance with a user, a company and two years with databases, then removes
    // things step by step. Release C is used because its companies have years, so that removing
    // one has rows of a further table to take along.
    ASSERT_EQ(Corre({"create"}).codigo, 0);
    ASSERT_EQ(Corre({"install", "C"}).codigo, 0);
    const QString pasta = mCasa.path() + "/anos";
    const QStringList instancia{"--release", "C", "--instance", "ANOS"};
    ASSERT_EQ(Corre({"instance", "add", "--release", "C", "--name", "ANOS", "--sqlite", pasta}).codigo, 0);
    ASSERT_EQ(Corre(QStringList{"user", "add"} + instancia + QStringList{"--name", "ana"}, "pw\n").codigo, 0);
    ASSERT_EQ(Corre(QStringList{"company", "add"} + instancia + QStringList{"--code", "001", "--name", "Um"}).codigo, 0);
    for (const char* ano : {"2024", "2025"})
        ASSERT_EQ(Corre(QStringList{"year", "add"} + instancia + QStringList{"--code", "001", "--year", ano,
                                                                              "--create-database"}).codigo, 0);
    // The files that every step must leave in place. Each name is QVX, the code and the year: 001
    // and 2024 give QVX0012024.
    const QStringList bases{pasta + "/QVX0012024.db", pasta + "/QVX0012025.db"};

    // The order of the cases matters. Company 001 goes with its two years and cannot be removed
    // twice. Company 002 then takes its place, so that the instance again holds one user and one
    // company, which the refusal and the final removal both count.
    struct Caso {
        QStringList argumentos;
        int codigo;
        QString diz;  // on standard output when it succeeds, else on standard error
    } casos[] = {
        {QStringList{"company", "remove"} + instancia + QStringList{"--code", "001"}, 0,
         "Removed company 001 from instance ANOS, with its 2 fiscal years; no database was deleted"},
        {QStringList{"company", "remove"} + instancia + QStringList{"--code", "001"}, 1,
         "Instance ANOS has no company with code \"001\""},
        {QStringList{"company", "add"} + instancia + QStringList{"--code", "002", "--name", "Dois"}, 0, "Added company 002"},
        {QStringList{"instance", "remove"} + instancia, 1,
         "Instance ANOS holds 1 user and 1 company; give --with-contents to remove the instance with all it holds (no "
         "database is ever deleted); nothing was removed"},
        {QStringList{"instance", "remove", "--release", "C", "--instance", "OUTRA"}, 1, "There is no instance \"OUTRA\""},
        {QStringList{"instance", "remove", "--release", "C"}, 2, "--instance"},
        {QStringList{"instance", "remove", "--with-contents"} + instancia, 0,
         "Removed instance ANOS of release C, product line 1, with its 1 user and 1 company; no database was deleted "
         "(sqlite " + pasta + ")"},
    };
    for (const Caso& c : casos) {
        const QStringList antes = Estado();
        const Saida s = Corre(c.argumentos);
        EXPECT_EQ(s.codigo, c.codigo) << c.argumentos.join(' ').toStdString() << "\n" << s.erros.toStdString();
        // The table has one text for each case, and the exit code decides where it must be: on
        // standard output when the command succeeded, on standard error when it was refused.
        EXPECT_TRUE((c.codigo == 0 ? s.saida : s.erros).contains(c.diz))
            << c.argumentos.join(' ').toStdString() << "\n" << s.saida.toStdString() << s.erros.toStdString();
        if (c.codigo != 0) {
            EXPECT_EQ(Estado(), antes) << c.argumentos.join(' ').toStdString();
        }
        // Checked after every case, refused or not, and also after the company and the instance
        // that used the files have left the catalog.
        for (const QString& b : bases) EXPECT_TRUE(QFileInfo::exists(b)) << b.toStdString();
    }
    auto c = Le();
    EXPECT_FALSE(c->ProcuraInstancia("C", 1, "ANOS"));
    // The instance being gone does not show that what hung on it went too. These counts cover the
    // whole catalog, so a user or a year left without its instance would show here.
    EXPECT_EQ(c->VerificaTudo().utilizadores, 0);
    EXPECT_EQ(c->VerificaTudo().exercicios, 0);
}

// An ODBC connection string the driver manager could not take whole with a
// company's database added is refused when the instance is added.
TEST_F(Admin, AnOdbcConnectionStringIsRefusedBeyondWhatTheDriverManagerTakes)
{
    // Tries the two lengths on either side of the limit, one unit apart, so that a limit off by
    // one in either direction fails.
    ASSERT_EQ(Corre({"create"}).codigo, 0);
    ASSERT_EQ(Corre({"install", "A6"}).codigo, 0);
    const QString comeco = "DSN=orvanta;Description=";
    struct Caso {
        const char* nome;
        qsizetype tamanho;
        int codigo;
    } casos[] = {{"CABE", 32684, 0}, {"NAO_CABE", 32685, 1}};
    for (const Caso& c : casos) {
        // Pads the description until the whole string has the length wanted: the opening is 24
        // characters, so a length of 32684 takes 32660 times the letter d. `QString` counts in
        // UTF-16 units, the unit the message uses too.
        const QString ligacao = comeco + QString(c.tamanho - comeco.size(), u'd');
        const Saida s = Corre({"instance", "add", "--release", "A6", "--name", c.nome, "--odbc", ligacao});
        EXPECT_EQ(s.codigo, c.codigo) << c.nome << " " << s.erros.toStdString();
        // The catalog must agree with the exit code: the string that fits is stored, and the
        // refused one leaves no instance behind.
        EXPECT_EQ(Le()->ProcuraInstancia("A6", 0, c.nome).has_value(), c.codigo == 0) << c.nome;
        if (c.codigo != 0) {
            EXPECT_TRUE(s.erros.contains("is 32685 UTF-16 units long")) << s.erros.toStdString();
        }
    }
}
