// tessaly-run over an instance whose login's password is asked for at run
// time: a throwaway role of the test server that logs in only with its
// scram-sha-256 password, its companies read back, and the password looked
// for in every file the run wrote and in the running process's arguments
// and environment. Skipped without a server (scripts/pg-start.sh).
#include "InstanciaPgTeste.h"
#include "OdbcTeste.h"

#include <QDirIterator>

#include <libpq-fe.h>
#include <sys/stat.h>

namespace {

const QByteArray kSecreta = "Fonte-9c1e-secreta";

class TessalyRunPassword : public ExecutavelPgTeste {
protected:
    void SetUp() override
    {
        ExecutavelPgTeste::SetUp();
        if (!Preparado()) return;
        mRole = QStringLiteral("tessaly_pw_run_%1").arg(QCoreApplication::applicationPid());
        mPg.CriaRoleComPassword(mRole, QString::fromLatin1(kSecreta));
        if (HasFatalFailure()) return;
        mPronto = true;
        orv::Instancia i = mInstancia;
        i.nome = "FONTE";
        i.utilizadorBd = mRole;
        i.pedePassword = true;
        i = mInstalacao.Catalogo().AdicionaInstancia(i);
        // The same login through psqlODBC, its user in the connection string.
        mOdbc = RegistaControladoresOdbc().isEmpty();
        orv::Instancia odbc = InstanciaOdbcPostgres("FONTEODBC", 1, mRole);
        odbc.pedePassword = true;
        if (mOdbc) odbc = mInstalacao.Catalogo().AdicionaInstancia(odbc);
        // Two companies, each a database the role owns, in both instances.
        std::vector<orv::Instancia> instancias = {i};
        if (mOdbc) instancias.push_back(odbc);
        mBases = EmpresasDoRole(mPg, mInstalacao.Catalogo(), mRole, instancias, {"F1", "F2"});
        mInstalacao.Fecha();
        Escreve("insere.sql", "INSERT INTO clientes VALUES ('x');\n");
    }
    void TearDown() override
    {
        for (const auto& [codigo, base] : mBases) mPg.Administra("DROP DATABASE IF EXISTS " + base + " WITH (FORCE)");
        if (mPronto) mPg.RemoveRoleComPassword(mRole);
        ExecutavelPgTeste::TearDown();
    }
    QStringList Base(const QString& instancia = "FONTE") const
    {
        return {"--release", "A6", "--line", "1", "--instance", instancia, "--user", "ana", "--password-stdin",
                "--report", Caminho("r.json"), "--log", Caminho("log.txt")};
    }
    // The password file, its owner's alone unless `modo` says otherwise.
    QString Ficheiro(const QByteArray& conteudo, QFile::Permissions modo = QFile::ReadOwner | QFile::WriteOwner)
    {
        Escreve("fonte.pw", conteudo);
        EXPECT_TRUE(QFile::setPermissions(Caminho("fonte.pw"), modo));
        return Caminho("fonte.pw");
    }
    std::map<QString, QString> Clientes() const
    {
        std::map<QString, QString> c;
        for (const auto& [codigo, base] : mBases) c[codigo] = mPg.Consulta("SELECT count(*) FROM clientes", base);
        return c;
    }
    // Every file of the test's folder and of the installation but the password file itself.
    void NenhumFicheiroTemASecreta() const
    {
        for (const QString& pasta : {mTemporaria.path(), mInstalacao.Pasta()}) {
            QDirIterator it(pasta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString f = it.next();
                if (f == Caminho("fonte.pw")) continue;
                EXPECT_FALSE(Le(f).contains(kSecreta)) << f.toStdString();
            }
        }
    }

    QString mRole;
    std::map<QString, QString> mBases;
    bool mPronto = false;
    bool mOdbc = false;  // psqlODBC is there: the instance FONTEODBC too
};

TEST_F(TessalyRunPassword, TheFilesPasswordLogsInOnceAndAWrongOneIsOneFailure)
{
    struct Caso {
        const char* nome;
        QByteArray conteudo;
        QFile::Permissions modo;
        int codigo;
        std::map<QString, QString> desfechos, clientes;
        const char* diz;  // in standard error
        QStringList mais = {"--sql", "insere.sql"};
        // PGPASSWORD for the run: libpq finds the password itself, and the
        // PostgreSQL kind asks for none (the file's is then never read).
        QString pgPassword = {};
    };
    const QFile::Permissions dono = QFile::ReadOwner | QFile::WriteOwner;
    const std::vector<Caso> casos = {
        {"right password, CR LF and more lines after", kSecreta + "\r\nsegunda linha\n", dono, 0,
         {{"F1", "succeeded"}, {"F2", "succeeded"}}, {{"F1", "1"}, {"F2", "1"}}, ""},
        {"wrong password: the first company fails, the run stops", "Fonte-errada\n", dono, 2,
         {{"F1", "failed"}, {"F2", "not_run"}}, {{"F1", "0"}, {"F2", "0"}}, "password authentication failed"},
        {"a file others can read runs nothing", kSecreta + "\n", dono | QFile::ReadGroup | QFile::ReadOther, 65,
         {}, {{"F1", "0"}, {"F2", "0"}}, "chmod 600"},
        {"an empty first line", "\nFonte\n", dono, 2, {{"F1", "not_run"}, {"F2", "not_run"}}, {{"F1", "0"}, {"F2", "0"}}, "no password on its first line"},
        {"a pre-flight logs in alike", kSecreta + "\n", dono, 0, {{"F1", "reachable"}, {"F2", "reachable"}},
         {{"F1", "0"}, {"F2", "0"}}, "", {"--dry-run"}},
        {"the server's password found by libpq: the file's wrong one is never asked for", "Fonte-errada\n", dono, 0,
         {{"F1", "succeeded"}, {"F2", "succeeded"}}, {{"F1", "1"}, {"F2", "1"}}, "", {"--sql", "insere.sql"},
         QString::fromLatin1(kSecreta)},
    };
    QStringList instancias{"FONTE"};
    if (mOdbc) instancias << "FONTEODBC";
    for (const QString& instancia : instancias)
    for (const Caso& c : casos) {
        SCOPED_TRACE(instancia.toStdString() + ": " + c.nome);
        // ODBC asks before the first company, its drivers unable to say that
        // a server wants a password; psqlODBC says 08001 for a refused login,
        // a failure to connect like any other.
        const bool odbc = instancia == "FONTEODBC";
        if (odbc && !c.pgPassword.isEmpty()) continue;
        std::map<QString, QString> desfechos = c.desfechos;
        if (const auto f1 = desfechos.find("F1"); odbc && f1 != desfechos.end() && f1->second == "failed")
            f1->second = "not_run";
        mAmbiente.erase("PGPASSWORD");
        if (!c.pgPassword.isEmpty()) mAmbiente["PGPASSWORD"] = c.pgPassword;
        for (const auto& [codigo, base] : mBases) mPg.Administra("DELETE FROM clientes", base);
        QFile::remove(Caminho("r.json"));
        QStringList mais = c.mais;
        if (mais.size() == 2) mais[1] = Caminho(mais[1]);
        const Resultado r = Corre(Base(instancia) + mais + QStringList{"--source-password-file", Ficheiro(c.conteudo, c.modo)});
        EXPECT_EQ(r.codigo, c.codigo) << r.erros.toStdString();
        EXPECT_TRUE(r.erros.contains(c.diz)) << r.erros.toStdString();
        EXPECT_EQ(Clientes(), c.clientes);
        if (!desfechos.empty()) {
            EXPECT_EQ(Desfechos(Relatorio()), desfechos);
        }
        EXPECT_FALSE(r.erros.contains(kSecreta) || r.saida.contains(kSecreta));
        NenhumFicheiroTemASecreta();
        if (c.codigo == 2 && c.conteudo == "Fonte-errada\n") {
            // The refused companies run again with the right password.
            QFile::remove(Caminho("antes.json"));
            ASSERT_TRUE(QFile::rename(Caminho("r.json"), Caminho("antes.json")));
            const Resultado outra = Corre(Base(instancia) + mais + QStringList{"--only-failed", Caminho("antes.json"),
                                                                               "--source-password-file", Ficheiro(kSecreta + "\n")});
            EXPECT_EQ(outra.codigo, 0) << outra.erros.toStdString();
            EXPECT_EQ(Clientes(), (std::map<QString, QString>{{"F1", "1"}, {"F2", "1"}}));
        }
    }
}

// While the text runs, the password is in neither the process's arguments
// nor its environment: the text waits on a lock this test holds.
TEST_F(TessalyRunPassword, ThePasswordIsNeitherAnArgumentNorInTheEnvironment)
{
    const QString base = mBases.at("F1");
    const std::unique_ptr<PGconn, decltype(&PQfinish)> tranca(
        PQconnectdb(QStringLiteral("host=%1 port=%2 user=%3 dbname=%4").arg(mPg.servidor).arg(mPg.porta).arg(mPg.utilizador, base).toUtf8().constData()),
        &PQfinish);
    ASSERT_EQ(PQstatus(tranca.get()), CONNECTION_OK);
    PQclear(PQexec(tranca.get(), "SELECT pg_advisory_lock(7331)"));
    Escreve("espera.sql", "SELECT pg_advisory_lock(7331) /* espera_pela_tranca */;\n");
    QProcess p;
    Inicia(p, Base() + QStringList{"--sql", Caminho("espera.sql"), "--company", "F1", "--source-password-file",
                                  Ficheiro(kSecreta + "\n")});
    // The platform password reaches it while this thread waits below.
    ASSERT_TRUE(p.waitForBytesWritten(10000) || p.bytesToWrite() == 0);
    const int backend = mPg.BackendQueCorre(base, "espera_pela_tranca");
    ASSERT_GT(backend, 0) << p.readAllStandardError().toStdString();
    for (const char* parte : {"cmdline", "environ"})
        EXPECT_FALSE(Le(QStringLiteral("/proc/%1/%2").arg(p.processId()).arg(parte)).contains(kSecreta)) << parte;
    PQclear(PQexec(tranca.get(), "SELECT pg_advisory_unlock(7331)"));
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    NenhumFicheiroTemASecreta();
}

}  // namespace
