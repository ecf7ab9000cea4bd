// Owning handles for SQLite: a database connection, a prepared statement and a
// transaction, used by the catalog and by company database connections. Every
// failure raises an Erro; statements bind their parameters, never splice text.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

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
    // The same with the file's name in UTF-8, as SQLite takes it: a caller
    // that opens thousands of files builds that form directly.
    BdSqlite(QByteArray caminho, int flags, ErrosSqlite erros);

    sqlite3* Handle() const { return mBd.get(); }
    QString Ficheiro() const { return QString::fromUtf8(mCaminho); }

    // Runs a text of statements without parameters (schema, pragmas).
    void Executa(const char* sql);

    // SQLite's error message and extended result code of the last failure.
    QString Mensagem() const;
    int CodigoExtendido() const;

    // Raises the error of the last failure: platform text `texto` (`ingles`
    // without the store), its @1@ the file and @2@ SQLite's message.
    [[noreturn]] void Falha(int32_t texto, const char* ingles) const;

    // A prepared statement of `sql`: one this connection kept from an earlier
    // use when there is one, since preparing costs more than a small query.
    sqlite3_stmt* TomaInstrucao(const char* sql);
    // Takes a statement back, reset and without bindings, for the next use.
    void DevolveInstrucao(const char* sql, sqlite3_stmt* instrucao) noexcept;

private:
    struct Fecha {
        void operator()(sqlite3* bd) const;
    };
    // Statements kept for reuse, by their text; finalised before the
    // connection closes (declared after it, so destroyed first).
    struct Guardadas {
        std::unordered_map<std::string, std::vector<sqlite3_stmt*>> porTexto;
        Guardadas() = default;
        Guardadas(Guardadas&& outras) noexcept : porTexto(std::exchange(outras.porTexto, {})) {}
        Guardadas& operator=(Guardadas&&) = delete;
        ~Guardadas();
    };
    std::unique_ptr<sqlite3, Fecha> mBd;
    QByteArray mCaminho;  // UTF-8
    ErrosSqlite mErros;
    Guardadas mGuardadas;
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
    // The column's bytes where SQLite holds them, copied nowhere: valid until
    // the next step, reset or read of another type of the same column.
    QByteArrayView Bytes(int coluna) const;
    bool ENulo(int coluna) const;

private:
    // Gives the statement back to its connection for reuse.
    struct Devolve {
        BdSqlite* bd;
        const char* sql;
        void operator()(sqlite3_stmt* instrucao) const { bd->DevolveInstrucao(sql, instrucao); }
    };
    BdSqlite& mBd;
    std::unique_ptr<sqlite3_stmt, Devolve> mInstrucao;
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
