/*
 * Makes empty SQLite databases under names not yet taken, and undoes that work if the command
 * around it fails. CriaBaseDados claims the name with an exclusive create and only then lets
 * SQLite open the file. BasesNovas calls it and lists each file made, so that its destructor
 * removes those not kept by Mantem().
 */
#include "platform/admin/BaseDadosNova.h"

#include "platform/base/ErrosPlataforma.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace orv::admin {

std::unique_ptr<BdSqlite> CriaBaseDados(const QString& ficheiro)
{
    const QString origem = QStringLiteral("orvanta-admin");
    // NewOnly is O_EXCL: of two that race for a name, one fails.
    QFile novo(ficheiro);
    if (!novo.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (novo.exists())
            Levanta(ErroPlataforma::JaExiste, origem,
                    QStringLiteral("%1 already exists; it is left as it is").arg(ficheiro));
        Levanta(ErroPlataforma::CatalogoInacessivel, origem,
                QStringLiteral("Cannot create %1: %2").arg(ficheiro, novo.errorString()));
    }
    // Leaves a zero-byte file holding the name, which SQLite then opens without needing leave to
    // create it.
    novo.close();
    try {
        auto bd = std::make_unique<BdSqlite>(
            ficheiro, SQLITE_OPEN_READWRITE,
            ErrosSqlite{origem, ErroPlataforma::CatalogoInacessivel, ErroPlataforma::CatalogoInvalido});
        // An empty file is already a database to SQLite; VACUUM writes its
        // header, so that any tool recognises the file.
        bd->Executa("VACUUM");
        return bd;
    } catch (...) {
        // Only a file this call made can be removed here, as an existing one was refused before
        // the try. Unwinding has already destroyed `bd`.
        QFile::remove(ficheiro);
        throw;
    }
}

void ExigeCriacaoPossivel(const Instancia& instancia)
{
    if (instancia.tipo != Instancia::Tipo::Sqlite)
        LevantaValorInvalido(QStringLiteral("--create-database makes SQLite files; instance %1 keeps its databases on "
                                            "a database server, where they are made with its own tools")
                                 .arg(instancia.nome));
    if (!QFileInfo(instancia.pasta).isDir())
        LevantaValorInvalido(QStringLiteral("The instance's folder %1 does not exist").arg(instancia.pasta));
}

BasesNovas::~BasesNovas()
{
    for (const QString& ficheiro : mFicheiros) QFile::remove(ficheiro);
}

void BasesNovas::Cria(const QString& ficheiro)
{
    // The returned connection is a temporary and closes at once. Listing comes after success, so a
    // refused name that belongs to an existing file is never deleted by the destructor.
    CriaBaseDados(ficheiro);
    mFicheiros << ficheiro;
}

}  // namespace orv::admin
