/*
 * Runs the commands of a Ligacao on an existing SQLite file. Opening checks that the file is
 * there, sets the busy wait and reads the header; after that each text goes whole to sqlite3_exec,
 * and a failure becomes one ErroBd with the extended result code. Closing destroys the BdSqlite,
 * which owns the handle.
 */
#include "LigacaoSqlite.h"

#include "ErrosPlataforma.h"
#include "Sqlite.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace orv {

namespace {

const QString kOrigem = QStringLiteral("ADODB.Connection");

class LigacaoSqlite : public Ligacao {
public:
    LigacaoSqlite(const QString& ficheiro, std::chrono::milliseconds espera)
        : mBd(std::make_unique<BdSqlite>(ficheiro, SQLITE_OPEN_READWRITE,
                                         ErrosSqlite{kOrigem, ErroPlataforma::LigacaoFalhou,
                                                     ErroPlataforma::LigacaoFalhou})),
          mEspera(espera)
    {
        sqlite3_busy_timeout(mBd->Handle(), static_cast<int>(espera.count()));
        // SQLite reads the file lazily; reading its header here tells a file
        // that is not a database at opening, as a server would (the header
        // alone: the text's own first statement reads the schema).
        mBd->Executa("PRAGMA schema_version");
    }

protected:
    bool ExecutaTexto(const QString& texto, std::vector<ErroBd>& erros) override
    {
        const QByteArray utf8 = texto.toUtf8();
        char* mensagem = nullptr;
        // Statements run one after another up to the first failure; earlier ones stay done unless
        // the text opened a transaction. The null callback discards rows.
        const int rc = sqlite3_exec(mBd->Handle(), utf8.constData(), nullptr, nullptr, &mensagem);
        const std::unique_ptr<char, decltype(&sqlite3_free)> dono(mensagem, &sqlite3_free);
        if (rc == SQLITE_OK) return true;
        const int codigo = mBd->CodigoExtendido();
        QString descricao = mensagem ? QString::fromUtf8(mensagem) : QString::fromUtf8(sqlite3_errstr(rc));
        // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, gives
        // 5, which is SQLITE_BUSY.
        if ((codigo & 0xFF) == SQLITE_BUSY || (codigo & 0xFF) == SQLITE_LOCKED)
            descricao += QStringLiteral(" (another connection is writing to %1; gave up after %2 ms)")
                             .arg(mBd->Ficheiro())
                             .arg(mEspera.count());
        erros.push_back({codigo, descricao});
        return false;
    }

    void FechaLigacao() override { mBd.reset(); }

private:
    std::unique_ptr<BdSqlite> mBd;
    std::chrono::milliseconds mEspera;
};

}  // namespace

std::shared_ptr<Ligacao> AbreLigacaoSqlite(const QString& ficheiro, std::chrono::milliseconds espera)
{
    // Tested first so that a missing file gets its own error; the open below would report it as
    // LigacaoFalhou.
    if (!QFileInfo(ficheiro).isFile())
        Levanta(ErroPlataforma::BaseDadosInexistente, kOrigem,
                QStringLiteral("The database file %1 does not exist").arg(ficheiro));
    return std::make_shared<LigacaoSqlite>(ficheiro, espera);
}

}  // namespace orv
