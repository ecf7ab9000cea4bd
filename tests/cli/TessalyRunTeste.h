// The instance the end-to-end tests of tessaly-run share, in every file of
// them (one fixture class for the suite).
#pragma once

#include "ExecutavelTeste.h"
#include "InstalacaoTeste.h"

#include <map>

// An instance CLI of A6 line 0 with an administrator and four companies:
// 003 lacks the table the texts use, so they fail there and only there.
class TessalyRun : public ExecutavelTeste {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mTemporaria.isValid());
        mInstancia = mInstalacao.Instancia("A6", 0, "CLI");
        mInstalacao.Utilizador(mInstancia, "ana", kPalavraChave, true);
        const char* esquema = "CREATE TABLE clientes(id INTEGER PRIMARY KEY, nome TEXT); CREATE TABLE lento(n);";
        mBd["001"] = mInstalacao.Empresa(mInstancia, "001", "Alfa", esquema);
        mBd["002"] = mInstalacao.Empresa(mInstancia, "002", "Beta", esquema);
        mBd["003"] = mInstalacao.Empresa(mInstancia, "003", "Gama", "CREATE TABLE outra(n);");
        mBd["004"] = mInstalacao.Empresa(mInstancia, "004", "Delta", esquema);
        mInstalacao.Fecha();
        Escreve("insere.sql", "INSERT INTO clientes(nome) VALUES ('x');\n");
    }

    QString Clientes(const QString& codigo) const { return ConsultaSqlite(mBd.at(codigo), "SELECT count(*) FROM clientes"); }

    QStringList Base() const
    {
        return {"--release", "A6", "--line", "0", "--instance", "CLI", "--user", "ana", "--password-stdin"};
    }
    InstalacaoTeste mInstalacao;
    orv::Instancia mInstancia;
    std::map<QString, QString> mBd;
};
