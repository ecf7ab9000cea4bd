// A throwaway platform installation for tests: ORVANTA_HOME in a temporary
// folder, a real catalog with the releases installed (all but B1 unless told
// otherwise) and the shipped access keys registered, and helpers that add
// instances, users and companies with real SQLite databases.
#pragma once

#include "SqliteTeste.h"
#include "platform/catalog/Catalogo.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class InstalacaoTeste {
public:
    struct Opcoes {
        // Without a catalog ORVANTA_HOME names an empty folder: no installation.
        bool catalogo = true;
        // The releases left uninstalled; by default one, as on a real machine.
        QStringList naoInstaladas{QStringLiteral("B1")};
    };

    InstalacaoTeste();
    explicit InstalacaoTeste(const Opcoes& opcoes);
    ~InstalacaoTeste();
    InstalacaoTeste(const InstalacaoTeste&) = delete;
    InstalacaoTeste& operator=(const InstalacaoTeste&) = delete;

    QString Pasta() const { return mPasta.path(); }
    QString FicheiroCatalogo() const { return orv::Catalogo::FicheiroCatalogo(Pasta()); }
    // The catalog, open read-write; opened again after Fecha.
    orv::Catalogo& Catalogo();
    // Closes the catalog, so that its file can be read, changed or opened by
    // the components as they would be on their own.
    void Fecha() { mCatalogo.reset(); }

    // An instance whose companies' SQLite files live in a folder of its own.
    orv::Instancia Instancia(const QString& versao, int32_t linha, const QString& nome);
    void Utilizador(const orv::Instancia& instancia, const QString& nome, const QString& password, bool administrador,
                    bool activo = true);
    // A company with an SQLite database holding `esquema` (none when empty:
    // then no database file is created). Returns the database file's path.
    static constexpr const char* kEsquemaEmpresa = "CREATE TABLE clientes(id INTEGER PRIMARY KEY, nome TEXT);";
    QString Empresa(const orv::Instancia& instancia, const QString& codigo, const QString& nome,
                    const QString& esquema = QString::fromLatin1(kEsquemaEmpresa));
    // The same with the database named by `empresa.baseDados` rather than
    // after the code.
    QString Empresa(const orv::Instancia& instancia, const orv::Empresa& empresa,
                    const QString& esquema = QString::fromLatin1(kEsquemaEmpresa));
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

// The access key the shipped key file holds under `nome` (Short, Long1,
// Long2): the keys the installation registered for its releases.
QString Chave(const char* nome);
