/*
 * Wraps SQLite connections, statements and transactions so that their release is automatic and
 * failures become raised errors. An Instrucao borrows a prepared statement from its BdSqlite, is
 * bound, stepped and read, and hands it back on destruction for the next use of the same SQL.
 * Instrucao and Transaccao keep a reference to the connection, which has to outlive them. Falha
 * reads the connection's latest error, so it has to be called before anything else runs on that
 * handle.
 */
#include "platform/base/Sqlite.h"

#include "contract/Erro.h"
#include "platform/base/TextosPlataforma.h"

#include <sqlite3.h>

namespace orv {

void BdSqlite::Fecha::operator()(sqlite3* bd) const
{
    // v2 defers the close until every statement is finalised, so an owner
    // destroyed before its statements leaks nothing.
    sqlite3_close_v2(bd);
}

BdSqlite::BdSqlite(const QString& ficheiro, int flags, ErrosSqlite erros)
    : BdSqlite(ficheiro.toUtf8(), flags, std::move(erros))
{
}

BdSqlite::BdSqlite(QByteArray caminho, int flags, ErrosSqlite erros)
    : mCaminho(std::move(caminho)), mErros(std::move(erros))
{
    sqlite3* bd = nullptr;
    const int rc = sqlite3_open_v2(mCaminho.constData(), &bd, flags | SQLITE_OPEN_EXRESCODE, nullptr);
    mBd.reset(bd);  // sqlite hands out a handle even on failure, to read the message from
    if (rc != SQLITE_OK) {
        if (!bd) Levanta(mErros.acesso, mErros.origem, TextoPlataforma(8232, "Cannot open @1@: out of memory", {Ficheiro()}));
        Falha(8234, "Cannot open @1@: @2@");
    }
}

void BdSqlite::Executa(const char* sql)
{
    if (sqlite3_exec(Handle(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) Falha(8235, "Cannot run a command on @1@: @2@");
}

QString BdSqlite::Mensagem() const
{
    return QString::fromUtf8(sqlite3_errmsg(Handle()));
}

int BdSqlite::CodigoExtendido() const
{
    return sqlite3_extended_errcode(Handle());
}

void BdSqlite::Falha(int32_t texto, const char* ingles) const
{
    // The low byte of an extended code is its primary code: SQLITE_CORRUPT_INDEX is 779, and 779 &
    // 0xFF gives 11, SQLITE_CORRUPT.
    const int primario = CodigoExtendido() & 0xFF;
    if (primario == SQLITE_CORRUPT || primario == SQLITE_NOTADB)
        Levanta(mErros.danificado, mErros.origem,
                TextoPlataforma(8233, "@1@ is damaged or is not a database (@2@)", {Ficheiro(), Mensagem()}));
    Levanta(mErros.acesso, mErros.origem, TextoPlataforma(texto, ingles, {Ficheiro(), Mensagem()}));
}

BdSqlite::Guardadas::~Guardadas()
{
    for (auto& [texto, instrucoes] : porTexto)
        for (sqlite3_stmt* instrucao : instrucoes) sqlite3_finalize(instrucao);
}

sqlite3_stmt* BdSqlite::TomaInstrucao(const char* sql)
{
    auto it = mGuardadas.porTexto.find(sql);
    if (it != mGuardadas.porTexto.end() && !it->second.empty()) {
        // The statement leaves the pool while in use, so two live Instrucao objects with the same
        // SQL get separate statements and do not disturb each other's rows.
        sqlite3_stmt* guardada = it->second.back();
        it->second.pop_back();
        return guardada;
    }
    sqlite3_stmt* instrucao = nullptr;
    if (sqlite3_prepare_v3(Handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &instrucao, nullptr) != SQLITE_OK)
        Falha(8236, "Cannot prepare a query on @1@: @2@");
    return instrucao;
}

void BdSqlite::DevolveInstrucao(const char* sql, sqlite3_stmt* instrucao) noexcept
{
    if (!instrucao) return;
    // The reset ends a query left half read, which could otherwise keep its read lock. It leaves
    // the parameters bound, so without the second call the next user would inherit them.
    sqlite3_reset(instrucao);
    sqlite3_clear_bindings(instrucao);
    try {
        mGuardadas.porTexto[sql].push_back(instrucao);
    } catch (...) {
        sqlite3_finalize(instrucao);
    }
}

// Devolve keeps the sql pointer, not a copy, and uses it as the pool's key on return, so the text
// has to live as long as this object; a string literal does.
Instrucao::Instrucao(BdSqlite& bd, const char* sql) : mBd(bd), mInstrucao(bd.TomaInstrucao(sql), Devolve{&bd, sql})
{
}

Instrucao& Instrucao::Liga(int i, const QString& texto)
{
    const QByteArray utf8 = texto.toUtf8();
    if (sqlite3_bind_text(mInstrucao.get(), i, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        mBd.Falha(8237, "Cannot bind a parameter on @1@: @2@");
    return *this;
}

Instrucao& Instrucao::Liga(int i, int64_t valor)
{
    if (sqlite3_bind_int64(mInstrucao.get(), i, valor) != SQLITE_OK) mBd.Falha(8237, "Cannot bind a parameter on @1@: @2@");
    return *this;
}

Instrucao& Instrucao::Liga(int i, const QByteArray& blob)
{
    if (sqlite3_bind_blob(mInstrucao.get(), i, blob.constData(), static_cast<int>(blob.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK)
        mBd.Falha(8237, "Cannot bind a parameter on @1@: @2@");
    return *this;
}

Instrucao& Instrucao::LigaNulo(int i)
{
    if (sqlite3_bind_null(mInstrucao.get(), i) != SQLITE_OK) mBd.Falha(8237, "Cannot bind a parameter on @1@: @2@");
    return *this;
}

bool Instrucao::Passo()
{
    const int rc = sqlite3_step(mInstrucao.get());
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    mBd.Falha(8238, "Cannot read or write @1@: @2@");
}

void Instrucao::Executa()
{
    while (Passo()) {
    }
}

QString Instrucao::Texto(int coluna) const
{
    // The text is fetched before its length: sqlite3_column_text may convert the value to UTF-8,
    // and the byte count has to be that of the converted form.
    auto dados = reinterpret_cast<const char*>(sqlite3_column_text(mInstrucao.get(), coluna));
    return QString::fromUtf8(dados, sqlite3_column_bytes(mInstrucao.get(), coluna));
}

int64_t Instrucao::Inteiro(int coluna) const
{
    return sqlite3_column_int64(mInstrucao.get(), coluna);
}

QByteArray Instrucao::Blob(int coluna) const
{
    return Bytes(coluna).toByteArray();
}

QByteArrayView Instrucao::Bytes(int coluna) const
{
    auto dados = static_cast<const char*>(sqlite3_column_blob(mInstrucao.get(), coluna));
    return QByteArrayView(dados, sqlite3_column_bytes(mInstrucao.get(), coluna));
}

bool Instrucao::ENulo(int coluna) const
{
    return sqlite3_column_type(mInstrucao.get(), coluna) == SQLITE_NULL;
}

// Autocommit is on only when no transaction is open. If BEGIN fails, the constructor throws and
// the destructor does not run, so no ROLLBACK follows.
Transaccao::Transaccao(BdSqlite& bd) : mBd(bd), mAberta(sqlite3_get_autocommit(bd.Handle()) != 0)
{
    if (mAberta) mBd.Executa("BEGIN IMMEDIATE");
}

Transaccao::~Transaccao()
{
    // Calls SQLite directly and ignores the result, because Executa would raise an error from
    // inside a destructor.
    if (mAberta) sqlite3_exec(mBd.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaccao::Confirma()
{
    if (!mAberta) return;
    mBd.Executa("COMMIT");
    // Cleared only after COMMIT has succeeded: when it raises, the flag is still set and the
    // destructor rolls the work back.
    mAberta = false;
}

}  // namespace orv
