// A throwaway platform installation for tests: ORVANTA_HOME in a temporary
// folder, a real catalog with the releases installed (all but B1) and the
// shipped access keys registered, and helpers that add instances, users and
// companies with real SQLite databases.
#pragma once

#include "Catalogo.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

class InstalacaoTeste {
public:
    InstalacaoTeste();
    ~InstalacaoTeste();
    InstalacaoTeste(const InstalacaoTeste&) = delete;
    InstalacaoTeste& operator=(const InstalacaoTeste&) = delete;

    QString Pasta() const { return mPasta.path(); }
    orv::Catalogo& Catalogo() { return *mCatalogo; }

    // An instance whose companies' SQLite files live in a folder of its own.
    orv::Instancia Instancia(const QString& versao, int32_t linha, const QString& nome);
    void Utilizador(const orv::Instancia& instancia, const QString& nome, const QString& password, bool administrador,
                    bool activo = true);
    // A company with an SQLite database holding `esquema` (none when empty:
    // then no database file is created). Returns the database file's path.
    QString Empresa(const orv::Instancia& instancia, const QString& codigo, const QString& nome,
                    const QString& esquema = QStringLiteral("CREATE TABLE clientes(id INTEGER PRIMARY KEY, nome TEXT);"));
    // A third-line company in a fiscal year, with its database.
    QString Exercicio(const orv::Instancia& instancia, const QString& codigo, const QString& nome, int ano,
                      const QString& esquema = QStringLiteral("CREATE TABLE lancamentos(id INTEGER PRIMARY KEY, valor REAL);"));

    // The SQLite file of a database of an instance.
    QString FicheiroBd(const orv::Instancia& instancia, const QString& baseDados) const;
    void RemoveVersao(const QString& codigo);

private:
    QTemporaryDir mPasta;
    QByteArray mHomeAnterior;
    bool mTinhaHome;
    std::shared_ptr<orv::Catalogo> mCatalogo;
};

// Runs SQL in an SQLite file; for fixtures and read-backs.
void ExecutaSqlite(const QString& ficheiro, const QString& sql, bool criar = true);
// The first column of the first row of a query, as text; empty when no row.
QString ConsultaSqlite(const QString& ficheiro, const QString& sql);
