/*
 * Drives database connections through their late-bound members, so that one set of checks serves
 * SQLite and PostgreSQL alike. A fixture prepares a database and opens a connection held in a
 * Variante; texts go through Executa, and Erros then turns the connection's error collection into
 * items a test can compare. Confirma joins those steps with a look at what the database kept.
 * Cancellation and the platform service have helpers of their own, and the PostgreSQL fixture
 * needs a server described by the environment.
 */
#include "LigacaoTeste.h"

#include "Falha.h"
#include "InstalacaoTeste.h"
#include "contract/Registo.h"
#include "platform/base/ErrosPlataforma.h"
#include "platform/connection/LigacaoPostgres.h"

#include <QCoreApplication>

#include <libpq-fe.h>
#include <algorithm>
#include <atomic>
#include <clocale>
#include <memory>
#include <sqlite3.h>
#include <thread>

using namespace orv;

std::ostream& operator<<(std::ostream& os, const Item& i)
{
    return os << i.nativo << ": " << i.descricao.toStdString();
}

std::vector<Item> Erros(const Variante& ligacao)
{
    const Variante erros = Chama(ligacao, "Errors");
    std::vector<Item> itens;
    const int32_t n = Chama(erros, "Count").Inteiro32();
    for (int32_t i = 0; i < n; ++i) {
        const Variante e = Chama(erros, "Item", i);
        // The fields, as the tables write them on one line; the description
        // repeats none of them.
        const ItemErro item(Chama(e, "NativeError").Inteiro32(), Chama(e, "Description").Texto(),
                            Chama(e, "SQLState").Texto(), Chama(e, "Severity").Texto(),
                            Chama(e, "Line").Tipo() == TipoVariante::Vazio ? std::nullopt
                                                                           : std::optional<int>(Chama(e, "Line").Inteiro32()));
        EXPECT_FALSE(!item.sqlState.isEmpty() && item.descricao.contains("SQLSTATE " + item.sqlState)) << item.descricao.toStdString();
        EXPECT_FALSE(item.linha && item.descricao.contains(QStringLiteral("(line %1)").arg(*item.linha)))
            << item.descricao.toStdString();
        itens.push_back({item.nativo, TextoDoItem(item)});
    }
    return itens;
}

// The environment variable is looked up once, on the first call, so changing it later in the same
// process has no effect. When it is set, even to an empty value, each text runs through
// ExecuteRows with a new receiver whose rows are dropped.
void Executa(const Variante& ligacao, const QString& texto)
{
    static const bool comReceptor = qEnvironmentVariableIsSet("TESSALY_TESTE_EXECUTE_ROWS");
    if (comReceptor)
        Chama(ligacao, "ExecuteRows", texto, Variante(std::make_shared<ReceptorTeste>()));
    else
        Chama(ligacao, "Execute", texto, Variante(), int32_t{-1});
}

std::ostream& operator<<(std::ostream& os, const ResultadoRecebido& r)
{
    os << r.colunas.join(",").toStdString() << ":";
    for (const QStringList& l : r.linhas) os << " [" << l.join("|").toStdString() << "]";
    return os;
}

// Columns opens a new result and Row appends to the last one, so Columns must come before the
// first Row. A negative limit accepts every row.
ReceptorTeste::ReceptorTeste(int limite, bool levanta)
{
    Membro("Columns", [this](Argumentos& a) {
        a.ExigeConta(1);
        ResultadoRecebido r;
        ParaCada(a[0], [&](const Variante& v) { r.colunas.append(v.Texto()); });
        resultados.push_back(r);
        return Variante(true);
    });
    Membro("Row", [this, limite, levanta](Argumentos& a) {
        a.ExigeConta(1);
        // The count runs across all the results and is not restarted by Columns. With a limit of
        // 2, rows one and two are kept and the third is refused, by an error or by a false answer
        // according to `levanta`.
        if (limite >= 0 && linhas >= limite) {
            if (levanta) Levanta(CodigoErro::DiscoCheio, "Test.Receiver", "no room for the rows");
            return Variante(false);
        }
        QStringList valores;
        // Bytes as "bytes:" and their hexadecimal, apart from any text.
        ParaCada(a[0], [&](const Variante& v) {
            valores.append(v.ENulo()                           ? QStringLiteral("NULL")
                           : v.Tipo() == TipoVariante::Bytes ? "bytes:" + QString::fromLatin1(v.Bytes().toHex())
                                                              : v.Texto());
        });
        resultados.back().linhas.push_back(valores);
        ++linhas;
        return Variante(true);
    });
}

// The order matters: the text runs first, then the errors and the stored state are read, so both
// show what that text left behind.
void Confirma(const Variante& ligacao, const Desfecho& c, const std::function<QString()>& guardado)
{
    const Falha f = FalhaDe([&] { Executa(ligacao, c.texto); });
    EXPECT_EQ(f.numero, c.sucesso ? 0 : ErroPlataforma::ExecucaoFalhou) << c.texto.toStdString();
    EXPECT_EQ(Erros(ligacao), c.itens) << c.texto.toStdString();
    EXPECT_EQ(guardado(), c.guardado) << c.texto.toStdString();
    // The error raised is one of the items the run will log.
    if (!c.sucesso) {
        EXPECT_TRUE(std::any_of(c.itens.begin(), c.itens.end(), [&](const Item& i) { return i.descricao == f.descricao; }))
            << f.descricao.toStdString();
    }
}

Localidade::Localidade(const char* nome) : mAntes(std::setlocale(LC_ALL, nullptr))
{
    // A locale that is not installed leaves the current one in force; the emptied name tells the
    // destructor there is nothing to restore.
    if (!std::setlocale(LC_ALL, nome)) mAntes.clear();
}

Localidade::~Localidade()
{
    if (!mAntes.empty()) std::setlocale(LC_ALL, mAntes.c_str());
}

void Sqlite::SetUp()
{
    mFicheiro = mPasta.path() + "/EMP.db";
    sqlite3* bd = nullptr;
    ASSERT_EQ(sqlite3_open(mFicheiro.toUtf8().constData(), &bd), SQLITE_OK);
    // The primary key makes a repeated n fail, which gives the tests an easy statement error.
    ASSERT_EQ(sqlite3_exec(bd, "CREATE TABLE t (n INTEGER PRIMARY KEY)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(bd);
}

Variante Sqlite::Abre(std::chrono::milliseconds espera)
{
    return Variante(AbreLigacaoSqlite(mFicheiro, espera));
}

void Postgres::SetUp()
{
    const std::optional<ServidorPgTeste> servidor = ServidorPgDoAmbiente();
    // The skip returns from SetUp at once, before any server field or database name is set.
    if (!servidor) GTEST_SKIP() << kSemServidorPg;
    mPg = *servidor;
    mServidor = mPg.servidor;
    mPorta = mPg.porta;
    mUtilizador = mPg.utilizador;
    // The process number keeps test processes running at once on one machine apart: process 4321
    // gets tessaly_a_4321 and tessaly_b_4321.
    const QString sufixo = QString::number(QCoreApplication::applicationPid());
    mBases = {"tessaly_a_" + sufixo, "tessaly_b_" + sufixo};
    for (const QString& b : mBases) Administra("DROP DATABASE IF EXISTS " + b + "; CREATE DATABASE " + b);
}

void Postgres::TearDown()
{
    for (const QString& b : mBases) Administra("DROP DATABASE IF EXISTS " + b);
}

void Postgres::Administra(const QString& sql, const QString& base)
{
    mPg.Administra(sql, base);
}

QString Postgres::Consulta(const QString& sql, const QString& base)
{
    return mPg.Consulta(sql, base);
}

Variante Postgres::Abre(const QString& base)
{
    return Variante(AbreLigacaoPostgres({mServidor, mPorta, mUtilizador, base}));
}

// Runs `texto`, which never ends on its own, on a thread of its own, and
// calls Cancel from this thread until the text has stopped; gives the error
// items of the interrupted text. A cancel that arrives before the text runs
// does nothing, so it is repeated rather than timed.
std::vector<Item> CancelaDeOutroFio(const Variante& ligacao, const QString& texto, bool* falhou)
{
    std::atomic<bool> terminou{false};
    std::thread fio([&] {
        try {
            Executa(ligacao, texto);
            *falhou = false;
        } catch (const Erro&) {
            *falhou = true;
        }
        // Set after either outcome, since the loop below ends only on this flag.
        terminou = true;
    });
    while (!terminou) {
        Chama(ligacao, "Cancel");
        std::this_thread::yield();
    }
    // The join comes before the errors are read, so the connection is no longer in use by the
    // other thread.
    fio.join();
    return Erros(ligacao);
}

ServicoAberto AbreServicoA6(const QString& codigo)
{
    ServicoAberto aberto;
    aberto.servico = Variante(CriaObjecto("DovraneA6.Dovrane"));
    // Named variables, because both are passed by reference and must outlive the calls.
    Variante linha(int32_t{0}), referido(codigo);
    Chama(aberto.servico, "AbrePlataforma", Variante::Referencia(linha), Chave("Long2"));
    aberto.base = Chama(aberto.servico, "BaseDados");
    aberto.nomeBd = Chama(aberto.base, "DaNomeBDdaEmpresa", Variante::Referencia(referido)).Texto();
    return aberto;
}
