// New company databases in SQLite files: made only where no file is, so an
// existing database is never overwritten or emptied.
#pragma once

#include "platform/base/Sqlite.h"
#include "platform/catalog/Catalogo.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace orv::admin {

// Creates `ficheiro` as an empty SQLite database and returns it open.
// Raises JaExiste when something is already there; the folder must exist.
std::unique_ptr<BdSqlite> CriaBaseDados(const QString& ficheiro);

// Refuses, before anything is written, to make databases for an instance
// that keeps them on a server, or whose folder is not there.
void ExigeCriacaoPossivel(const Instancia& instancia);

// The databases one command makes: removed again when it ends without
// Mantem(), so that a refused command leaves no file behind.
class BasesNovas {
public:
    BasesNovas() = default;
    BasesNovas(const BasesNovas&) = delete;
    BasesNovas& operator=(const BasesNovas&) = delete;
    ~BasesNovas();
    void Cria(const QString& ficheiro);
    void Mantem() { mFicheiros.clear(); }
    qsizetype Quantas() const { return mFicheiros.size(); }

private:
    QStringList mFicheiros;
};

}  // namespace orv::admin
