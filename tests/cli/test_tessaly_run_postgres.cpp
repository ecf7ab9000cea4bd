// tessaly-run end to end over PostgreSQL companies: the real executable, an
// instance on the test server, and every company database read back with the
// bare library. Skipped without a server (scripts/pg-start.sh starts one).
#include "InstanciaPgTeste.h"
#include "OdbcTeste.h"
#include "platform/base/ErrosPlataforma.h"

#include <QCoreApplication>

namespace {

// An instance PG of A6 line 1 on the test server with an administrator and
// three companies, each with a database of its own: PG2's lacks the table
// the texts use, so they fail there and only there.
class TessalyRunPostgres : public ExecutavelPgTeste {
protected:
    void SetUp() override
    {
        ExecutavelPgTeste::SetUp();
        if (!Preparado()) return;
        for (const char* codigo : {"PG1", "PG2", "PG3"})
            Empresa(codigo, "orvcli",
                    QString::fromLatin1(codigo) == "PG2" ? "CREATE TABLE outra(n int)"
                                                         : "CREATE TABLE clientes(id serial PRIMARY KEY, nome text)");
        mInstalacao.Fecha();
        Escreve("insere.sql", "INSERT INTO clientes(nome) VALUES ('x');\n");
    }

    // How many rows clientes holds; "-" where the database or the table is not there.
    QString Clientes(const QString& codigo) const
    {
        const QString base = mBd.at(codigo);
        if (mPg.Consulta("SELECT count(*) FROM pg_database WHERE datname = '" + base + "'", "postgres") != "1") return "-";
        if (mPg.Consulta("SELECT count(*) FROM pg_tables WHERE tablename = 'clientes'", base) != "1") return "-";
        return mPg.Consulta("SELECT count(*) FROM clientes", base);
    }
    std::map<QString, QString> TodosClientes() const
    {
        std::map<QString, QString> c;
        for (const auto& [codigo, base] : mBd) c[codigo] = Clientes(codigo);
        return c;
    }
    QStringList Base() const
    {
        return {"--release", "A6", "--line", "1", "--instance", "PG", "--user", "ana", "--password-stdin",
                "--report", Caminho("r.json")};
    }

};

// The exit code, each company's outcome and what every database holds after.
TEST_F(TessalyRunPostgres, ExitCodeReportAndDatabasesAgree)
{
    struct Caso {
        const char* nome;
        QStringList argumentos;
        std::function<void()> prepara;
        int codigo;
        std::map<QString, QString> desfechos, clientes;
        // The company whose first error item is checked, and what it says.
        QString comErro;
        int nativo;
        const char* descricao;
    };
    const std::vector<Caso> casos = {
        {"every company succeeds", {"--sql", Caminho("insere.sql"), "--company", "PG1", "--company", "PG3"}, {}, 0,
         {{"PG1", "succeeded"}, {"PG3", "succeeded"}},
         {{"PG1", "1"}, {"PG2", "-"}, {"PG3", "1"}}, {}, 0, ""},
        {"one company fails, the run goes on", {"--sql", Caminho("insere.sql")}, {}, 1,
         {{"PG1", "succeeded"}, {"PG2", "failed"}, {"PG3", "succeeded"}},
         {{"PG1", "1"}, {"PG2", "-"}, {"PG3", "1"}}, "PG2", NativoSqlstate("42P01"), "relation \"clientes\" does not exist"},
        {"a pre-flight with a database missing on the server", {"--dry-run"},
         [&] { mPg.Administra("DROP DATABASE " + mBd["PG3"]); }, 1,
         {{"PG1", "reachable"}, {"PG2", "reachable"}, {"PG3", "unreachable"}},
         {{"PG1", "0"}, {"PG2", "-"}, {"PG3", "-"}}, "PG3", orv::ErroPlataforma::LigacaoFalhou, "does not exist"},
    };
    for (const Caso& c : casos) {
        for (const char* codigo : {"PG1", "PG3"})
            if (Clientes(codigo) != "-") mPg.Administra("DELETE FROM clientes", mBd[codigo]);
        QFile::remove(Caminho("r.json"));
        if (c.prepara) c.prepara();
        const Resultado r = Corre(Base() + c.argumentos);
        EXPECT_EQ(r.codigo, c.codigo) << c.nome << "\n" << r.erros.toStdString();
        const QJsonObject rel = Relatorio();
        EXPECT_EQ(Desfechos(rel), c.desfechos) << c.nome;
        EXPECT_EQ(TodosClientes(), c.clientes) << c.nome;
        for (const QJsonValue& v : rel["companies"].toArray())
            EXPECT_EQ(v["database"].toString(), mBd.at(v["code"].toString())) << c.nome;
        if (c.comErro.isEmpty()) continue;
        const QJsonObject erro = PrimeiroErro(rel, c.comErro);
        EXPECT_EQ(erro["native"].toInt(), c.nativo) << c.nome;
        EXPECT_EQ(erro["severity"].toString(), "error") << c.nome;
        EXPECT_TRUE(erro["description"].toString().contains(c.descricao)) << c.nome << ": " << erro["description"].toString().toStdString();
    }
}

// What the server said is kept for every company, as fields: the notice and
// the warning of those that succeeded, in the log under their success line
// and in the report, and the failing company's error with its SQLSTATE and
// line after them.
TEST_F(TessalyRunPostgres, NoticesAndWarningsAreKeptWhereTheTextSucceeded)
{
    Escreve("avisa.sql", "DO $$ BEGIN RAISE NOTICE 'aviso'; RAISE WARNING 'cuidado'; END $$;\n"
                         "INSERT INTO clientes(nome) VALUES ('x');\n");
    const Resultado r = Corre(Base() + QStringList{"--sql", Caminho("avisa.sql"), "--log", Caminho("log.txt")});
    EXPECT_EQ(r.codigo, 1) << r.erros.toStdString();
    EXPECT_EQ(TodosClientes(), (std::map<QString, QString>{{"PG1", "1"}, {"PG2", "-"}, {"PG3", "1"}}));
    const QJsonObject rel = Relatorio();
    EXPECT_EQ(Desfechos(rel), (std::map<QString, QString>{{"PG1", "succeeded"}, {"PG2", "failed"}, {"PG3", "succeeded"}}));
    const auto item = [](const char* estado, const char* gravidade, const char* descricao, QJsonValue linha) {
        return QJsonObject{{"native", NativoSqlstate(estado)}, {"sqlstate", estado}, {"severity", gravidade},
                           {"description", descricao}, {"line", linha}};
    };
    const QJsonArray avisos{item("00000", "notice", "aviso", QJsonValue::Null),
                            item("01000", "warning", "cuidado", QJsonValue::Null)};
    QJsonArray falhou = avisos;
    falhou.append(item("42P01", "error", "relation \"clientes\" does not exist", 2));
    for (const QJsonValue& v : rel["companies"].toArray())
        EXPECT_EQ(v["errors"].toArray(), v["code"].toString() == "PG2" ? falhou : avisos) << v["code"].toString().toStdString();

    const QByteArray log = Le(Caminho("log.txt"));
    const QByteArray ditos = QByteArray::number(NativoSqlstate("00000")) + ": NOTICE: SQLSTATE 00000: aviso\r\n" +
                             QByteArray::number(NativoSqlstate("01000")) + ": WARNING: SQLSTATE 01000: cuidado\r\n";
    // Each company's part of the log: from under its heading to the next one.
    const QByteArray regra(69, '-');
    const auto parte = [&](const char* empresa) {
        const qsizetype titulo = log.indexOf(QByteArray(empresa) + "\r\n" + regra + "\r\n\r\n");
        if (titulo < 0) return QByteArray("(no heading)");
        const qsizetype inicio = log.indexOf(regra, titulo) + regra.size() + 4;
        return log.mid(inicio, log.indexOf("\r\n" + regra, inicio) - inicio);
    };
    for (const char* empresa : {"PG1 - Empresa PG1", "PG3 - Empresa PG3"}) {
        // The success line, an empty line, what the server said.
        const QByteArray p = parte(empresa);
        EXPECT_EQ(p.mid(p.indexOf("\r\n")), "\r\n\r\n" + ditos + "\r\n") << empresa << "\n" << log.toStdString();
    }
    const QByteArray falha = parte("PG2 - Empresa PG2");
    EXPECT_EQ(falha.mid(falha.indexOf("\r\n")), "\r\n\r\n" + ditos + QByteArray::number(NativoSqlstate("42P01")) +
                                                     ": SQLSTATE 42P01: relation \"clientes\" does not exist (line 2)\r\n\r\n")
        << log.toStdString();
}

// The second SIGINT cancels the statement running on the server; that
// company fails, its whole text undone, and the rest are not run.
TEST_F(TessalyRunPostgres, SecondSigintCancelsTheRunningStatement)
{
    Escreve("dorme.sql", "INSERT INTO clientes(nome) VALUES ('x');\nSELECT pg_sleep(600);\n");
    QProcess p;
    Inicia(p, Base() + QStringList{"--sql", Caminho("dorme.sql"), "--company", "PG1", "--company", "PG3", "--log",
                                   Caminho("log.txt")});
    if (HasFatalFailure()) return;
    QByteArray erros;
    ASSERT_TRUE(EsperaErro(p, erros, "[1/2]")) << erros.toStdString();
    ASSERT_TRUE(PedeParagem(p, erros)) << erros.toStdString();
    // Within the sleep's ten minutes: a statement never cancelled fails the test.
    ASSERT_TRUE(InterrompeAteAcabar(p)) << "the statement was never cancelled";
    erros += p.readAllStandardError();
    EXPECT_EQ(p.exitCode(), 3) << erros.toStdString();
    const QJsonObject rel = Relatorio();
    EXPECT_EQ(Desfechos(rel), (std::map<QString, QString>{{"PG1", "failed"}, {"PG3", "not_run"}}));
    const QJsonObject erro = PrimeiroErro(rel, "PG1");
    EXPECT_EQ(erro["native"].toInt(), NativoSqlstate("57014"));
    EXPECT_TRUE(erro["description"].toString().contains("canceling statement")) << erro["description"].toString().toStdString();
    EXPECT_EQ(rel["stopped"].toObject()["by"].toString(), "user");
    EXPECT_EQ(TodosClientes(), (std::map<QString, QString>{{"PG1", "0"}, {"PG2", "-"}, {"PG3", "0"}}));
    const QByteArray log = Le(Caminho("log.txt"));
    EXPECT_TRUE(log.contains("canceling statement")) << log.toStdString();
    EXPECT_TRUE(log.contains("PG3 - Empresa PG3\r\n")) << log.toStdString();
}

// --collect: the rows of every company's query, read back with Python's csv
// module, are what each database holds, directly and through psqlODBC; the
// company whose text fails adds none. The bytes keep NULL (an empty field)
// apart from the empty text (""), as the server's own COPY CSV does.
TEST_F(TessalyRunPostgres, CollectGathersWhatEveryDatabaseHolds)
{
    if (const QString falta = RegistaControladoresOdbc(); !falta.isEmpty()) GTEST_SKIP() << falta.toStdString();
    const orv::Instancia instancia = mInstalacao.Catalogo().AdicionaInstancia(InstanciaOdbcPostgres("ODBC", 1));
    for (const auto& [codigo, base] : mBd)
        mInstalacao.Catalogo().AdicionaEmpresa(instancia, orv::Empresa{codigo, QStringLiteral("Empresa %1").arg(codigo), base, 0});
    mInstalacao.Fecha();
    mPg.Administra("INSERT INTO clientes(nome) VALUES ('vírgula, aspas \"duplas\"' || chr(10) || 'linha'), (NULL), ('日本 €')",
                   mBd["PG1"]);
    mPg.Administra("INSERT INTO clientes(nome) VALUES ('a' || chr(13) || chr(10) || 'b'), ('')", mBd["PG3"]);
    Escreve("clientes.sql", "SELECT id, nome FROM clientes ORDER BY id;\n");
    std::vector<QStringList> esperadas{{"company_code", "company_year", "company_name", "id", "nome"}};
    for (const char* codigo : {"PG1", "PG3"})
        for (const QStringList& l :
             LinhasJson(mPg.Consulta("SELECT json_agg(json_build_array(id::text, nome) ORDER BY id) FROM clientes", mBd[codigo]).toUtf8()))
            esperadas.push_back(QStringList{codigo, "", QStringLiteral("Empresa %1").arg(codigo)} + l);
    ASSERT_EQ(esperadas.size(), 6u);
    for (const char* nome : {"PG", "ODBC"}) {
        const QString alvo = Caminho(QStringLiteral("%1.csv").arg(nome));
        const Resultado r = Corre({"--release", "A6", "--line", "1", "--instance", nome, "--user", "ana", "--password-stdin",
                                   "--report", Caminho("r.json"), "--sql", Caminho("clientes.sql"), "--collect", alvo});
        EXPECT_EQ(r.codigo, 1) << nome << "\n" << r.erros.toStdString();
        EXPECT_EQ(Desfechos(Relatorio()), (std::map<QString, QString>{{"PG1", "succeeded"}, {"PG2", "failed"}, {"PG3", "succeeded"}}))
            << nome;
        EXPECT_EQ(LeCsvPython(alvo), esperadas) << nome << "\n" << Le(alvo).toStdString();
        EXPECT_EQ(Le(alvo), "company_code,company_year,company_name,id,nome\r\n"
                            "PG1,,Empresa PG1,1,\"vírgula, aspas \"\"duplas\"\"\nlinha\"\r\n"
                            "PG1,,Empresa PG1,2,\r\n"
                            "PG1,,Empresa PG1,3,日本 €\r\n"
                            "PG3,,Empresa PG3,1,\"a\r\nb\"\r\n"
                            "PG3,,Empresa PG3,2,\"\"\r\n")
            << nome;
    }
}

}  // namespace
