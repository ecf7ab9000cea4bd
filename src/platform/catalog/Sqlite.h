// Owning handles for SQLite: a database connection, a prepared statement and a
// transaction, used by the catalog and by company database connections. Every
// failure raises an Erro; statements bind their parameters, never splice text.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace orv {

// What a file's failures are raised as: `danificado` when SQLite finds the
// file damaged or not a database at all, `acesso` for every other failure.
struct ErrosSqlite {
    QString origem;
    int32_t acesso;
    int32_t danificado;
};

class BdSqlite {
public:
    // Opens `ficheiro` with the sqlite3_open_v2 flags given (extended result
    // codes always on). On failure raises an error with SQLite's message;
    // nothing stays open.
    BdSqlite(const QString& ficheiro, int flags, ErrosSqlite erros);

    sqlite3* Handle() const { return mBd.get(); }
    const QString& Ficheiro() const { return mFicheiro; }

    // Runs a text of statements without parameters (schema, pragmas).
    void Executa(const char* sql);

    // SQLite's error message and extended result code of the last failure.
    QString Mensagem() const;
    int CodigoExtendido() const;

    // Raises the error of the last failure, naming the file and what was tried.
    [[noreturn]] void Falha(const QString& accao) const;

private:
    struct Fecha {
        void operator()(sqlite3* bd) const;
    };
    std::unique_ptr<sqlite3, Fecha> mBd;
    QString mFicheiro;
    ErrosSqlite mErros;
};

class Instrucao {
public:
    Instrucao(BdSqlite& bd, const char* sql);

    // Parameters by position from 1.
    Instrucao& Liga(int i, const QString& texto);
    Instrucao& Liga(int i, int64_t valor);
    Instrucao& Liga(int i, const QByteArray& blob);
    Instrucao& LigaNulo(int i);

    // Steps once: true when a row is there to read, false when done.
    bool Passo();
    // Steps to the end, for statements without rows.
    void Executa();

    QString Texto(int coluna) const;
    int64_t Inteiro(int coluna) const;
    QByteArray Blob(int coluna) const;
    bool ENulo(int coluna) const;

private:
    struct Finaliza {
        void operator()(sqlite3_stmt* instrucao) const;
    };
    BdSqlite& mBd;
    std::unique_ptr<sqlite3_stmt, Finaliza> mInstrucao;
};

// BEGIN IMMEDIATE on construction; ROLLBACK on destruction unless confirmed.
// Inside a transaction already open it does nothing: the work joins the
// outer one, which commits or rolls back all of it.
class Transaccao {
public:
    explicit Transaccao(BdSqlite& bd);
    ~Transaccao();
    Transaccao(const Transaccao&) = delete;
    Transaccao& operator=(const Transaccao&) = delete;
    void Confirma();

private:
    BdSqlite& mBd;
    bool mAberta;  // this object began the transaction and has not ended it
};

}  // namespace orv
