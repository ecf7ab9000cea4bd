#include "platform/connection/LigacaoSqlite.h"

#include "platform/base/ErrosPlataforma.h"
#include "platform/base/Sqlite.h"
#include "platform/base/TextosPlataforma.h"
#include "platform/connection/PosicaoTexto.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <utility>

namespace orv {

namespace {

const QString kOrigem = QStringLiteral("ADODB.Connection");

// The first 16 bytes of every SQLite database file, its NUL included.
constexpr char kCabecalho[] = "SQLite format 3";
static_assert(sizeof kCabecalho == 16);

const ErrosSqlite kErros{kOrigem, ErroPlataforma::LigacaoFalhou, ErroPlataforma::LigacaoFalhou};

// After SQLite could not open a file: whether the file is there at all. A
// missing file is a database that does not exist; then nothing was created,
// since the file is opened without SQLITE_OPEN_CREATE. A folder, or anything
// else but a plain file, at the name is there, and said to be what it is.
// Asked only on the failure path: a run over thousands of companies pays for
// no stat.
void ExigeExistente(const QByteArray& caminho)
{
    struct stat estado {};
    const bool existe = ::stat(caminho.constData(), &estado) == 0;
    const QString nome = QString::fromUtf8(caminho);
    if (!existe && (errno == ENOENT || errno == ENOTDIR))
        Levanta(ErroPlataforma::BaseDadosInexistente, kOrigem, TextoPlataforma(8210, "The database file @1@ does not exist", {nome}));
    if (existe && S_ISDIR(estado.st_mode))
        Levanta(ErroPlataforma::LigacaoFalhou, kOrigem,
                TextoPlataforma(8211, "@1@ is a folder, not a database file", {nome}));
    if (existe && !S_ISREG(estado.st_mode))
        Levanta(ErroPlataforma::LigacaoFalhou, kOrigem,
                TextoPlataforma(8212, "@1@ is not a regular file, so not a database file", {nome}));
}

// The file opened read-write, never created. A connection is used by the
// one thread that runs its texts (another thread only interrupts it, which
// SQLite allows without the connection's mutex), so it takes no mutex of
// its own on every call.
BdSqlite AbreFicheiro(const QByteArray& caminho)
{
    try {
        return BdSqlite(caminho, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, kErros);
    } catch (...) {
        ExigeExistente(caminho);
        throw;
    }
}

// SQLite reads a file's pages only when a statement needs them, and then
// under a lock another program may hold for a while. The header, which never
// changes once written, tells without any lock a file that is not a database,
// before any text is sent. It is read through the file SQLite has just
// opened: one read, no second opening of the file. An empty file is, to
// SQLite, an empty database.
void ExigeCabecalho(const BdSqlite& bd)
{
    sqlite3_file* ficheiro = nullptr;
    if (sqlite3_file_control(bd.Handle(), "main", SQLITE_FCNTL_FILE_POINTER, &ficheiro) != SQLITE_OK || !ficheiro ||
        !ficheiro->pMethods)
        Levanta(ErroPlataforma::LigacaoFalhou, kOrigem, TextoPlataforma(8213, "Cannot read @1@'s header", {bd.Ficheiro()}));
    char cabecalho[sizeof kCabecalho];
    const int lido = ficheiro->pMethods->xRead(ficheiro, cabecalho, sizeof cabecalho, 0);
    if (lido == SQLITE_OK && std::memcmp(cabecalho, kCabecalho, sizeof cabecalho) == 0) return;
    if (lido == SQLITE_IOERR_SHORT_READ) {
        sqlite3_int64 tamanho = -1;
        if (ficheiro->pMethods->xFileSize(ficheiro, &tamanho) == SQLITE_OK && tamanho == 0) return;
    } else if (lido != SQLITE_OK) {
        Levanta(ErroPlataforma::LigacaoFalhou, kOrigem,
                TextoPlataforma(8214, "Cannot read @1@: @2@", {bd.Ficheiro(), QString::fromUtf8(sqlite3_errstr(lido))}));
    }
    Levanta(ErroPlataforma::LigacaoFalhou, kOrigem,
            TextoPlataforma(8215, "@1@ is not a database: it does not begin with a SQLite database's header", {bd.Ficheiro()}));
}

// The first token of the statement that starts at `p`: past the blanks and
// comments SQLite's tokenizer skips (a comment left open runs to the end).
const char* InicioInstrucao(const char* p, const char* fim)
{
    while (p < fim) {
        if (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\f' || *p == '\r') {
            ++p;
        } else if (fim - p >= 2 && p[0] == '-' && p[1] == '-') {
            while (p < fim && *p != '\n') ++p;
        } else if (fim - p >= 2 && p[0] == '/' && p[1] == '*') {
            const char* f = p + 2;
            while (fim - f >= 2 && !(f[0] == '*' && f[1] == '/')) ++f;
            p = fim - f >= 2 ? f + 2 : fim;
        } else {
            break;
        }
    }
    return p;
}

// True when nothing but blanks, comments and empty statements runs from `p`.
bool SoSeparadores(const char* p, const char* fim)
{
    for (p = InicioInstrucao(p, fim); p < fim && *p == ';'; p = InicioInstrucao(p + 1, fim)) {
    }
    return p == fim;
}

QStringList NomesColunas(sqlite3_stmt* instrucao, int colunas)
{
    QStringList nomes;
    nomes.reserve(colunas);
    for (int c = 0; c < colunas; ++c) nomes.append(QString::fromUtf8(sqlite3_column_name(instrucao, c)));
    return nomes;
}

// A value of the current row: numbers as text as SQLite writes them, a blob
// as its bytes.
Variante Valor(sqlite3_stmt* instrucao, int coluna)
{
    switch (sqlite3_column_type(instrucao, coluna)) {
    case SQLITE_NULL:
        return Variante(Variante::Nulo{});
    case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(instrucao, coluna));
        const int tamanho = sqlite3_column_bytes(instrucao, coluna);
        return Variante(QByteArray(bytes, tamanho));
    }
    default: {
        const auto* texto = reinterpret_cast<const char*>(sqlite3_column_text(instrucao, coluna));
        return QString::fromUtf8(texto, sqlite3_column_bytes(instrucao, coluna));
    }
    }
}

struct Finaliza {
    void operator()(sqlite3_stmt* instrucao) const { sqlite3_finalize(instrucao); }
};

class LigacaoSqlite : public Ligacao {
public:
    LigacaoSqlite(const QByteArray& caminho, std::chrono::milliseconds espera)
        : mBd(std::in_place, AbreFicheiro(caminho)), mEspera(espera)
    {
        ExigeCabecalho(*mBd);
        sqlite3_busy_timeout(mBd->Handle(), static_cast<int>(espera.count()));
    }

protected:
    // sqlite3_exec's loop, written out to know which statement failed and
    // whether a transaction was open before it: one statement after the
    // other, rows handed to the receiver or dropped as they come, blanks and
    // comments between them
    // skipped; the first error stops the text, and the statements before it
    // stay done (or stay in the transaction they ran in).
    bool ExecutaTexto(const QString& texto, std::vector<ItemErro>& erros) override
    {
        const QByteArray utf8 = texto.toUtf8();
        sqlite3* bd = mBd->Handle();
        const char* const inicio = utf8.constData();
        const char* const fim = inicio + utf8.size();
        for (const char* resto = inicio; resto < fim;) {
            // The text is done: what is left is not prepared, since SQLite
            // keeps a cancel that came after the last statement for the next
            // one, and would fail a text that completed.
            if (SoSeparadores(resto, fim)) break;
            const bool emTransaccao = sqlite3_get_autocommit(bd) == 0;
            sqlite3_stmt* preparada = nullptr;
            const char* seguinte = fim;
            int rc = sqlite3_prepare_v2(bd, resto, static_cast<int>(fim - resto), &preparada, &seguinte);
            qsizetype posicao = -1;  // the byte of the token the error names, when it names one
            if (rc != SQLITE_OK) {
                const int desvio = sqlite3_error_offset(bd);
                if (desvio >= 0) posicao = (resto - inicio) + desvio;
            } else if (preparada) {
                std::unique_ptr<sqlite3_stmt, Finaliza> instrucao(preparada);
                // A statement with columns is a result for the receiver,
                // rows or none; each one replaces the one before it.
                const int colunas = sqlite3_column_count(preparada);
                const bool entrega = colunas > 0 && QuerLinhas();
                if (entrega) ComecaResultado(NomesColunas(preparada, colunas));
                do {
                    rc = sqlite3_step(preparada);
                    if (rc == SQLITE_ROW && entrega && QuerLinhas()) {
                        std::vector<Variante>& linha = Linha();
                        for (int c = 0; c < colunas; ++c) linha[static_cast<size_t>(c)] = Valor(preparada, c);
                        EntregaLinha();
                    }
                } while (rc == SQLITE_ROW);
                // Finalising gives the step's error again, or one of its own.
                const int finalizacao = sqlite3_finalize(instrucao.release());
                if (rc == SQLITE_DONE) rc = finalizacao;
            }
            if (rc != SQLITE_OK) {
                // A failure that names no token: the line where its statement begins.
                if (posicao < 0) posicao = InicioInstrucao(resto, fim) - inicio;
                erros.push_back(ErroDoMotor(LinhaDe(QByteArrayView(utf8), posicao)));
                mDesfeitaPeloMotor = emTransaccao && sqlite3_get_autocommit(bd) != 0;
                return false;
            }
            if (seguinte <= resto) break;
            resto = seguinte;
        }
        return true;
    }

    std::optional<ItemErro> TerminaTransaccaoDeixada() override
    {
        // Some failures (a full disk, ON CONFLICT ROLLBACK, RAISE(ROLLBACK))
        // roll the transaction back themselves.
        if (std::exchange(mDesfeitaPeloMotor, false))
            return ItemErro{0, TextoPlataforma(8216, "The failure ended the text's own transaction: the database rolled it "
                                                   "back, and nothing done in that transaction was kept")};
        if (sqlite3_get_autocommit(mBd->Handle())) return std::nullopt;
        if (sqlite3_exec(mBd->Handle(), "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK) return TransaccaoDeixada();
        return TransaccaoDeixada(mBd->Mensagem());
    }

    void FechaLigacao() override
    {
        const std::lock_guard fecho(mFecho);
        mBd.reset();
    }

public:
    // sqlite3_interrupt may be called from any thread while the handle is
    // open; the lock keeps it from meeting the close.
    void Cancela() override
    {
        const std::lock_guard fecho(mFecho);
        if (mBd) sqlite3_interrupt(mBd->Handle());
    }

private:
    // The item of the failure SQLite reports now, found on `linha` of the text.
    ItemErro ErroDoMotor(int linha) const
    {
        const int codigo = mBd->CodigoExtendido();
        QString descricao = mBd->Mensagem();
        // The wait applies to each lock the statement asks for; SQLite gives
        // up at once where waiting could never end (two writers each holding
        // what the other needs).
        if ((codigo & 0xFF) == SQLITE_BUSY)
            descricao += QStringLiteral(" (another connection holds a lock on %1; waited at most %2 ms)")
                             .arg(mBd->Ficheiro())
                             .arg(mEspera.count());
        return {codigo, descricao, {}, QStringLiteral("ERROR"), linha};
    }

    std::optional<BdSqlite> mBd;  // empty once closed
    std::chrono::milliseconds mEspera;
    bool mDesfeitaPeloMotor = false;  // the last failure rolled back the transaction it ran in
    std::mutex mFecho;                // between closing and a cancel from another thread
};

}  // namespace

std::shared_ptr<Ligacao> AbreLigacaoSqlite(const QString& ficheiro, std::chrono::milliseconds espera)
{
    return AbreLigacaoSqlite(ficheiro.toUtf8(), espera);
}

std::shared_ptr<Ligacao> AbreLigacaoSqlite(const QByteArray& caminho, std::chrono::milliseconds espera)
{
    return std::make_shared<LigacaoSqlite>(caminho, espera);
}

}  // namespace orv
