// What the connection tests share: the Errors collection read as late binding
// reads it, Execute called as the run calls it, a receiver of the rows of
// ExecuteRows, and the fixtures: a SQLite company file and two databases of
// their own on a PostgreSQL server, directly and through ODBC.
//
// The PostgreSQL tests need a server: scripts/pg-start.sh starts a throwaway
// one and prints TESSALY_PG_HOST, TESSALY_PG_PORT and TESSALY_PG_USER.
#pragma once

#include "ImpressaoQt.h"
#include "OdbcTeste.h"
#include "PostgresTeste.h"
#include "SqliteTeste.h"
#include "contract/Objecto.h"
#include "contract/Variante.h"
#include "platform/connection/LigacaoOdbc.h"
#include "platform/connection/LigacaoSqlite.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

struct Item {
    int32_t nativo;
    QString descricao;
    bool operator==(const Item&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Item& i);

// The Errors collection as late binding reads it: Count, then Item(0 ...).
std::vector<Item> Erros(const orv::Variante& ligacao);
// Execute(text, empty, -1), as the run calls it; with TESSALY_TESTE_EXECUTE_ROWS
// set, ExecuteRows(text, a receiver taking every row) instead, so that the
// same outcome tables hold for both.
void Executa(const orv::Variante& ligacao, const QString& texto);

// What ExecuteRows hands a receiver: every result with columns, in order,
// its values as text ("NULL" for Null).
struct ResultadoRecebido {
    QStringList colunas;
    std::vector<QStringList> linhas;
    bool operator==(const ResultadoRecebido&) const = default;
};
std::ostream& operator<<(std::ostream& os, const ResultadoRecebido& r);

class ReceptorTeste : public orv::ObjectoComMembros {
public:
    // After `limite` rows (-1: none) Row answers False, or raises with `levanta`.
    explicit ReceptorTeste(int limite = -1, bool levanta = false);
    QString NomeClasse() const override { return QStringLiteral("Test.Receiver"); }
    std::vector<ResultadoRecebido> resultados;
    int linhas = 0;
};

// Runs `texto`, which never ends on its own, on a thread of its own, and
// calls Cancel from this thread until the text has stopped; gives the error
// items of the interrupted text. A cancel that arrives before the text runs
// does nothing, so it is repeated rather than timed.
std::vector<Item> CancelaDeOutroFio(const orv::Variante& ligacao, const QString& texto, bool* falhou);

// Release A6's data service, opened as the run opens it (line 0, its key),
// and the database name it gives for company `codigo`.
struct ServicoAberto {
    orv::Variante servico;
    orv::Variante base;  // its BaseDados
    QString nomeBd;
};
ServicoAberto AbreServicoA6(const QString& codigo);

// One text, what its Execute must answer, and what the table holds after.
struct Desfecho {
    QString texto;
    bool sucesso;
    std::vector<Item> itens;
    QString guardado;  // the table's values, in order, comma-separated
};
// Runs the case's text and checks the answer, the items and, read back by
// `guardado`, what the database kept.
void Confirma(const orv::Variante& ligacao, const Desfecho& c, const std::function<QString()>& guardado);

// The process's locale (and so the ODBC driver manager's character set for
// a driver that takes only narrow texts), as given, for the guard's life.
class Localidade {
public:
    explicit Localidade(const char* nome);
    ~Localidade();
    bool Posta() const { return !mAntes.empty(); }
    Localidade(const Localidade&) = delete;
    Localidade& operator=(const Localidade&) = delete;

private:
    std::string mAntes;
};

// A company file EMP.db holding an empty table t (n INTEGER PRIMARY KEY).
class Sqlite : public ::testing::Test {
protected:
    void SetUp() override;
    orv::Variante Abre(std::chrono::milliseconds espera = orv::kEsperaSqlite);

    QTemporaryDir mPasta;
    QString mFicheiro;
};

// Two databases of their own on the test server, dropped at the end.
class Postgres : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs commands ("; "-separated) with the bare library, by default in the
    // server's own database. The names in them are the test's own.
    void Administra(const QString& sql, const QString& base = "postgres");
    // The first column of the first row of a query, read with the bare
    // library on a connection of its own; empty for NULL or no row.
    QString Consulta(const QString& sql, const QString& base);
    orv::Variante Abre(const QString& base);

    ServidorPgTeste mPg;
    QString mServidor;
    int mPorta = 0;
    QString mUtilizador;
    QStringList mBases;
};

// The same server's first database through psqlODBC, with the table t.
class OdbcPostgres : public Postgres {
protected:
    void SetUp() override
    {
        Postgres::SetUp();
        if (IsSkipped()) return;
        if (const QString falta = RegistaControladoresOdbc(); !falta.isEmpty()) GTEST_SKIP() << falta.toStdString();
        Administra("CREATE TABLE t (n int PRIMARY KEY)", mBases[0]);
    }
    orv::Variante AbreOdbc(const QString& base, const QString& mais = {})
    {
        return orv::Variante(orv::AbreLigacaoOdbc({LigacaoOdbcPostgres() + mais, base}));
    }
    QString Guardado() { return Consulta("SELECT string_agg(n::text, ',' ORDER BY n) FROM t", mBases[0]); }
};

// The same company file through the SQLite driver.
class OdbcSqlite : public Sqlite {
protected:
    void SetUp() override
    {
        if (const QString falta = RegistaControladoresOdbc(); !falta.isEmpty()) GTEST_SKIP() << falta.toStdString();
        Sqlite::SetUp();
    }
    static QString Ligacao() { return QStringLiteral("Driver={%1};NoCreat=1").arg(kControladorSqlite); }
    orv::Variante AbreOdbc() { return orv::Variante(orv::AbreLigacaoOdbc({Ligacao(), mFicheiro})); }
    QString Guardado() { return ConsultaSqlite(mFicheiro, "SELECT group_concat(n) FROM (SELECT n FROM t ORDER BY n)"); }
};

