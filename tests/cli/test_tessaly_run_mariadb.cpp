// tessaly-run end to end over MariaDB companies through MariaDB
// Connector/ODBC: the real executable, an ODBC instance on the test server,
// and every company database read back with the engine's own client.
// Skipped without a server (scripts/mariadb-start.sh starts one).
#include "ExecutavelTeste.h"
#include "ImpressaoQt.h"
#include "InstalacaoTeste.h"
#include "MariaDbTeste.h"
#include "OdbcTeste.h"

#include <QCoreApplication>

namespace {

// An ODBC instance MARIA of A6 line 1, with the administrator "ana" and three
// companies, each with a database of its own: M2's lacks the table the texts
// use, so they fail there and only there.
class TessalyRunMariaDb : public ExecutavelTeste {
protected:
    void SetUp() override
    {
        if (const QString falta = FaltaMariaDbOdbc(); !falta.isEmpty()) GTEST_SKIP() << falta.toStdString();
        mServidor = *ServidorMariaDbDoAmbiente();
        ASSERT_TRUE(mTemporaria.isValid());
        orv::Instancia i;
        i.versao = "A6";
        i.linha = 1;
        i.nome = "MARIA";
        i.tipo = orv::Instancia::Tipo::Odbc;
        i.ligacaoOdbc = LigacaoOdbcMariaDb() + ";OPTION=67108864";
        const orv::Instancia instancia = mInstalacao.Catalogo().AdicionaInstancia(i);
        mInstalacao.Utilizador(instancia, "ana", kPalavraChave, true);
        for (const char* codigo : {"M1", "M2", "M3"}) {
            const QString base = QStringLiteral("runmaria_%1_%2").arg(codigo).arg(QCoreApplication::applicationPid()).toLower();
            mBd[codigo] = base;
            mServidor.Administra("DROP DATABASE IF EXISTS " + base + "; CREATE DATABASE " + base);
            mServidor.Administra(QString::fromLatin1(codigo) == "M2" ? "CREATE TABLE outra (n int)"
                                                                      : "CREATE TABLE clientes (id int AUTO_INCREMENT "
                                                                        "PRIMARY KEY, nome text) ENGINE=InnoDB",
                                 base);
            mInstalacao.Catalogo().AdicionaEmpresa(instancia, orv::Empresa{codigo, QStringLiteral("Empresa %1").arg(codigo), base, 0});
        }
        mInstalacao.Fecha();
    }
    void TearDown() override
    {
        for (const auto& [codigo, base] : mBd) mServidor.Administra("DROP DATABASE IF EXISTS " + base);
    }
    // How many rows each company's clientes holds; "-" where there is no such table.
    std::map<QString, QString> Clientes() const
    {
        std::map<QString, QString> c;
        for (const auto& [codigo, base] : mBd) {
            const QStringList tabela = mServidor.Consulta("SELECT 1 FROM information_schema.tables WHERE table_schema = '" +
                                                              base + "' AND table_name = 'clientes'",
                                                          {});
            c[codigo] = tabela.isEmpty() ? "-" : mServidor.Consulta("SELECT COUNT(*) FROM clientes", base).value(0);
        }
        return c;
    }

    ServidorMariaDbTeste mServidor;
    InstalacaoTeste mInstalacao;
    std::map<QString, QString> mBd;
};

// The exit code, each company's outcome and what every database holds after.
TEST_F(TessalyRunMariaDb, ExitCodeReportAndDatabasesAgree)
{
    struct Caso {
        const char* nome;
        QByteArray texto;
        std::map<QString, QString> desfechos, clientes;
        // The first error item of M1 and of M2, as their descriptions end.
        QString erroM1, erroM2;
    };
    const std::vector<Caso> casos = {
        {"two statements, one company without the table",
         "INSERT INTO clientes(nome) VALUES ('x');\nINSERT INTO clientes(nome) VALUES ('y');\n",
         {{"M1", "succeeded"}, {"M2", "failed"}, {"M3", "succeeded"}},
         {{"M1", "2"}, {"M2", "-"}, {"M3", "2"}},
         {},
         "Table '" + mBd["M2"] + ".clientes' doesn't exist"},
        // Were the open transaction not seen, the log would tell a success
        // and MariaDB would throw the rows away at closing.
        {"a transaction left open",
         "START TRANSACTION;\nINSERT INTO clientes(nome) VALUES ('z');\n",
         {{"M1", "failed"}, {"M2", "failed"}, {"M3", "failed"}},
         {{"M1", "0"}, {"M2", "-"}, {"M3", "0"}},
         "The text left a transaction open; it was rolled back, and nothing done in that transaction was kept",
         "Table '" + mBd["M2"] + ".clientes' doesn't exist"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const char* codigo : {"M1", "M3"}) mServidor.Administra("DELETE FROM clientes", mBd[codigo]);
        QFile::remove(Caminho("r.json"));
        Escreve("texto.sql", c.texto);
        const Resultado r = Corre({"--release", "A6", "--line", "1", "--instance", "MARIA", "--user", "ana",
                                   "--password-stdin", "--report", Caminho("r.json"), "--sql", Caminho("texto.sql")});
        EXPECT_EQ(r.codigo, 1) << r.erros.toStdString();
        const QJsonObject relatorio = Relatorio();
        EXPECT_EQ(Desfechos(relatorio), c.desfechos);
        EXPECT_EQ(Clientes(), c.clientes);
        const QString m1 = PrimeiroErro(relatorio, "M1")["description"].toString(),
                      m2 = PrimeiroErro(relatorio, "M2")["description"].toString();
        EXPECT_TRUE(c.erroM1.isEmpty() ? m1.isEmpty() : m1.endsWith(c.erroM1)) << m1.toStdString();
        EXPECT_TRUE(m2.endsWith(c.erroM2)) << m2.toStdString();
    }
}

}  // namespace
