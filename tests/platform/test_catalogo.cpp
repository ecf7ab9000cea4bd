// The catalog file: creation, the checks made on opening, what it accepts and
// refuses, and that secrets never reach the file in clear.
#include "Falha.h"
#include "InstalacaoTeste.h"
#include "ModosTeste.h"
#include "platform/base/ErrosPlataforma.h"
#include "platform/catalog/ChavesAcesso.h"
#include "platform/catalog/Nomes.h"
#include "platform/catalog/Segredos.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace orv;
using namespace Qt::StringLiterals;

namespace {

// EXPECT and not ASSERT, because an ASSERT returns without a value and so compiles only in a void
// function. A file that does not open is recorded as a failure and read as empty, so a later check
// that some text is absent from it cannot turn the test green.
QByteArray Conteudo(const QString& ficheiro)
{
    QFile f(ficheiro);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// Overwrites in place: ReadWrite creates a missing file but does not truncate an existing one, so
// the bytes before `posicao` and after the written ones stay as they were. With empty `dados` it
// merely makes sure the file exists. A failed ASSERT leaves this helper alone; the calling test
// goes on, marked as failed.
void Escreve(const QString& ficheiro, const QByteArray& dados, qint64 posicao = 0)
{
    QFile f(ficheiro);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(posicao));
    ASSERT_EQ(f.write(dados), dados.size());
}

// Runs one statement on a SQLite file with the bare library.
void ExecutaBruto(const QString& ficheiro, const char* sql)
{
    sqlite3* bd = nullptr;
    ASSERT_EQ(sqlite3_open(ficheiro.toUtf8().constData(), &bd), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(bd, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(bd);
    sqlite3_close(bd);
}

// An ODBC instance of release A6, line 0, not yet added.
Instancia InstanciaOdbc(const QString& nome, const QString& ligacao)
{
    // The string is taken as given, unchecked, so that a test can hand AdicionaInstancia one it
    // must refuse. The id means nothing until the catalog gives back the stored instance.
    Instancia i;
    i.versao = "A6";
    i.nome = nome;
    i.tipo = Instancia::Tipo::Odbc;
    i.ligacaoOdbc = ligacao;
    return i;
}

}  // namespace

TEST(Catalogo, InstallationFolderComesFromOrvantaHome)
{
    // No catalog is made here: the folder alone is enough, since both functions only work out
    // paths.
    InstalacaoTeste instalacao({.catalogo = false});
    EXPECT_EQ(Catalogo::PastaInstalacao(), instalacao.Pasta());
    EXPECT_EQ(Catalogo::FicheiroCatalogo(instalacao.Pasta()), instalacao.Pasta() + "/catalog.db");
    qunsetenv("ORVANTA_HOME");
    // The value is kept before the variable is unset. Both variables must be gone for the home
    // folder's default to be reached, and the machine running the test may have XDG_DATA_HOME set.
    const QByteArray xdg = qgetenv("XDG_DATA_HOME");
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Catalogo::PastaInstalacao(), QDir::homePath() + "/.local/share/orvanta");
    // Put back for the tests that follow in this process, which share its environment.
    if (!xdg.isEmpty()) qputenv("XDG_DATA_HOME", xdg);
}

TEST(Catalogo, AnOrvantaHomeThatIsNotUtf8IsRefusedNotReadAsAnotherFolder)
{
    InstalacaoTeste instalacao({.catalogo = false});
    // The byte 0xFF occurs in no UTF-8 text. Decoded leniently it would become a replacement
    // character and name another folder, so the variable is set as raw bytes through qputenv, not
    // through a QString.
    qputenv("ORVANTA_HOME", instalacao.Pasta().toUtf8() + "/casa\xff");
    const Falha f = FalhaDe([] { Catalogo::PastaInstalacao(); });
    EXPECT_EQ(f.numero, ErroPlataforma::CatalogoInacessivel);
    EXPECT_TRUE(f.descricao.contains("ORVANTA_HOME")) << f.descricao.toStdString();
    // The text looked for is a backslash, an x and two F's: the message shows the bad byte
    // escaped, so that whoever set the variable can find it.
    EXPECT_TRUE(f.descricao.contains("casa\\xFF")) << f.descricao.toStdString();
}

TEST(Catalogo, CreatesOnceAndOpensInBothModes)
{
    // Starts without a catalog, otherwise the first Cria would already answer JaExiste.
    InstalacaoTeste instalacao({.catalogo = false});
    Catalogo::Cria(instalacao.Pasta());
    // A second creation must refuse and leave the first catalog there, which the two openings
    // after it then confirm.
    EXPECT_EQ(FalhaDe([&] { Catalogo::Cria(instalacao.Pasta()); }).numero, ErroPlataforma::JaExiste);
    EXPECT_NO_THROW(Catalogo::Abre(instalacao.Pasta(), Catalogo::Modo::Leitura));
    EXPECT_NO_THROW(Catalogo::Abre(instalacao.Pasta(), Catalogo::Modo::Escrita));
    // Read with a connection outside the catalog's own code, so the number is the one really
    // stored in the file's header.
    EXPECT_EQ(ConsultaSqlite(instalacao.FicheiroCatalogo(), "PRAGMA user_version"), "3");
}

// Opening for reading checks every page once for each state of the file:
// the window opens the catalog for its list and again for every run. A page
// damaged after a sound opening, by a write that is not SQLite's and leaves
// its change counter as it was, is refused at the next opening in the same
// process.
TEST(Catalogo, APageDamagedAfterASoundOpeningIsRefusedAtTheNext)
{
    InstalacaoTeste instalacao;
    const Instancia a6 = instalacao.Instancia("A6", 0, "DEFAULT");
    // Enough companies, codes 0000 to 0299, for the file to grow well past its first pages. With a
    // handful, the last page could be one that opening reads anyway, and the test would no longer
    // show that the page check is what finds the damage.
    for (int i = 0; i < 300; ++i) {
        const QString codigo = QString::number(i).rightJustified(4, u'0');
        instalacao.Catalogo().AdicionaEmpresa(a6, {codigo, "Empresa " + codigo, "E" + codigo});
    }
    // The first opening for reading has to pass, and so does the second on the unchanged file.
    // Without these two, the refusal at the end could come from a catalog that was bad from the
    // start.
    EXPECT_NO_THROW(Catalogo::Abre(instalacao.Pasta(), Catalogo::Modo::Leitura));
    EXPECT_NO_THROW(Catalogo::Abre(instalacao.Pasta(), Catalogo::Modo::Leitura)) << "the same state, sound";
    {
        // The last page: an index no opening reads but the page check.
        QFile f(instalacao.FicheiroCatalogo());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Aims at the last page, taking pages of 4096 bytes: in a file of 40960 bytes the write
        // begins at 36864 and ends exactly at the end. The file keeps its length, so neither its
        // size nor SQLite's change counter tells the damaged state from the sound one.
        ASSERT_TRUE(f.seek(f.size() - 4096));
        ASSERT_EQ(f.write(QByteArray(4096, '\xA5')), 4096);
    }
    // The block above has closed the file, and so flushed QFile's buffer, before this opening
    // looks at it.
    const Falha f = FalhaDe([&] { Catalogo::Abre(instalacao.Pasta(), Catalogo::Modo::Leitura); });
    EXPECT_EQ(f.numero, ErroPlataforma::CatalogoInvalido);
    EXPECT_TRUE(f.descricao.contains("is damaged")) << f.descricao.toStdString();
}

// A catalog as version 1 wrote it: its instances table knew two kinds.
constexpr const char* kInstanciasVersao1 = R"sql(
CREATE TABLE instances_1 (
    id INTEGER PRIMARY KEY, release TEXT NOT NULL, line INTEGER NOT NULL, name TEXT NOT NULL COLLATE NOCASE,
    kind TEXT NOT NULL CHECK (kind IN ('sqlite', 'postgresql')), folder TEXT, host TEXT, port INTEGER, db_user TEXT,
    UNIQUE (release, line, name),
    CHECK ((kind = 'sqlite' AND folder IS NOT NULL) OR
           (kind = 'postgresql' AND host IS NOT NULL AND port IS NOT NULL AND db_user IS NOT NULL)));
INSERT INTO instances_1 SELECT id, release, line, name, kind, folder, host, port, db_user FROM instances;
DROP TABLE instances;
ALTER TABLE instances_1 RENAME TO instances;
PRAGMA user_version = 1;
)sql";

TEST(Catalogo, AVersion1CatalogIsReadAsItIsAndBroughtUpToDateOnWriting)
{
    // The catalog is filled through today's code and then taken back to version 1, so that the
    // instance, company and user to be kept are ordinary rows.
    InstalacaoTeste instalacao;
    const Instancia a6 = instalacao.Instancia("A6", 0, "DEFAULT");
    instalacao.Catalogo().AdicionaEmpresa(a6, {"001", "Alfa", "E001"});
    instalacao.Utilizador(a6, "ana", "pw", true);
    // The catalog is closed before the bare connection rebuilds a table under it: an open one
    // could hold a lock or go on with the old schema.
    instalacao.Fecha();
    // The script drops the instances table while companies and users still point at it. SQLite
    // leaves foreign keys unenforced by default, so the drop does not cascade to them, and since
    // they refer to the table by name they find the renamed copy, whose rows kept their ids.
    ExecutaBruto(instalacao.FicheiroCatalogo(), kInstanciasVersao1);
    // Makes sure the script ran to its last statement. Had it stopped earlier, the rest would test
    // a current catalog and pass without proving anything.
    ASSERT_EQ(ConsultaSqlite(instalacao.FicheiroCatalogo(), "PRAGMA user_version"), "1");
    {
        // Reading changes nothing: the components read it as it is.
        auto leitura = Catalogo::Abre(instalacao.Pasta(), Catalogo::Modo::Leitura);
        ASSERT_EQ(leitura->Instancias().size(), 1u);
        EXPECT_EQ(leitura->Empresas(a6.id).size(), 1u);
    }
    // Asked after the reading catalog has gone out of scope, so a change made while closing would
    // show too.
    EXPECT_EQ(ConsultaSqlite(instalacao.FicheiroCatalogo(), "PRAGMA user_version"), "1");
    auto escrita = Catalogo::Abre(instalacao.Pasta(), Catalogo::Modo::Escrita);
    // One opening for writing goes from 1 straight to 3, through both changes of schema.
    EXPECT_EQ(ConsultaSqlite(instalacao.FicheiroCatalogo(), "PRAGMA user_version"), "3");
    // Every instance keeps its id, and what pointed at it still does.
    const auto lida = escrita->ProcuraInstancia("A6", 0, "DEFAULT");
    ASSERT_TRUE(lida);
    // The id matters most: companies and users hold it as their foreign key, so a row copied under
    // a new id would leave them belonging to nothing, or to another instance.
    EXPECT_EQ(lida->id, a6.id);
    EXPECT_EQ(lida->pasta, a6.pasta);
    EXPECT_EQ(escrita->Login(a6.id, "ana", "pw"), ResultadoLogin::Aceite);
    EXPECT_EQ(escrita->Empresas(a6.id).size(), 1u);
    // foreign_key_check gives one row for each reference that points nowhere, so an empty answer
    // means that none was lost in the rebuild.
    EXPECT_EQ(ConsultaSqlite(instalacao.FicheiroCatalogo(), "PRAGMA foreign_key_check"), "");
    // Cascades still reach the users and companies of a removed instance.
    ExecutaBruto(instalacao.FicheiroCatalogo(), "PRAGMA foreign_keys = ON; DELETE FROM instances");
    // Zero companies shows that the rebuilt table is still the parent named by their ON DELETE
    // CASCADE. The bare connection had to turn foreign keys on for itself, in the same text as the
    // DELETE.
    EXPECT_EQ(ConsultaSqlite(instalacao.FicheiroCatalogo(), "SELECT count(*) FROM companies"), "0");
    Instancia odbc = InstanciaOdbc("Fonte", "DSN=orvanta");
    // The version 1 table had a CHECK allowing just 'sqlite' and 'postgresql'. That this kind is
    // accepted proves the table itself was rebuilt, not merely the version number raised.
    EXPECT_NO_THROW(escrita->AdicionaInstancia(odbc));
}

// A catalog of version 2 has no flag for a password asked at run time: it
// is read as asking none, and opening it for writing adds the flag, off.
TEST(Catalogo, AVersion2CatalogAsksNoPasswordAndIsGivenTheFlagOnWriting)
{
    InstalacaoTeste instalacao;
    Instancia odbc = InstanciaOdbc("Fonte", "DSN=orvanta");
    // Takes back the stored instance for its id, which the check after the upgrade compares.
    odbc = instalacao.Catalogo().AdicionaInstancia(odbc);
    instalacao.Fecha();
    // Undoes exactly what version 3 added, the column and the number. If the column stayed and the
    // number alone were lowered, reading a table without the flag would not be tried.
    ExecutaBruto(instalacao.FicheiroCatalogo(), "ALTER TABLE instances DROP COLUMN ask_password; PRAGMA user_version = 2");
    {
        auto leitura = Catalogo::Abre(instalacao.Pasta(), Catalogo::Modo::Leitura);
        const auto lida = leitura->ProcuraInstancia("A6", 0, "Fonte");
        ASSERT_TRUE(lida);
        // The column is missing from the table here, so False comes from the reader's handling of
        // an older version and not from a stored value.
        EXPECT_FALSE(lida->pedePassword);
        EXPECT_EQ(lida->ligacaoOdbc, "DSN=orvanta");
    }
    EXPECT_EQ(ConsultaSqlite(instalacao.FicheiroCatalogo(), "PRAGMA user_version"), "2");
    auto escrita = Catalogo::Abre(instalacao.Pasta(), Catalogo::Modo::Escrita);
    EXPECT_EQ(ConsultaSqlite(instalacao.FicheiroCatalogo(), "PRAGMA user_version"), "3");
    // Id and flag are joined into one text, for example "1 0", so a single query shows that the
    // row kept its id and that the new flag is 0 and not NULL.
    EXPECT_EQ(ConsultaSqlite(instalacao.FicheiroCatalogo(), "SELECT id || ' ' || ask_password FROM instances"),
              QString::number(odbc.id) + " 0");
    // The connection that upgraded the schema must be able to use the new column at once, without
    // being opened again.
    escrita->MudaPedePassword(odbc, true);
    EXPECT_TRUE(escrita->ProcuraInstancia("A6", 0, "Fonte")->pedePassword);
}

// Only PostgreSQL and ODBC logins have a password to ask for; the flag is
// all that is stored, and it can be changed either way.
TEST(Catalogo, APasswordAskedAtRunTimeIsAFlagOfAServersInstance)
{
    InstalacaoTeste instalacao;
    Instancia pg;
    pg.versao = "A6";
    pg.nome = "Servidor";
    pg.tipo = Instancia::Tipo::Postgres;
    pg.servidor = "db";
    pg.utilizadorBd = "orvanta";
    pg.pedePassword = true;
    pg = instalacao.Catalogo().AdicionaInstancia(pg);
    // Looked up again instead of trusting the returned struct, so the flag is known to have been
    // stored.
    EXPECT_TRUE(instalacao.Catalogo().ProcuraInstancia("A6", 0, "Servidor")->pedePassword);
    instalacao.Catalogo().MudaPedePassword(pg, false);
    EXPECT_FALSE(instalacao.Catalogo().ProcuraInstancia("A6", 0, "Servidor")->pedePassword);
    // A SQLite instance that was accepted is taken as the model, then given the flag and a new
    // name. Without the new name the refusal might be JaExiste for "Ficheiros", and the flag would
    // not have been judged.
    Instancia sqlite = instalacao.Instancia("A6", 0, "Ficheiros");
    sqlite.pedePassword = true;
    sqlite.nome = "Outra";
    const Falha f = FalhaDe([&] { instalacao.Catalogo().AdicionaInstancia(sqlite); });
    EXPECT_EQ(f.numero, ErroPlataforma::ValorInvalido);
    EXPECT_TRUE(f.descricao.contains("SQLite")) << f.descricao.toStdString();
    // The same rule holds by the second way in: changing the flag of a stored instance is refused
    // just as adding one with it is.
    EXPECT_EQ(FalhaDe([&] { instalacao.Catalogo().MudaPedePassword(instalacao.Catalogo().ExigeInstancia("A6", 0, "Ficheiros", "t"), true); })
                  .numero,
              ErroPlataforma::ValorInvalido);
    // The refused change must leave nothing behind in the stored row.
    EXPECT_FALSE(instalacao.Catalogo().ProcuraInstancia("A6", 0, "Ficheiros")->pedePassword);
}

TEST(Catalogo, AnOdbcConnectionStringIsHeldToWhatAnInstanceMayStore)
{
    InstalacaoTeste instalacao;
    // "DSN=orvanta;Description=" is 24 characters, so this string is exactly as long as the limit,
    // 32684 units. One more d gives the 32685 of the message below, and 32768 more give 65452, a
    // length that no longer fits in a signed 16-bit number. Up to the driver manager's 32767 there
    // are 83 units left for the database.
    const QString comprida = "DSN=orvanta;Description=" + QString(kMaximoLigacaoOdbc - 24, u'd');
    // Each case pairs a string with a piece of the refusal's text. The number is ValorInvalido for
    // every refusal, so the text is what tells whether the right rule refused it: password,
    // secret, database, length or syntax.
    struct Caso {
        QString ligacao;
        const char* diz;  // empty: accepted
    } casos[] = {
        {"DSN=orvanta", ""},
        // As long as the driver manager takes it with any company's database, and longer.
        {comprida, ""},
        {comprida + "d", "is 32685 UTF-16 units long"},
        {comprida + QString(32768, u'd'), "the 32767 the ODBC driver manager takes whole"},
        {"Driver={ODBC Driver 18 for SQL Server};Server=tcp:db,1433;Trusted_Connection=yes;", ""},
        {"DRIVER={FreeTDS};SERVER=db;PORT=1433;UID=orvanta;TDS_Version=7.4", ""},
        {"Driver={x;y}}z};Server=a", ""},
        // A stored password, however it is written.
        {"DSN=orvanta;PWD=segredo", "password"},
        {"DSN=orvanta;pwd=segredo", "password"},
        {"DSN=orvanta; Password = segredo", "password"},
        {"DSN=orvanta;PASSWORD={se;gredo}", "password"},
        {"Driver={x};Options={UID=a;PWD=b}", "password"},
        {"Driver={x};ConnSettings={SET x=1};pWd={b}", "password"},
        // Secrets under other names, nested in a value too.
        {"Driver={PostgreSQL Unicode};Servername=db;pqopt={sslmode=require sslpassword=segredo}", "secret (\"sslpassword\")"},
        {"Driver={PostgreSQL Unicode};pqopt={sslmode=require password=segredo}", "secret"},
        {"Driver={ODBC Driver 18 for SQL Server};KeystorePrincipalId=a;KeystoreSecret=segredo", "\"KeystoreSecret\""},
        {"Driver={DataDirect};AEKeyStoreClientSecret={segredo}", "secret"},
        {"DSN=o;Passwd=segredo", "secret"},
        {"DSN=o;PWD2=segredo", "secret"},
        {"DSN=o;SSL-KEY-PWD=segredo", "secret"},
        {"DSN=o;Auth_AccessToken=segredo", "secret"},
        {"Driver={x};Options={UID=a;Key Passphrase=segredo}", "secret"},
        // Not secrets: an identity, a way to log in, words in a value.
        {"Driver={ODBC Driver 18 for SQL Server};KeystorePrincipalId=a;Authentication=ActiveDirectoryPassword", ""},
        {"DSN=o;Description=no password here, no database either", ""},
        // The company's database is added; one here would be the one used.
        {"DSN=orvanta;Database=EMP001", "DATABASE"},
        {"DSN=orvanta; database ={EMP001}", "DATABASE"},
        // Each driver's spelling of it, nested in a value too.
        {"DSN=orvanta;DB=EMP001", "DATABASE (\"DB\")"},
        {"Driver={FreeTDS};Server=db;Initial Catalog=EMP001", "DATABASE (\"Initial Catalog\")"},
        {"Driver={x};InitialCatalog=EMP001", "DATABASE"},
        {"Driver={x};DatabaseName=EMP001", "DATABASE"},
        {"Driver={x};Default Database=EMP001", "DATABASE"},
        {"Driver={ODBC Driver 18 for SQL Server};AttachDBFileName=/srv/e.mdf", "DATABASE"},
        {"Driver={PostgreSQL Unicode};pqopt={sslmode=require dbname=EMP001}", "DATABASE (\"dbname\")"},
        {"Driver={x};Options={UID=a;Db=EMP001}", "DATABASE"},
        {"Driver={x};DBQ=tns;DbPort=1;DBA=x", ""},
        {"Server=db;UID=a", "names no DRIVER, DSN or FILEDSN"},
        {"", "is empty"},
        {"DSN=a;Server={db", "brace that is not closed"},
        {"DSN=a;Server={db}x", "after a closing brace"},
        {"DSN=a;Trusted", "KEY=value"},
        {"DSN=a;\nUID=b", "control character"},
    };
    for (const Caso& c : casos) {
        // All cases share one catalog and the accepted ones stay in it, so each needs a name of
        // its own, taken here from the string's hash. With one fixed name, the second accepted
        // string would fail as JaExiste.
        const Instancia i = InstanciaOdbc(QString("I") + QString::number(qHash(c.ligacao)), c.ligacao);
        const Falha f = FalhaDe([&] { instalacao.Catalogo().AdicionaInstancia(i); });
        if (!*c.diz) {
            // Number 0 is what FalhaDe gives when nothing was raised. The string is cut to 80
            // characters in the messages because some cases are tens of thousands long.
            EXPECT_EQ(f.numero, 0) << c.ligacao.left(80).toStdString() << ": " << f.descricao.toStdString();
            continue;
        }
        EXPECT_EQ(f.numero, ErroPlataforma::ValorInvalido) << c.ligacao.left(80).toStdString();
        EXPECT_TRUE(f.descricao.contains(c.diz)) << c.ligacao.left(80).toStdString() << ": " << f.descricao.toStdString();
        // The message may name the key, as in "KeystoreSecret", but not repeat its value: error
        // texts end up on screens and in logs.
        EXPECT_FALSE(f.descricao.contains("segredo")) << "a refused password is not shown back";
    }
}

TEST(Catalogo, ReadOnlyOpeningCannotWrite)
{
    InstalacaoTeste instalacao;
    // The fixture's own catalog is closed first, so the only connection left is the one opened for
    // reading.
    instalacao.Fecha();
    auto leitura = Catalogo::Abre(instalacao.Pasta(), Catalogo::Modo::Leitura);
    // An instance with nothing wrong in it: a known release, a name and an absolute folder. The
    // refusal can then come only from the way the catalog was opened, and its number is
    // CatalogoInacessivel and not ValorInvalido.
    Instancia i;
    i.versao = "A6";
    i.nome = "X";
    i.pasta = instalacao.Pasta();
    EXPECT_EQ(FalhaDe([&] { leitura->AdicionaInstancia(i); }).numero, ErroPlataforma::CatalogoInacessivel);
}

TEST(Catalogo, RefusesWhatIsNotAGoodCatalog)
{
    struct Caso {
        const char* nome;
        // Spoils a closed catalog, given its path. It may delete, replace, resize or edit the
        // file, because every case gets an installation of its own.
        std::function<void(const QString& ficheiro)> estraga;
        int32_t numero;
        const char* diz;
        // Found on opening for reading and by the whole check; opening for
        // writing leaves it to the first query that reads the page.
        bool soAoLer = false;
    } casos[] = {
        {"missing", [](const QString& f) { QFile::remove(f); }, ErroPlataforma::CatalogoInacessivel, "no ORVANTA installation"},
        {"text file", [](const QString& f) { QFile::remove(f); Escreve(f, QByteArray(8192, 'x')); },
         ErroPlataforma::CatalogoInvalido, "not a database"},
        {"empty file", [](const QString& f) { QFile::resize(f, 0); }, ErroPlataforma::CatalogoInvalido, "not an ORVANTA catalog"},
        {"another program's database", [](const QString& f) { ExecutaBruto(f, "PRAGMA application_id = 42"); },
         ErroPlataforma::CatalogoInvalido, "not an ORVANTA catalog"},
        {"newer schema", [](const QString& f) { ExecutaBruto(f, "PRAGMA user_version = 7"); },
         ErroPlataforma::CatalogoInvalido, "newer"},
        {"table dropped", [](const QString& f) { ExecutaBruto(f, "PRAGMA foreign_keys = OFF; DROP TABLE fiscal_years"); },
         ErroPlataforma::CatalogoInvalido, "fiscal_years"},
        // Page 2 holds the first table's b-tree; garbage over it is what a
        // torn write leaves.
        {"damaged page", [](const QString& f) { Escreve(f, QByteArray(4096, '\xA5'), 4096); },
         ErroPlataforma::CatalogoInvalido, "damaged", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        InstalacaoTeste instalacao;
        // Closed before the damage is done, so that no page kept in this connection's memory hides
        // what the file now holds.
        instalacao.Fecha();
        c.estraga(instalacao.FicheiroCatalogo());
        // Each attempt captures the installation by reference and runs within the same turn of the
        // loop, while it still exists. Reading comes first, since every kind of damage must be
        // found there.
        std::vector<std::function<void()>> tentativas{[&] { Catalogo::Abre(instalacao.Pasta(), Catalogo::Modo::Leitura); }};
        // The damage begins at byte 4096, where page 2 starts in a file of 4096-byte pages. Page
        // 1, with the header and the schema table, is intact, so an opening for writing succeeds
        // and the failure must come from what is asked of the catalog next.
        if (c.soAoLer) {
            // Page 2 is the instances' table, which a company listing reads
            // first (by id, so the table itself rather than its index).
            tentativas.push_back([&] { Catalogo::Abre(instalacao.Pasta(), Catalogo::Modo::Escrita)->Empresas(1); });
            // The whole check asks for no particular row, so it must come upon the damaged page by
            // itself.
            tentativas.push_back([&] { Catalogo::Abre(instalacao.Pasta(), Catalogo::Modo::Escrita)->VerificaTudo(); });
        } else {
            // For the other cases opening for writing must refuse at once. It may not create a
            // catalog where the file is missing, nor take an empty file for a new one.
            tentativas.push_back([&] { Catalogo::Abre(instalacao.Pasta(), Catalogo::Modo::Escrita); });
        }
        // The attempts run one after another on the same file. Each expects the same number, so
        // this also shows that a refused opening neither repairs nor replaces the file.
        for (const auto& tentativa : tentativas) {
            const Falha f = FalhaDe(tentativa);
            EXPECT_EQ(f.numero, c.numero) << f.descricao.toStdString();
            EXPECT_TRUE(f.descricao.contains(c.diz)) << f.descricao.toStdString();
            // With several installations on one machine, the message has to say which folder the
            // bad catalog is in.
            EXPECT_TRUE(f.descricao.contains(instalacao.Pasta())) << f.descricao.toStdString();
        }
    }
}

// A catalog made before the index a run reads its companies through: read
// alike, and given the index at its first opening for writing.
TEST(Catalogo, ACatalogWithoutTheRunsIndexIsReadAlikeAndGivenItOnWriting)
{
    InstalacaoTeste instalacao;
    const Instancia a6 = instalacao.Instancia("A6", 0, "DEFAULT");
    instalacao.Catalogo().AdicionaEmpresa(a6, {"001", "Alfa", "E001"});
    instalacao.Fecha();
    const QString ficheiro = instalacao.FicheiroCatalogo();
    const QString indice = "SELECT count(*) FROM sqlite_schema WHERE name = 'companies_databases'";
    // Checks the query as well as the catalog: if the index were called something else, the 0
    // expected further down would be true for the wrong reason.
    ASSERT_EQ(ConsultaSqlite(ficheiro, indice), "1");
    ExecutaBruto(ficheiro, "DROP INDEX companies_databases");
    // The answer must not depend on the index, which makes the lookup faster but holds no data of
    // its own.
    EXPECT_EQ(Catalogo::Abre(instalacao.Pasta(), Catalogo::Modo::Leitura)->BasesDadosDasEmpresas("A6", 0).Unica("001"),
              "E001");
    EXPECT_EQ(ConsultaSqlite(ficheiro, indice), "0") << "reading changes nothing";
    // The catalog is dropped as soon as it is opened. Nothing is asked of it, so the index found
    // afterwards was made by the opening itself.
    Catalogo::Abre(instalacao.Pasta(), Catalogo::Modo::Escrita);
    EXPECT_EQ(ConsultaSqlite(ficheiro, indice), "1");
}

// Opening for writing reads the header and the schema table, never the
// whole file: the pages it reads are as many in a catalog of 10 companies as
// in one of 5,000, where reading every page would read hundreds more.
TEST(Catalogo, OpeningForWritingReadsAsManyPagesWhateverTheCatalogHolds)
{
    // Builds a catalog with `empresas` companies, closes it, opens it for writing and gives the
    // number of pages that opening fetched from the file.
    auto paginasLidas = [](int empresas) {
        InstalacaoTeste instalacao;
        const Instancia a6 = instalacao.Instancia("A6", 0, "DEFAULT");
        {
            // One transaction for all the rows. Otherwise each of up to 5,000 insertions would
            // commit, and sync the file, on its own.
            Transaccao t(instalacao.Catalogo().Bd());
            for (int n = 0; n < empresas; ++n)
                instalacao.Catalogo().AdicionaEmpresa(a6, {QString::number(n), "Empresa de nome longo " + QString::number(n),
                                                           "E" + QString::number(n)});
            t.Confirma();
        }
        // The count needs a fresh connection: the one that inserted the rows already has pages in
        // its cache, and its misses would include those of the insertions.
        instalacao.Fecha();
        auto catalogo = Catalogo::Abre(instalacao.Pasta(), Catalogo::Modo::Escrita);
        int lidas = 0, maximo = 0;
        // SQLITE_DBSTATUS_CACHE_MISS counts the pages that were not in the connection's cache and
        // had to be read, from the moment it was opened. The last argument, 0, leaves the counter
        // running, and `maximo` is there because the function wants somewhere to write it.
        sqlite3_db_status(catalogo->Bd().Handle(), SQLITE_DBSTATUS_CACHE_MISS, &lidas, &maximo, 0);
        return lidas;
    };
    const int poucas = paginasLidas(10), muitas = paginasLidas(5000);
    // Without this, two counts of 0, from a counter that was not working, would be equal and the
    // test would pass.
    EXPECT_GT(poucas, 0) << "the header and schema are read";
    // Equality and not a margin: one read that grew with the catalog, such as a full page check,
    // would make the second number larger.
    EXPECT_EQ(muitas, poucas);
}

// A catalog made under the usual umask (022): the folder the catalog makes is
// 0700, the catalog and the journal SQLite writes beside it 0600. A folder
// that was there keeps its mode.
TEST(Catalogo, IsItsOwnersAloneAndSoIsItsJournal)
{
    // The modes below depend on the umask, so it is fixed here and not left to whatever the
    // machine uses. With 022, a folder made with 0777 becomes 0755 and a file made with 0666
    // becomes 0644, so 0700 and 0600 have to come from the catalog's own doing.
    const MascaraCriacao mascara(022);
    QTemporaryDir base;
    // Two folders are missing, "dados" and "orvanta", so the test can tell the installation folder
    // from a parent made along the way.
    const QString nova = base.path() + "/dados/orvanta";
    auto catalogo = Catalogo::Cria(nova);
    EXPECT_EQ(ModoDe(nova), 0700);
    EXPECT_EQ(ModoDe(base.path() + "/dados"), 0755) << "only the installation folder itself is private";
    EXPECT_EQ(ModoDe(Catalogo::FicheiroCatalogo(nova)), 0600);
    {
        // An open write transaction keeps its rollback journal beside the file.
        Transaccao t(catalogo->Bd());
        // SQLite creates the rollback journal at the first change and not when the transaction
        // begins, so something must be written before the journal's mode can be read. Any change
        // would do.
        catalogo->InstalaVersao(*VersaoPorCodigo("A6"), {"k"});
        // Asked inside the block, since the journal is deleted when the transaction ends. SQLite
        // gives a journal the mode of its database file, so a catalog at 0600 keeps the old page
        // contents in the journal private too.
        EXPECT_EQ(ModoDe(Catalogo::FicheiroCatalogo(nova) + "-journal"), 0600);
    }

    QDir(base.path()).mkdir("existente");
    Catalogo::Cria(base.path() + "/existente");
    // A folder somebody else made may be shared on purpose, so its mode stays 0755 and the
    // protection rests on the file's own 0600.
    EXPECT_EQ(ModoDe(base.path() + "/existente"), 0755);
    EXPECT_EQ(ModoDe(Catalogo::FicheiroCatalogo(base.path() + "/existente")), 0600);
}

TEST(Catalogo, OpeningForWritingTightensACatalogOthersCanRead)
{
    InstalacaoTeste instalacao;
    // Closed before the modes are loosened, so that the openings below are the first to see them.
    instalacao.Fecha();
    const QString ficheiro = instalacao.FicheiroCatalogo();
    // As catalogs were made before, and a journal left beside one.
    ASSERT_EQ(::chmod(QFile::encodeName(ficheiro).constData(), 0644), 0);
    // An empty journal is enough. SQLite does not take a journal of no length for an interrupted
    // transaction, so the catalog's contents are untouched and the file's mode is all that counts.
    Escreve(ficheiro + "-journal", {});
    ASSERT_EQ(::chmod(QFile::encodeName(ficheiro + "-journal").constData(), 0664), 0);

    Catalogo::Abre(instalacao.Pasta(), Catalogo::Modo::Leitura);
    EXPECT_EQ(ModoDe(ficheiro), 0644) << "reading changes nothing";

    // Kept in a variable, because the list of what was tightened belongs to this opening and is
    // read below.
    auto escrita = Catalogo::Abre(instalacao.Pasta(), Catalogo::Modo::Escrita);
    EXPECT_EQ(ModoDe(ficheiro), 0600);
    EXPECT_EQ(ModoDe(ficheiro + "-journal"), 0600);
    // The list gives the catalog first, then the journal, each with the mode it had and the one it
    // has now, so the change can be told to the user.
    EXPECT_EQ(escrita->Apertados(), QStringList({ficheiro + " (mode 0644, now 0600)",
                                                 ficheiro + "-journal (mode 0664, now 0600)"}));
    // The writing catalog is closed first, so the next is a new opening that finds the modes
    // already right and has nothing to report.
    escrita.reset();
    EXPECT_TRUE(Catalogo::Abre(instalacao.Pasta(), Catalogo::Modo::Escrita)->Apertados().isEmpty());
}

// Rows edited by hand that writing would refuse: each is refused where it is
// read, naming the file, the table, the row and the value, on one line.
TEST(Catalogo, HandEditedRowsThatWritingRefusesAreRefusedOnReading)
{
    InstalacaoTeste instalacao;
    // The rows cover what the cases edit: a SQLite instance with a company and a user, a
    // third-line instance with a fiscal year, a PostgreSQL one and an ODBC one. All are accepted
    // by the writing side, so each case's edit is the only thing wrong.
    const Instancia a6 = instalacao.Instancia("A6", 0, "DEFAULT");
    const Instancia c = instalacao.Instancia("C", 1, "DEFAULT");
    Instancia pg;
    pg.versao = "A6";
    pg.linha = 1;
    pg.nome = "SERVIDOR";
    pg.tipo = Instancia::Tipo::Postgres;
    pg.servidor = "db.example";
    pg.utilizadorBd = "orvanta";
    pg = instalacao.Catalogo().AdicionaInstancia(pg);
    Instancia odbc;
    odbc.versao = "A5";
    odbc.nome = "FONTE";
    odbc.tipo = Instancia::Tipo::Odbc;
    odbc.ligacaoOdbc = "DSN=orvanta";
    odbc = instalacao.Catalogo().AdicionaInstancia(odbc);
    instalacao.Catalogo().AdicionaEmpresa(a6, {"001", "Alfa", "E001"});
    instalacao.Catalogo().AdicionaEmpresa(c, {"001", "Um", ""});
    instalacao.Catalogo().AdicionaExercicio(c, "001", 2025);
    instalacao.Utilizador(a6, "ana", "pw", true);
    instalacao.Fecha();
    const QString ficheiro = instalacao.FicheiroCatalogo();
    // A sound copy taken once, after closing. Every case starts from it, which costs far less than
    // building the installation again and keeps one case's edit out of the next.
    const QString copia = instalacao.Pasta() + "/catalog.copy";
    ASSERT_TRUE(QFile::copy(ficheiro, copia));

    // The ids as text, to be joined to the SQL: each edit must hit the one row that its reader
    // then asks for.
    const QByteArray idA6 = QByteArray::number(a6.id), idC = QByteArray::number(c.id), idPg = QByteArray::number(pg.id),
                     idOdbc = QByteArray::number(odbc.id);
    // The ways of reading, each the smallest that must come upon the bad row. Companies are read
    // in two ways, by the listing and by the databases a run asks for, and a value refused in one
    // has to be refused in the other.
    auto fonte = [&](Catalogo& k) { k.ProcuraInstancia("A5", 0, "FONTE"); };
    auto instancia = [&](Catalogo& k) { k.ProcuraInstancia("A6", 0, "DEFAULT"); };
    auto servidor = [&](Catalogo& k) { k.ProcuraInstancia("A6", 1, "SERVIDOR"); };
    auto instancias = [](Catalogo& k) { k.Instancias(); };
    auto empresas = [&](Catalogo& k) { k.Empresas(a6.id); };
    auto bases = [](Catalogo& k) { k.BasesDadosDasEmpresas("A6", 0); };
    auto empresasC = [&](Catalogo& k) { k.Empresas(c.id); };
    auto exercicios = [&](Catalogo& k) { k.Exercicios(c.id); };
    auto utilizadores = [&](Catalogo& k) { k.Utilizadores(a6.id); };
    auto login = [&](Catalogo& k) { k.Login(a6.id, "ana", "pw"); };
    // Several numbers are chosen to look right if cut short. A line of 4294967296 kept in 32 bits
    // is 0, a valid line; a port of 4294972728 becomes 5432; a connection of 65614 units counted
    // in 16 bits seems to have 78. Each must be refused with the value that was stored, so it has
    // to be checked before it is narrowed.
    struct Caso {
        const char* nome;
        QByteArray sql;
        std::function<void(Catalogo&)> le;
        const char* tabela;
        const char* diz;
    } casos[] = {
        {"relative folder", "UPDATE instances SET folder = 'db' WHERE id = " + idA6, instancia, "instances", "\"db\""},
        {"folder with a NUL", "UPDATE instances SET folder = '/tmp/a' || char(0) || 'b' WHERE id = " + idA6, instancia,
         "instances", "\"/tmp/a\\0b\""},
        {"folder not UTF-8", "UPDATE instances SET folder = CAST(X'2F746D702F61FF' AS TEXT) WHERE id = " + idA6, instancia,
         "instances", "\"/tmp/a\\xFF\""},
        {"unknown kind", "PRAGMA ignore_check_constraints = ON; UPDATE instances SET kind = 'SQLite' WHERE id = " + idA6,
         instancia, "instances", "\"SQLite\""},
        {"line of 33 bits", "UPDATE instances SET line = 4294967296 WHERE id = " + idA6, instancias, "instances", "\"4294967296\""},
        {"line the release lacks", "UPDATE instances SET line = 7 WHERE id = " + idA6, instancias, "instances", "no product line 7"},
        {"instance name with CR LF", "UPDATE instances SET name = 'DEF' || char(13, 10) || 'AULT' WHERE id = " + idA6,
         instancias, "instances", "\"DEF\\r\\nAULT\""},
        {"port out of range", "UPDATE instances SET port = 70000 WHERE id = " + idPg, servidor, "instances", "not 70000"},
        {"password flag that is not 0 or 1", "UPDATE instances SET ask_password = 'yes' WHERE id = " + idPg, servidor,
         "instances", "\"yes\""},
        {"SQLite instance asking for a password", "UPDATE instances SET ask_password = 1 WHERE id = " + idA6, instancia,
         "instances", "no login"},
        {"port of 33 bits", "UPDATE instances SET port = 4294972728 WHERE id = " + idPg, servidor, "instances", "\"4294972728\""},
        {"port as text", "UPDATE instances SET port = '5432x' WHERE id = " + idPg, servidor, "instances", "\"5432x\""},
        {"empty host", "UPDATE instances SET host = '' WHERE id = " + idPg, servidor, "instances", "host"},
        {"ODBC password", "UPDATE instances SET connection = 'DSN=orvanta;PWD=x' WHERE id = " + idOdbc, fonte, "instances",
         "holds a password"},
        {"ODBC database", "UPDATE instances SET connection = 'DSN=orvanta;DATABASE=y' WHERE id = " + idOdbc, fonte,
         "instances", "names a DATABASE"},
        {"ODBC secret in pqopt", "UPDATE instances SET connection = 'DSN=orvanta;pqopt={sslpassword=x}' WHERE id = " + idOdbc,
         fonte, "instances", "secret (\"sslpassword\")"},
        {"ODBC key store secret", "UPDATE instances SET connection = 'DSN=orvanta;KeystoreSecret=x' WHERE id = " + idOdbc,
         fonte, "instances", "secret (\"KeystoreSecret\")"},
        {"ODBC database as DB", "UPDATE instances SET connection = 'DSN=orvanta;DB=y' WHERE id = " + idOdbc, fonte,
         "instances", "names a DATABASE (\"DB\")"},
        {"ODBC database as Initial Catalog",
         "UPDATE instances SET connection = 'DSN=orvanta;Initial Catalog=y' WHERE id = " + idOdbc, fonte, "instances",
         "names a DATABASE (\"Initial Catalog\")"},
        {"ODBC string longer than the driver manager takes",
         "UPDATE instances SET connection = 'DSN=orvanta;X=' || printf('%.65600c', 'x') WHERE id = " + idOdbc, fonte,
         "instances", "is 65614 UTF-16 units long"},
        {"database going up a folder", "UPDATE companies SET database = '../x' WHERE instance_id = " + idA6, empresas,
         "companies", "\"../x\""},
        {"database with a slash, as the run reads it", "UPDATE companies SET database = 'a/b' WHERE instance_id = " + idA6,
         bases, "companies", "\"a/b\""},
        {"database with a NUL", "UPDATE companies SET database = 'E' || char(0) || '1' WHERE instance_id = " + idA6, bases,
         "companies", "\"E\\01\""},
        {"no database in the main line", "UPDATE companies SET database = NULL WHERE instance_id = " + idA6, bases,
         "companies", "A database name"},
        {"database of 64 characters, as the run reads it",
         "UPDATE companies SET database = printf('%.64c', 'D') WHERE instance_id = " + idA6, bases, "companies",
         "A database name"},
        {"company code with a slash, as the run reads it", "UPDATE companies SET code = '0/1' WHERE instance_id = " + idA6,
         bases, "companies", "\"0/1\""},
        {"company code of 21 characters, as the run reads it",
         "UPDATE companies SET code = printf('%.21c', 'C') WHERE instance_id = " + idA6, bases, "companies",
         "A company code"},
        {"company name with CR LF", "UPDATE companies SET name = 'Alfa' || char(13, 10) || 'x' WHERE instance_id = " + idA6,
         empresas, "companies", "\"Alfa\\r\\nx\""},
        {"company code with a slash", "UPDATE companies SET code = '0/1' WHERE instance_id = " + idA6, empresas, "companies",
         "\"0/1\""},
        {"third-line code of 4", "UPDATE companies SET code = '0001' WHERE instance_id = " + idC, empresasC, "companies",
         "exactly 3"},
        {"fiscal year 0", "UPDATE fiscal_years SET year = 0", exercicios, "fiscal_years", "not 0"},
        {"fiscal year beyond 16 bits", "UPDATE fiscal_years SET year = 70000", exercicios, "fiscal_years", "not 70000"},
        {"fiscal year's database", "UPDATE fiscal_years SET database = '../x'", exercicios, "fiscal_years", "\"../x\""},
        {"user name with LF", "UPDATE users SET name = 'ana' || char(10) || 'x'", utilizadores, "users", "\"ana\\nx\""},
        {"flag that is not 0 or 1", "UPDATE users SET administrator = 'yes'", utilizadores, "users", "\"yes\""},
        {"password hash that is none", "UPDATE users SET password_hash = 'pw'", login, "users", "argon2id"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // QFile::copy does not overwrite, so the previous case's file must go first.
        ASSERT_TRUE(QFile::remove(ficheiro));
        ASSERT_TRUE(QFile::copy(copia, ficheiro));
        // The edit goes around the catalog's own checks but not around the schema's: the bare
        // connection still enforces the CHECK constraints, which is why the unknown kind turns
        // them off in its own text.
        ExecutaBruto(ficheiro, caso.sql.constData());
        // Outside FalhaDe on purpose. The file is a sound database, so opening must succeed; a
        // failure raised here would end the test, and the refusal is expected from the read that
        // follows.
        auto catalogo = Catalogo::Abre(instalacao.Pasta(), Catalogo::Modo::Leitura);
        const Falha f = FalhaDe([&] { caso.le(*catalogo); });
        EXPECT_EQ(f.numero, ErroPlataforma::CatalogoInvalido) << f.descricao.toStdString();
        // The three things somebody needs to mend the row by hand: which file, which table and
        // which value or rule.
        for (const QString& parte : {ficheiro, QStringLiteral("table %1").arg(caso.tabela), QString::fromUtf8(caso.diz)})
            EXPECT_TRUE(f.descricao.contains(parte)) << parte.toStdString() << "\n" << f.descricao.toStdString();
        // A stored CR LF or NUL must come out as visible escapes. Written raw it would split the
        // message over two lines or cut it short wherever it is handled as a C string.
        EXPECT_FALSE(f.descricao.contains('\n') || f.descricao.contains('\r') || f.descricao.contains(QChar(0)))
            << f.descricao.toStdString();
    }
}

TEST(Catalogo, InstanceNamesAreUniqueWithoutRegardToCase)
{
    InstalacaoTeste instalacao;
    instalacao.Instancia("A6", 0, "Default");
    // The two names differ in case alone, and the release and line are the same, so they count as
    // one name.
    EXPECT_EQ(FalhaDe([&] { instalacao.Instancia("A6", 0, "DEFAULT"); }).numero, ErroPlataforma::JaExiste);
    // Another line or release may use the name.
    EXPECT_NO_THROW(instalacao.Instancia("A6", 1, "DEFAULT"));
    EXPECT_NO_THROW(instalacao.Instancia("A5", 0, "DEFAULT"));
    // Searched in a third spelling, to show that the lookup follows the same rule as the
    // uniqueness. The name that comes back is the one first stored.
    auto achada = instalacao.Catalogo().ProcuraInstancia("A6", 0, "dEfAuLt");
    ASSERT_TRUE(achada);
    EXPECT_EQ(achada->nome, "Default");
    // A name that exists in other releases is not offered for one that lacks it: the result is
    // empty, not the nearest match.
    EXPECT_FALSE(instalacao.Catalogo().ProcuraInstancia("A3", 0, "Default"));
}

TEST(Catalogo, RefusesBadValuesAndKeepsNothingOfThem)
{
    InstalacaoTeste instalacao;
    const Instancia a6 = instalacao.Instancia("A6", 0, "DEFAULT");
    const Instancia c = instalacao.Instancia("C", 1, "DEFAULT");
    // These companies are needed further down: one to be added twice, the other so that year 0 is
    // refused for the year and not for an unknown company.
    instalacao.Catalogo().AdicionaEmpresa(a6, {"001", "Alfa", "ALFA"});
    instalacao.Catalogo().AdicionaEmpresa(c, {"001", "Alfa", ""});
    // Starts from an instance that would be accepted, lets `muda` spoil it and gives back the
    // action that tries to add it. The instance is captured by value because it is local to this
    // lambda and the action runs much later, in the loop; the installation outlives them both and
    // is captured by reference.
    auto instancia = [&](auto muda) {
        Instancia i;
        i.versao = "A6";
        i.nome = "Nova";
        i.pasta = instalacao.Pasta() + "/nova";
        muda(i);
        return [&instalacao, i] { instalacao.Catalogo().AdicionaInstancia(i); };
    };
    // Turns the instance into a PostgreSQL one with a server and a role. The cases call it first
    // and spoil one field after, since the other order would overwrite what they spoiled.
    auto servidor = [](Instancia& i) {
        i.tipo = Instancia::Tipo::Postgres;
        i.servidor = "localhost";
        i.utilizadorBd = "orvanta";
    };
    struct Caso {
        const char* nome;
        std::function<void()> accao;
        int32_t numero;
    } casos[] = {
        {"unknown release", instancia([](Instancia& i) { i.versao = "A4"; }), ErroPlataforma::ValorInvalido},
        {"line 2 of the main line", instancia([](Instancia& i) { i.linha = 2; }), ErroPlataforma::LinhaInvalida},
        {"line 0 of the third line", instancia([](Instancia& i) { i.versao = "C"; }), ErroPlataforma::LinhaInvalida},
        {"empty name", instancia([](Instancia& i) { i.nome = ""; }), ErroPlataforma::ValorInvalido},
        {"name with a newline", instancia([](Instancia& i) { i.nome = "a\nb"; }), ErroPlataforma::ValorInvalido},
        {"name with a line separator", instancia([](Instancia& i) { i.nome = u"a\u2028b"_s; }), ErroPlataforma::ValorInvalido},
        {"name with a format character beyond 16 bits", instancia([](Instancia& i) { i.nome = u"a\U000E0041b"_s; }),
         ErroPlataforma::ValorInvalido},
        {"folder with a newline", instancia([&](Instancia& i) { i.pasta = instalacao.Pasta() + "/a\nb"; }),
         ErroPlataforma::ValorInvalido},
        {"relative folder", instancia([](Instancia& i) { i.pasta = "db"; }), ErroPlataforma::ValorInvalido},
        {"port 0", instancia([&](Instancia& i) { servidor(i); i.porta = 0; }), ErroPlataforma::ValorInvalido},
        {"no server", instancia([&](Instancia& i) { servidor(i); i.servidor = ""; }), ErroPlataforma::ValorInvalido},
        {"no role", instancia([&](Instancia& i) { servidor(i); i.utilizadorBd = ""; }), ErroPlataforma::ValorInvalido},
        {"code with a space", [&] { instalacao.Catalogo().AdicionaEmpresa(a6, {"0 2", "B", "B"}); }, ErroPlataforma::ValorInvalido},
        {"database with a dot", [&] { instalacao.Catalogo().AdicionaEmpresa(a6, {"002", "B", "b.db"}); }, ErroPlataforma::ValorInvalido},
        {"database with a slash", [&] { instalacao.Catalogo().AdicionaEmpresa(a6, {"002", "B", "../b"}); }, ErroPlataforma::ValorInvalido},
        {"company twice", [&] { instalacao.Catalogo().AdicionaEmpresa(a6, {"001", "B", "B"}); }, ErroPlataforma::JaExiste},
        {"third-line code of 4", [&] { instalacao.Catalogo().AdicionaEmpresa(c, {"0002", "B", ""}); }, ErroPlataforma::ValorInvalido},
        {"user without password", [&] { instalacao.Catalogo().AdicionaUtilizador(a6.id, {"ana"}, ""); }, ErroPlataforma::ValorInvalido},
        {"year in the main line", [&] { instalacao.Catalogo().AdicionaExercicio(a6, "001", 2025); }, ErroPlataforma::ValorInvalido},
        {"year of no company", [&] { instalacao.Catalogo().AdicionaExercicio(c, "002", 2025); }, ErroPlataforma::EmpresaDesconhecida},
        {"year 0", [&] { instalacao.Catalogo().AdicionaExercicio(c, "001", 0); }, ErroPlataforma::ValorInvalido},
    };
    // All the attempts run on one catalog, with no clean start between them, so that anything a
    // refusal left behind adds up and shows in the counts below.
    for (const Caso& caso : casos) {
        const Falha f = FalhaDe(caso.accao);
        EXPECT_EQ(f.numero, caso.numero) << caso.nome << ": " << f.descricao.toStdString();
    }
    // The two instances and the single company are the ones added at the start. The users and
    // fiscal years must still be none, as the test adds no valid one.
    EXPECT_EQ(instalacao.Catalogo().Instancias().size(), 2u);
    EXPECT_EQ(instalacao.Catalogo().Empresas(a6.id).size(), 1u);
    EXPECT_TRUE(instalacao.Catalogo().Utilizadores(a6.id).empty());
    EXPECT_TRUE(instalacao.Catalogo().Exercicios(c.id).empty());
}

TEST(Catalogo, CompaniesAndFiscalYearsComeInCodeOrder)
{
    InstalacaoTeste instalacao;
    const Instancia a6 = instalacao.Instancia("A6", 0, "DEFAULT");
    // Added out of order, so that the order of insertion cannot pass for the order by code.
    for (const char* codigo : {"003", "001", "002"})
        instalacao.Catalogo().AdicionaEmpresa(a6, {codigo, QStringLiteral("Empresa %1").arg(codigo), QStringLiteral("E%1").arg(codigo)});
    QStringList codigos;
    for (const Empresa& e : instalacao.Catalogo().Empresas(a6.id)) codigos << e.codigo + ":" + e.baseDados;
    EXPECT_EQ(codigos, QStringList({"001:E001", "002:E002", "003:E003"}));

    const Instancia c = instalacao.Instancia("C", 1, "DEFAULT");
    instalacao.Catalogo().AdicionaEmpresa(c, {"XYZ", "Xis", ""});
    instalacao.Catalogo().AdicionaEmpresa(c, {"ABC", "Abc", ""});
    // A third-line company is added without a database; each fiscal year has its own, built from
    // the code and the year and given back here: QVX, XYZ and 2025 make QVXXYZ2025.
    EXPECT_EQ(instalacao.Catalogo().AdicionaExercicio(c, "XYZ", 2025), "QVXXYZ2025");
    instalacao.Catalogo().AdicionaExercicio(c, "XYZ", 2024);
    instalacao.Catalogo().AdicionaExercicio(c, "ABC", 2025);
    // The same company and year a second time is refused, while the same year for another company,
    // or another year for the same one, was accepted above.
    EXPECT_EQ(FalhaDe([&] { instalacao.Catalogo().AdicionaExercicio(c, "ABC", 2025); }).numero, ErroPlataforma::JaExiste);
    QStringList anos;
    for (const Empresa& e : instalacao.Catalogo().Exercicios(c.id)) anos << QStringLiteral("%1/%2/%3").arg(e.codigo).arg(e.ano).arg(e.baseDados);
    // Ordered by code first and year after: ABC/2025 comes before XYZ/2024, though its year is
    // later and it was added last.
    EXPECT_EQ(anos, QStringList({"ABC/2025/QVXABC2025", "XYZ/2024/QVXXYZ2024", "XYZ/2025/QVXXYZ2025"}));
}

TEST(Catalogo, LoginAnswersEachCodeAndKeepsNoPasswordInClear)
{
    InstalacaoTeste instalacao;
    const Instancia a6 = instalacao.Instancia("A6", 0, "DEFAULT");
    Catalogo& c = instalacao.Catalogo();
    c.AdicionaUtilizador(a6.id, {"Ana", true, true}, "Segredo-Um");
    c.AdicionaUtilizador(a6.id, {"Rui", false, false}, "Segredo-Dois");
    // User names follow the instances' rule: "ANA" is the same user as "Ana", even with another
    // password.
    EXPECT_EQ(FalhaDe([&] { c.AdicionaUtilizador(a6.id, {"ANA"}, "x"); }).numero, ErroPlataforma::JaExiste);
    EXPECT_EQ(c.Login(a6.id, "ana", "Segredo-Um"), ResultadoLogin::Aceite);
    EXPECT_EQ(c.Login(a6.id, "Beatriz", "Segredo-Um"), ResultadoLogin::UtilizadorDesconhecido);
    // Case counts in the password, unlike in the name, which the login above found as "ana".
    EXPECT_EQ(c.Login(a6.id, "Ana", "segredo-um"), ResultadoLogin::PasswordErrada);
    EXPECT_EQ(c.Login(a6.id, "Rui", "Segredo-Dois"), ResultadoLogin::Inactivo);
    // Rui is inactive in both attempts, but a wrong password answers PasswordErrada. The password
    // is judged before the state of the user, so Inactivo is told only to someone who knows it.
    EXPECT_EQ(c.Login(a6.id, "Rui", "errada"), ResultadoLogin::PasswordErrada);
    // ASSERT, because the next line reads through the result and must not do so when no user was
    // found.
    ASSERT_TRUE(c.ProcuraUtilizador(a6.id, "ANA"));
    EXPECT_TRUE(c.ProcuraUtilizador(a6.id, "ANA")->administrador);
    // Two, not three: the refused "ANA" is not counted.
    EXPECT_EQ(c.ContaUtilizadores(a6.id), 2);
    // Closed first, so that the bytes read next are the finished file and not one with a
    // connection still at work on it.
    instalacao.Fecha();
    const QByteArray ficheiro = Conteudo(instalacao.FicheiroCatalogo());
    EXPECT_FALSE(ficheiro.contains("Segredo-Um"));
    // The mark every argon2id hash begins with. Finding it shows that the search above went
    // through the file that really holds the users; in an empty or wrong file, the absence of a
    // password would prove nothing.
    EXPECT_TRUE(ficheiro.contains("$argon2id$"));
}

TEST(Catalogo, AccessKeysAreHashedAndCheckedPerDataService)
{
    InstalacaoTeste instalacao;
    Catalogo& c = instalacao.Catalogo();
    const Versao& a6 = *VersaoPorCodigo("A6");
    // Release A6 has two keys, and its data service takes either of them.
    EXPECT_TRUE(c.ChaveAceite(a6.classeServico, Chave("Long1")));
    // The class is found whatever the case of its name.
    EXPECT_TRUE(c.ChaveAceite("dovranea6.DOVRANE", Chave("Long2")));
    EXPECT_FALSE(c.ChaveAceite(a6.classeServico, Chave("Short")));
    // One character short of the real key, 735 of 736: a key must match whole, not by its
    // beginning.
    EXPECT_FALSE(c.ChaveAceite(a6.classeServico, Chave("Long2").chopped(1)));
    // Keys belong to the class they were stored for. The one that opens the data service does not
    // open the factory of the same release.
    EXPECT_FALSE(c.ChaveAceite(a6.classeFabrica, Chave("Long2")));
    // Removing the release takes away its classes as well as its keys, so a key that was good a
    // moment ago is now refused.
    c.RemoveVersao(a6);
    EXPECT_FALSE(c.ClasseInstalada(a6.classeFabrica));
    EXPECT_FALSE(c.ChaveAceite(a6.classeServico, Chave("Long2")));
    instalacao.Fecha();
    const QByteArray ficheiro = Conteudo(instalacao.FicheiroCatalogo());
    for (const char* nome : {"Short", "Long1"}) EXPECT_FALSE(ficheiro.contains(Chave(nome).toUtf8())) << nome;
}

TEST(ChavesAcesso, ShippedFileHoldsThreeKeysOfTheirShapes)
{
    // The patterns are anchored at both ends, so they check the length as well as the characters:
    // 31 for the short key, 736 for the long ones. The long ones differ in their alphabets, Long1
    // having the slash and Long2 the equals sign and the hyphen.
    struct Caso {
        const char* nome;
        const char* padrao;
    } casos[] = {
        {"Short", "^[A-Z0-9]{31}$"},
        {"Long1", "^[A-Za-z0-9+/]{736}$"},
        {"Long2", "^[A-Za-z0-9+=-]{736}$"},
    };
    for (const Caso& c : casos)
        EXPECT_TRUE(QRegularExpression(c.padrao).match(Chave(c.nome)).hasMatch()) << c.nome << " " << Chave(c.nome).size();
    // A release's keys come in a fixed order, Long1 and then Long2, and equal to those read one by
    // one.
    EXPECT_EQ(LeChavesDaVersao(*VersaoPorCodigo("A6"), FicheiroChavesAcesso()), QStringList({Chave("Long1"), Chave("Long2")}));
}

TEST(ChavesAcesso, MissingFileOrSettingIsAClearError)
{
    QTemporaryDir pasta;
    // Only a path: the file is not created, so this is the case of a missing file, which has a
    // number of its own, apart from a file that lacks a setting.
    const QString semFicheiro = pasta.path() + "/none.ini";
    const Falha f = FalhaDe([&] { LeChavesDaVersao(*VersaoPorCodigo("A1"), semFicheiro); });
    EXPECT_EQ(f.numero, ErroPlataforma::CatalogoInacessivel);
    EXPECT_TRUE(f.descricao.contains(semFicheiro));
    const QString incompleto = pasta.path() + "/keys.ini";
    // Has the short key and no other, which is enough for one release and too little for another.
    Escreve(incompleto, "[General]\nShort=ABC\n");
    // A1 uses the short key alone, so the absence of the long ones must not matter: only the
    // settings a release needs are asked for.
    EXPECT_EQ(LeChavesDaVersao(*VersaoPorCodigo("A1"), incompleto), QStringList({"ABC"}));
    const Falha g = FalhaDe([&] { LeChavesDaVersao(*VersaoPorCodigo("A5"), incompleto); });
    EXPECT_EQ(g.numero, ErroPlataforma::ValorInvalido);
    // The message names the missing setting, so it can be added without guessing.
    EXPECT_TRUE(g.descricao.contains("Long1"));
}

TEST(Segredos, PasswordHashIsSaltedAndVerifies)
{
    const QString a = CifraPassword("palavra");
    // Each call draws a new salt, so the same password gives two different texts. Hashes can
    // therefore not be compared with each other; a password is checked through VerificaPassword,
    // which takes the salt from the stored hash.
    EXPECT_NE(a, CifraPassword("palavra"));
    EXPECT_TRUE(VerificaPassword(a, "palavra"));
    EXPECT_FALSE(VerificaPassword(a, "Palavra"));
    // A text that is no hash answers False, like a wrong password, and raises nothing.
    EXPECT_FALSE(VerificaPassword("not a hash", "palavra"));
}
