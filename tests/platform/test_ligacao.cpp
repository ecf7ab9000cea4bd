// Company database connections: opening, closing, Execute's arguments and
// the error items of a failing text, on SQLite files and on a PostgreSQL
// server. What a text's outcome is at its edges is in test_ligacao_desfecho.
#include "Falha.h"
#include "InstalacaoTeste.h"
#include "LigacaoTeste.h"
#include "contract/Registo.h"
#include "platform/base/ErrosPlataforma.h"
#include "platform/connection/BibliotecaCliente.h"
#include "platform/components/ComponentesVersoes.h"
#include "platform/connection/LigacaoPostgres.h"
#include "platform/connection/LigacaoSqlite.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <thread>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orv;

namespace {

// A port on the loopback that nothing listens on.
int PortaLivre()
{
    // Binding with port 0, which the zeroed address holds, makes the kernel pick an unused port.
    // getsockname then reads the number back, and closing the socket leaves that port with no
    // listener, so a connection to it is refused at once instead of waiting.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    bind(s, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco);
    getsockname(s, reinterpret_cast<sockaddr*>(&endereco), &tamanho);
    close(s);
    // The kernel fills in the port in network byte order, so it is swapped to the host's order
    // before being used as a plain number.
    return ntohs(endereco.sin_port);
}

}  // namespace

TEST_F(Sqlite, RunsTheWholeTextAsOneCommand)
{
    const Variante ligacao = Abre();
    // The line break, the comment line and the last statement without its semicolon belong to the
    // same text: all three inserts have to take effect from one Execute.
    Executa(ligacao, "INSERT INTO t VALUES (1);\nINSERT INTO t VALUES (2);\n-- a comment\nINSERT INTO t VALUES (3)");
    EXPECT_TRUE(Erros(ligacao).empty());
    // A query's rows are read and discarded.
    EXPECT_NO_THROW(Executa(ligacao, "SELECT * FROM t"));
    // The rows are read from the database file by a separate helper, not through the connection
    // under test, so they show what was really stored.
    EXPECT_EQ(ConsultaSqlite(mFicheiro, "SELECT group_concat(n) FROM t"), "1,2,3");
}

// The same string changed in place since its last run is sent as it is now.
TEST_F(Sqlite, AStringChangedInPlaceSinceItsLastRunIsSentAsItIsNow)
{
    // Index 22 of this text is the digit between the parentheses, so writing there changes the
    // value inserted and leaves the length as it was.
    QString texto = QString::fromLatin1("INSERT INTO t VALUES (1)");
    Executa(Abre(), texto);
    // A different text runs in between, so the changed string is not simply the one that ran last.
    Executa(Abre(), QString::fromLatin1("INSERT INTO t VALUES (5)"));
    texto[22] = u'2';
    // Were the earlier form sent again, it would insert 1 a second time and break the primary key
    // on n, so a stale text shows up as a failure here.
    Executa(Abre(), texto);
    texto[22] = u'3';
    // This time the length changes as well: the text now inserts 3 and then 4, which with 1, 5 and
    // 2 gives the five rows checked next.
    texto.append(QLatin1String(";INSERT INTO t VALUES (4)"));
    Executa(Abre(), texto);
    EXPECT_EQ(ConsultaSqlite(mFicheiro, "SELECT group_concat(n) FROM (SELECT n FROM t ORDER BY n)"), "1,2,3,4,5");
    // Index 10 is the O of INTO. The string still has its full length with a NUL inside it, and
    // Execute must refuse it with an ordinary execution error.
    texto[10] = QChar(u'\0');
    const Falha f = FalhaDe([&] { Executa(Abre(), texto); });
    EXPECT_EQ(f.numero, ErroPlataforma::ExecucaoFalhou) << "a NUL put in since is seen";
}

// The native number is SQLite's extended result code, not the primary one:
// SQLITE_CONSTRAINT_PRIMARYKEY is 1555, which is 19 (SQLITE_CONSTRAINT) + 6 * 256. The error
// thrown and the single item in Errors carry the same description, with the line number added at
// its end.
TEST_F(Sqlite, FailureGivesOneItemWithTheExtendedCode)
{
    const Variante ligacao = Abre();
    struct Caso {
        const char* texto;
        Item item;
    } casos[] = {
        {"INSERT INTO t VALUES (1); INSERT INTO t VALUES (1)", {SQLITE_CONSTRAINT_PRIMARYKEY, "UNIQUE constraint failed: t.n (line 1)"}},
        {"UPDATE nenhuma SET x = 1", {SQLITE_ERROR, "no such table: nenhuma (line 1)"}},
        {"SELEC 1", {SQLITE_ERROR, "near \"SELEC\": syntax error (line 1)"}},
    };
    for (const Caso& c : casos) {
        const Falha f = FalhaDe([&] { Executa(ligacao, c.texto); });
        EXPECT_EQ(f.numero, ErroPlataforma::ExecucaoFalhou);
        EXPECT_EQ(f.descricao, c.item.descricao);
        // The connection is shared by the cases, so finding exactly one item also shows that the
        // previous case's error is gone when the next text fails.
        EXPECT_EQ(Erros(ligacao), std::vector<Item>{c.item}) << c.texto;
    }
    // A text that succeeds must empty the collection too, not just one that replaces the old error
    // with its own.
    Executa(ligacao, "SELECT 1");
    EXPECT_TRUE(Erros(ligacao).empty()) << "Errors are cleared by the next Execute";
}

TEST_F(Sqlite, ErrorsCountFromZero)
{
    const Variante ligacao = Abre();
    // One failing text leaves one item, so index 0 is the last valid index and 1 is already out of
    // bounds.
    EXPECT_THROW(Executa(ligacao, "bad"), Erro);
    const Variante erros = Chama(ligacao, "Errors");
    EXPECT_NO_THROW(Chama(erros, "Item", int32_t{0}));
    EXPECT_EQ(FalhaDe([&] { Chama(erros, "Item", int32_t{1}); }).numero, CodigoErro::IndiceForaDosLimites);
}

// The text is required, and up to two more arguments may follow it. The accepted long form passes
// the text and an empty variable by reference, then -1 as a 32-bit integer. No argument or four
// arguments is a count error, while a number in place of the text, or 0 in the second place, is a
// type error.
TEST_F(Sqlite, ExecuteChecksItsArguments)
{
    const Variante ligacao = Abre();
    Variante texto(QStringLiteral("SELECT 1")), vazio;
    struct Caso {
        std::vector<Variante> args;
        int32_t numero;
    } casos[] = {
        {{texto}, 0},
        {{Variante::Referencia(texto), Variante::Referencia(vazio), Variante(int32_t{-1})}, 0},
        {{}, CodigoErro::NumeroArgumentos},
        {{texto, Variante(), Variante(int32_t{-1}), Variante()}, CodigoErro::NumeroArgumentos},
        {{Variante(int32_t{1})}, CodigoErro::TiposIncompativeis},
        {{texto, Variante(int32_t{0})}, CodigoErro::TiposIncompativeis},
        {{texto, Variante(), Variante(int16_t{-1})}, CodigoErro::TiposIncompativeis},
    };
    // An expected number of 0 stands for a call that raised nothing, so accepted and refused
    // argument lists go through the same check.
    for (Caso& c : casos) EXPECT_EQ(FalhaDe([&] { ChamaMembro(ligacao, "Execute", c.args); }).numero, c.numero) << c.args.size();
}

TEST_F(Sqlite, ClosedConnectionRefusesCommands)
{
    const Variante ligacao = Abre();
    // Close may be repeated without an error, but a command sent afterwards gets the specific
    // closed-connection number, not the general execution failure.
    Chama(ligacao, "Close");
    EXPECT_NO_THROW(Chama(ligacao, "Close"));
    EXPECT_EQ(FalhaDe([&] { Executa(ligacao, "SELECT 1"); }).numero, ErroPlataforma::LigacaoFechada);
}

// Whatever stands at the name when it is no database file, the error says
// what it is, and nothing is made or changed there.
TEST_F(Sqlite, MissingDatabaseIsAnErrorAndIsNotCreated)
{
    // The folder and the FIFO have names ending in .db like a real database, so the kind of entry
    // has to come from the file system, not from the name.
    const QString pasta = mPasta.path() + "/PASTA.db";
    const QString fifo = mPasta.path() + "/FIFO.db";
    ASSERT_TRUE(QDir().mkdir(pasta));
    // A plain read-only open of a FIFO waits until some writer appears, and none does here. An
    // opening that did that before looking at the kind of entry would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Caso {
        QString ficheiro;
        int32_t numero;
        QString dito;
    } casos[] = {
        {mPasta.path() + "/NOVA.db", ErroPlataforma::BaseDadosInexistente, "The database file %1 does not exist"},
        {mPasta.path() + "/NAO_HA/NOVA.db", ErroPlataforma::BaseDadosInexistente, "The database file %1 does not exist"},
        {pasta, ErroPlataforma::LigacaoFalhou, "%1 is a folder, not a database file"},
        {fifo, ErroPlataforma::LigacaoFalhou, "%1 is not a regular file, so not a database file"},
    };
    for (const Caso& c : casos) {
        const QFileInfo antes(c.ficheiro);
        const Falha f = FalhaDe([&] { AbreLigacaoSqlite(c.ficheiro); });
        EXPECT_EQ(f.numero, c.numero) << c.ficheiro.toStdString();
        // The path is put into the expected text in full, so the message must name the very file
        // that was asked for.
        EXPECT_EQ(f.descricao, c.dito.arg(c.ficheiro));
        const QFileInfo depois(c.ficheiro);
        EXPECT_EQ(depois.exists(), antes.exists()) << c.ficheiro.toStdString();
        EXPECT_EQ(depois.isDir(), antes.isDir()) << c.ficheiro.toStdString();
    }
    // Nothing may be left inside the folder either, such as a database or journal file.
    EXPECT_TRUE(QDir(pasta).isEmpty());
}

TEST_F(Sqlite, FileThatIsNotADatabaseFailsOnOpening)
{
    // Truncate replaces the fixture's database, so all that is left is 2048 bytes that do not
    // start with SQLite's header.
    QFile f(mFicheiro);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray(2048, 'z'));
    f.close();
    // sqlite3_open alone does not read the header, as SQLite puts that off until the first access.
    // The error is expected here, before any Execute, so opening has to look at the content
    // itself.
    const Falha falha = FalhaDe([&] { AbreLigacaoSqlite(mFicheiro); });
    EXPECT_EQ(falha.numero, ErroPlataforma::LigacaoFalhou);
    EXPECT_TRUE(falha.descricao.contains("not a database")) << falha.descricao.toStdString();
}

// The header is read through the file SQLite opened: a file too short to
// hold it is refused unless it is empty (an empty database to SQLite), and
// a refused file is left as it was.
TEST_F(Sqlite, HeaderDecidesOnOpeningAndAnEmptyFileIsAnEmptyDatabase)
{
    // SQLite's header string is 16 bytes long, counting its final NUL. A QByteArray built from a
    // literal stops before the NUL, which is how the third case comes to 15 bytes. The last case
    // has the right length but the wrong content.
    struct Caso {
        const char* nome;
        QByteArray conteudo;
        bool abre;
    } casos[] = {
        {"empty file", QByteArray(), true},
        {"the header's first 10 bytes only", QByteArray("SQLite for"), false},
        {"15 bytes of the header without its NUL", QByteArray("SQLite format 3"), false},
        {"16 zero bytes", QByteArray(16, '\0'), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString ficheiro = mPasta.path() + "/CABECALHO.db";
        QFile f(ficheiro);
        // The cases share one path, and Truncate keeps bytes of an earlier case from staying in
        // the file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.conteudo);
        // QFile buffers its writes, so closing is what puts the bytes on disk. Without it a bad
        // header could still look like an empty file, which is accepted. It also lets the same
        // QFile be opened again for reading below.
        f.close();
        if (c.abre) {
            EXPECT_NO_THROW(AbreLigacaoSqlite(ficheiro)->Fecha());
        } else {
            const Falha falha = FalhaDe([&] { AbreLigacaoSqlite(ficheiro); });
            EXPECT_EQ(falha.numero, ErroPlataforma::LigacaoFalhou);
            EXPECT_TRUE(falha.descricao.contains("not a database")) << falha.descricao.toStdString();
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), c.conteudo);
            f.close();
        }
    }
    // An empty file takes a text as an empty database does.
    const QString vazio = mPasta.path() + "/VAZIO.db";
    QFile f(vazio);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const Variante ligacao(AbreLigacaoSqlite(vazio));
    // CREATE TABLE makes SQLite write the first page, so this also shows that the empty file was
    // opened for writing.
    EXPECT_NO_THROW(Executa(ligacao, "CREATE TABLE x (a); INSERT INTO x VALUES (1)"));
}

TEST_F(Sqlite, DatabaseLockedByAnotherWriterFailsAfterTheWait)
{
    sqlite3* outro = nullptr;
    ASSERT_EQ(sqlite3_open(mFicheiro.toUtf8().constData(), &outro), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once and the transaction stays open, so the other
    // connection can't write until the rollback below.
    ASSERT_EQ(sqlite3_exec(outro, "BEGIN IMMEDIATE; INSERT INTO t VALUES (9)", nullptr, nullptr, nullptr), SQLITE_OK);
    // The wait is cut to 200 ms so that the expected failure comes quickly.
    const Variante ligacao = Abre(std::chrono::milliseconds(200));
    const Falha f = FalhaDe([&] { Executa(ligacao, "INSERT INTO t VALUES (1)"); });
    EXPECT_EQ(f.numero, ErroPlataforma::ExecucaoFalhou);
    EXPECT_TRUE(f.descricao.contains("locked")) << f.descricao.toStdString();
    EXPECT_TRUE(f.descricao.contains("another connection")) << f.descricao.toStdString();
    const auto erros = Erros(ligacao);
    ASSERT_EQ(erros.size(), 1u);
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, gives 517 &
    // 0xFF = 5, which is SQLITE_BUSY. The mask accepts any form of busy.
    EXPECT_EQ(erros[0].nativo & 0xFF, SQLITE_BUSY);
    // The rollback releases the lock and drops the row 9. The connection that failed must then be
    // able to write without being opened again.
    ASSERT_EQ(sqlite3_exec(outro, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(outro);
    EXPECT_NO_THROW(Executa(ligacao, "INSERT INTO t VALUES (1)"));
}

// Each of the five characters is a base 36 digit, 0 to 9 and then A = 10 to Z = 35, with the
// leftmost weighing most. For 42P01: 4 * 1679616 + 2 * 46656 + 25 * 1296 + 0 * 36 + 1 = 6844177.
// The largest, ZZZZZ, is 36^5 - 1 and fits in 32 bits.
TEST(SqlState, ReadsAsABase36Number)
{
    EXPECT_EQ(NumeroSqlState("00000"), 0);
    EXPECT_EQ(NumeroSqlState("01000"), 36 * 36 * 36);
    EXPECT_EQ(NumeroSqlState("42P01"), 6844177);
    EXPECT_EQ(NumeroSqlState("ZZZZZ"), 60466175);
    // A wrong length, a lower-case letter or a sign gives 0, the same number as the valid state
    // 00000, so 0 by itself does not tell the two apart.
    for (const char* mau : {"", "4201", "42P011", "42p01", "42-01"}) EXPECT_EQ(NumeroSqlState(mau), 0) << mau;
}

// A client library is loaded at the first connection of its kind: one that
// is missing, or lacks a function, is a connection's error naming it.
TEST(BibliotecaCliente, AMissingLibraryOrFunctionIsAConnectionError)
{
    const Falha biblioteca = FalhaDe([] { BibliotecaCliente("libtessaly-nenhuma.so.7", "test client library"); });
    EXPECT_EQ(biblioteca.numero, ErroPlataforma::LigacaoFalhou);
    EXPECT_TRUE(biblioteca.descricao.contains("test client library (libtessaly-nenhuma.so.7) cannot be loaded"))
        << biblioteca.descricao.toStdString();

    // This needs the real libpq on the machine. The library loads and a known function is found,
    // so the failure that follows comes from the function's name alone.
    const BibliotecaCliente libpq("libpq.so.5", "PostgreSQL client library");
    EXPECT_NE(libpq.Simbolo("PQconnectdbParams"), nullptr);
    const Falha funcao = FalhaDe([&] { libpq.Simbolo("PQnaoExiste"); });
    EXPECT_EQ(funcao.numero, ErroPlataforma::LigacaoFalhou);
    EXPECT_TRUE(funcao.descricao.contains("has no function PQnaoExiste")) << funcao.descricao.toStdString();
}

TEST(PostgresSemServidor, ServerThatIsDownFailsWithAClearError)
{
    // No PostgreSQL server is needed: the refused connection on an unused loopback port is the
    // failure wanted.
    const int porta = PortaLivre();
    const Falha f = FalhaDe([&] { AbreLigacaoPostgres({"127.0.0.1", porta, "orvanta", "EMP001"}); });
    EXPECT_EQ(f.numero, ErroPlataforma::LigacaoFalhou);
    EXPECT_TRUE(f.descricao.contains(QString::number(porta))) << f.descricao.toStdString();
    EXPECT_TRUE(f.descricao.contains("EMP001")) << f.descricao.toStdString();
    // libpq ends its messages with a line break and may put several lines in one, so the
    // description has to be brought down to a single line.
    EXPECT_FALSE(f.descricao.contains('\n'));
}

TEST(PostgresSemServidor, ServerThatDoesNotAnswerFailsAfterTheConnectTimeout)
{
    // A documentation address (TEST-NET-1): nothing answers there, so only
    // the timeout ends the attempt (or the network says it is unreachable).
    const Falha f = FalhaDe([&] { AbreLigacaoPostgres({"192.0.2.1", 5432, "orvanta", "EMP001", 2}); });
    EXPECT_EQ(f.numero, ErroPlataforma::LigacaoFalhou);
    EXPECT_TRUE(f.descricao.contains("192.0.2.1")) << f.descricao.toStdString();
}

TEST_F(Postgres, StatementRunsInTwoDatabases)
{
    for (const QString& b : mBases) {
        const Variante ligacao = Abre(b);
        // The text ends with a query, whose rows have to be read to the end before the connection
        // is used again or closed.
        Executa(ligacao, "CREATE TABLE corrida (n int);\nINSERT INTO corrida VALUES (1), (2);\nSELECT * FROM corrida;");
        EXPECT_TRUE(Erros(ligacao).empty());
        Chama(ligacao, "Close");
        // The result of the last statement was read: the table is there, with its rows.
        const Variante outra = Abre(b);
        // Execute gives no rows back, so the comparison runs inside the server: 1 + 2 = 3, and any
        // other sum raises an exception that makes Executa throw.
        Executa(outra, "DO $$ BEGIN IF (SELECT sum(n) FROM corrida) <> 3 THEN RAISE EXCEPTION 'wrong sum'; END IF; END $$");
    }
}

TEST_F(Postgres, WarningThenErrorAreTwoItemsInOrder)
{
    const Variante ligacao = Abre(mBases[0]);
    const Falha f = FalhaDe([&] {
        Executa(ligacao, "DO $$ BEGIN RAISE WARNING 'careful here'; END $$;\nSELECT * FROM nao_existe;");
    });
    EXPECT_EQ(f.numero, ErroPlataforma::ExecucaoFalhou);
    // A warning's item starts with its severity and an error's starts directly with the SQLSTATE.
    // Both use the state, read in base 36, as the native number.
    const std::vector<Item> esperados{
        {NumeroSqlState("01000"), "WARNING: SQLSTATE 01000: careful here"},
        {NumeroSqlState("42P01"), "SQLSTATE 42P01: relation \"nao_existe\" does not exist (line 2)"},
    };
    EXPECT_EQ(Erros(ligacao), esperados);
    // The error thrown describes the failure, the second item, although the warning comes first in
    // the collection.
    EXPECT_EQ(f.descricao, esperados[1].descricao);
    Executa(ligacao, "SELECT 1");
    EXPECT_TRUE(Erros(ligacao).empty());
}

TEST_F(Postgres, DetailAndHintFollowTheMessage)
{
    const Variante ligacao = Abre(mBases[0]);
    // RAISE with an ERRCODE replaces the default state, so 22023 must reach both the number and
    // the text. The server gives no position in the text for a raised exception, hence no line at
    // the end of the expected item.
    EXPECT_THROW(Executa(ligacao, "DO $$ BEGIN RAISE EXCEPTION 'it failed' USING DETAIL = 'the detail', "
                                  "HINT = 'a hint', ERRCODE = '22023'; END $$"),
                 Erro);
    const std::vector<Item> esperados{{NumeroSqlState("22023"), "SQLSTATE 22023: it failed; DETAIL: the detail; HINT: a hint"}};
    EXPECT_EQ(Erros(ligacao), esperados);
}

TEST_F(Postgres, RefusedLoginAndMissingDatabaseFailClearly)
{
    // The values are server, port, user and database. Here just the user is wrong and in the next
    // attempt just the database, so each message can be tied to its cause.
    const Falha login = FalhaDe([&] { AbreLigacaoPostgres({mServidor, mPorta, "ninguem_aqui", mBases[0]}); });
    EXPECT_EQ(login.numero, ErroPlataforma::LigacaoFalhou);
    EXPECT_TRUE(login.descricao.contains("ninguem_aqui")) << login.descricao.toStdString();
    const Falha base = FalhaDe([&] { AbreLigacaoPostgres({mServidor, mPorta, mUtilizador, "nao_ha_esta"}); });
    EXPECT_EQ(base.numero, ErroPlataforma::LigacaoFalhou);
    EXPECT_TRUE(base.descricao.contains("does not exist")) << base.descricao.toStdString();
}

TEST_F(Postgres, DataServiceOpensAServerInstancesDatabase)
{
    RegistaComponentesVersoes();
    InstalacaoTeste instalacao;
    Instancia servidor;
    servidor.versao = "A6";
    servidor.nome = "Servidor";
    servidor.tipo = Instancia::Tipo::Postgres;
    servidor.servidor = mServidor;
    servidor.porta = mPorta;
    servidor.utilizadorBd = mUtilizador;
    // The company is added to the instance the catalogue returns, not to the local one filled in
    // above.
    const Instancia i = instalacao.Catalogo().AdicionaInstancia(servidor);
    instalacao.Catalogo().AdicionaEmpresa(i, {"001", "Alfa", mBases[1]});
    instalacao.Fecha();

    const ServicoAberto aberto = AbreServicoA6("001");
    // The service was asked for by company code 001, and must answer with the database name
    // registered for that company.
    EXPECT_EQ(aberto.nomeBd, mBases[1]);
    const Variante ligacao = Chama(aberto.base, "AbreBaseDadosADO", "servidor", aberto.nomeBd);
    Executa(ligacao, "CREATE TABLE pelo_servico (n int)");
    Chama(ligacao, "Close");
    // The table is dropped once the connection is closed, because DROP TABLE has to wait for any
    // other session still holding a lock on it.
    Administra("DROP TABLE pelo_servico", mBases[1]);
}

TEST_F(Sqlite, CancelFromAnotherThreadInterruptsTheRunningText)
{
    const Variante ligacao = Abre();
    bool falhou = false;
    // The recursion has no limit, so the count would not finish by itself and the cancel is what
    // ends the text.
    const std::vector<Item> erros = CancelaDeOutroFio(
        ligacao, "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c;", &falhou);
    EXPECT_TRUE(falhou);
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_EQ(erros[0].nativo, SQLITE_INTERRUPT) << erros[0].descricao.toStdString();
    // The connection is still usable, and a cancel with nothing running is harmless.
    Chama(ligacao, "Cancel");
    Executa(ligacao, "INSERT INTO t VALUES (1);");
    Chama(ligacao, "Close");
    // Cancel is accepted on a closed connection too, unlike Execute, which raises an error there.
    Chama(ligacao, "Cancel");
}

TEST_F(Postgres, CancelFromAnotherThreadInterruptsTheRunningText)
{
    const Variante ligacao = Abre(mBases[0]);
    bool falhou = false;
    // The sleep would last about 27 hours, so returning at all shows that the cancel reached the
    // server.
    const std::vector<Item> erros = CancelaDeOutroFio(ligacao, "SELECT pg_sleep(100000);", &falhou);
    EXPECT_TRUE(falhou);
    // This stops the test before the first item is read if there is none. Unlike the SQLite test,
    // it does not fix the number of items.
    ASSERT_FALSE(erros.empty());
    EXPECT_EQ(erros[0].nativo, NumeroSqlState("57014")) << erros[0].descricao.toStdString();  // query_canceled
    // A cancelled text ends with an error but leaves the session open, so the same connection must
    // run the next one.
    Executa(ligacao, "SELECT 1;");
    Chama(ligacao, "Close");
}
