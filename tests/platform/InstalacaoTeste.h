// A throwaway installation: ORVANTA_HOME points at a temporary folder for the
// fixture's lifetime, with a catalog made through the catalog's own API.
#pragma once

#include "Catalogo.h"
#include "Erro.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace orv::teste {

// The error number an action raises (0 when it raises nothing), and its description.
struct Falha {
    int32_t numero = 0;
    QString descricao;
};
Falha FalhaDe(const std::function<void()>& accao);

// The access-key settings of the shipped key file.
QString Chave(const char* nome);

class InstalacaoTeste {
public:
    // With `criar`, a catalog with every release but those listed installed.
    explicit InstalacaoTeste(bool criar = true, QStringList naoInstaladas = {});
    ~InstalacaoTeste();

    QString Pasta() const { return mPasta.path(); }
    QString FicheiroCatalogo() const { return Catalogo::FicheiroCatalogo(Pasta()); }
    Catalogo& Escrita();
    void Fecha() { mCatalogo.reset(); }

    // A SQLite instance whose folder is made under the installation.
    Instancia AdicionaSqlite(const QString& versao, int32_t linha, const QString& nome);
    // A company and its database file, made with `sql` in it.
    void AdicionaEmpresa(const Instancia& instancia, const QString& codigo, const QString& nome,
                         const QString& baseDados, const char* sql = "CREATE TABLE t (x INTEGER)");

private:
    QTemporaryDir mPasta;
    QByteArray mAnterior;
    bool mHaviaAnterior;
    std::shared_ptr<Catalogo> mCatalogo;
};

// Runs a statement in a SQLite file and gives the first column of the first row.
QString ConsultaSqlite(const QString& ficheiro, const char* sql);

}  // namespace orv::teste
