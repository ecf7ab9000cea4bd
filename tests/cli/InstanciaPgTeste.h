// What the end-to-end tests of tessaly-run over PostgreSQL share: the
// instance PG of A6 line 1 on the test server, with the administrator "ana",
// and its companies' databases, named for the test process (test executables
// run side by side on one server). Skipped without a server
// (scripts/pg-start.sh starts one).
#pragma once

#include "ExecutavelTeste.h"
#include "InstalacaoTeste.h"
#include "PostgresTeste.h"

#include <QCoreApplication>

class ExecutavelPgTeste : public ExecutavelTeste {
protected:
    void SetUp() override
    {
        const std::optional<ServidorPgTeste> servidor = ServidorPgDoAmbiente();
        if (!servidor) GTEST_SKIP() << kSemServidorPg;
        mPg = *servidor;
        ASSERT_TRUE(mTemporaria.isValid());
        mInstancia = AdicionaInstanciaPg(mInstalacao.Catalogo(), mPg, "PG");
        mInstalacao.Utilizador(mInstancia, "ana", kPalavraChave, true);
    }
    void TearDown() override
    {
        for (const auto& [codigo, base] : mBd) mPg.Administra("DROP DATABASE IF EXISTS " + base + " WITH (FORCE)");
    }
    // Company `codigo` ("Empresa CODE") with a new database under `prefixo`
    // where `sql` has run.
    void Empresa(const QString& codigo, const QString& prefixo, const QString& sql)
    {
        const QString base = QStringLiteral("%1_%2_%3").arg(prefixo, codigo).arg(QCoreApplication::applicationPid()).toLower();
        mBd[codigo] = base;
        mPg.Administra("DROP DATABASE IF EXISTS " + base + "; CREATE DATABASE " + base);
        mPg.Administra(sql, base);
        mInstalacao.Catalogo().AdicionaEmpresa(mInstancia, orv::Empresa{codigo, "Empresa " + codigo, base, 0});
    }
    bool Preparado() const { return !IsSkipped() && !HasFatalFailure(); }

    ServidorPgTeste mPg;
    InstalacaoTeste mInstalacao;
    orv::Instancia mInstancia;
    std::map<QString, QString> mBd;
};
