// A login whose password is asked for at run time: a throwaway role of the
// PostgreSQL test server that logs in only with its scram-sha-256 password,
// reached directly and through psqlODBC. Each case reads the database back.
#include "Falha.h"
#include "LigacaoTeste.h"
#include "OdbcTeste.h"
#include "PostgresTeste.h"
#include "platform/base/ErrosPlataforma.h"
#include "platform/connection/LigacaoOdbc.h"
#include "platform/connection/LigacaoPostgres.h"

#include <unistd.h>

#include <gtest/gtest.h>

using namespace orv;

namespace {

class Password : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto servidor = ServidorPgDoAmbiente();
        if (!servidor) GTEST_SKIP() << kSemServidorPg;
        mPg = *servidor;
        mRole = QStringLiteral("tessaly_pw_%1").arg(getpid());
        mBase = mRole;
        mPg.CriaRoleComPassword(mRole, QStringView(kPassword).toString());
        if (HasFatalFailure()) return;
        mPg.Administra("CREATE TABLE t (x int); ALTER TABLE t OWNER TO " + mRole, mBase);
        mPronto = true;
    }
    void TearDown() override
    {
        if (mPronto) mPg.RemoveRoleComPassword(mRole);
    }

    // A password the ODBC rules must quote: ';', braces, a space at its end.
    static constexpr const char16_t* kPassword = u"S3gr;e{d}o 'x' ";
    ServidorPgTeste mPg;
    QString mRole, mBase;
    bool mPronto = false;
};

TEST_F(Password, TheLoginsPasswordReachesTheServerDirectlyAndThroughOdbcAndIsNeverShown)
{
    const QString faltam = RegistaControladoresOdbc();
    if (!faltam.isEmpty()) GTEST_SKIP() << faltam.toStdString();
    const Segredo certo{QStringView(kPassword)}, errado{u"S3gr;e{d}o 'x'"}, vazio;
    // A refusal says why: a password the server wants and none gave (asked
    // for then), or a login refused (the run's one failure).
    const int32_t falta = ErroPlataforma::PasswordEmFalta, recusada = ErroPlataforma::AutenticacaoRecusada;
    struct Caso {
        const char* como;
        bool odbc;
        const Segredo* password;
        int32_t numero;  // 0: it connects
    } casos[] = {
        {"PostgreSQL, right password", false, &certo, 0},
        {"PostgreSQL, wrong password", false, &errado, recusada},
        {"PostgreSQL, no password", false, nullptr, falta},
        {"PostgreSQL, empty password", false, &vazio, falta},
        {"ODBC, right password", true, &certo, 0},
        // psqlODBC says 08001 for every refused connection: a failure to connect.
        {"ODBC, wrong password", true, &errado, ErroPlataforma::LigacaoFalhou},
        {"ODBC, no password", true, nullptr, ErroPlataforma::LigacaoFalhou},
    };
    int escritas = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.como);
        std::shared_ptr<Ligacao> ligacao;
        const Falha f = FalhaDe([&] {
            if (c.odbc)
                ligacao = AbreLigacaoOdbc({QStringLiteral("Driver={%1};Server=%2;Port=%3;UID=%4")
                                               .arg(kControladorPostgres, mPg.servidor)
                                               .arg(mPg.porta)
                                               .arg(mRole),
                                           mBase, 5, c.password});
            else
                ligacao = AbreLigacaoPostgres({mPg.servidor, mPg.porta, mRole, mBase, 5, c.password});
        });
        if (c.numero != 0) {
            EXPECT_EQ(f.numero, c.numero) << f.descricao.toStdString();
            EXPECT_FALSE(f.descricao.contains(QStringLiteral("S3gr"))) << f.descricao.toStdString();
            continue;
        }
        ASSERT_EQ(f.numero, 0) << f.descricao.toStdString();
        Executa(Variante(ligacao), "INSERT INTO t VALUES (1)");
        EXPECT_TRUE(Erros(Variante(ligacao)).empty());
        EXPECT_EQ(mPg.Consulta("SELECT count(*) FROM t", mBase), QString::number(++escritas));
    }
}

// The string the driver gets holds the password as the ODBC rules quote it,
// before the database.
TEST(TextoPassword, ThePasswordGoesAsPwdQuotedByTheOdbcRules)
{
    const Segredo simples{u"abc"}, citado{u"a;b}c "};
    EXPECT_EQ(TextoLigacaoOdbc({"DSN=a", "E1", 5, &simples}), "NoCreat=1;DSN=a;PWD=abc;DATABASE=E1");
    EXPECT_EQ(TextoLigacaoOdbc({"DSN=a", "E1", 5, &citado}), "NoCreat=1;DSN=a;PWD={a;b}}c };DATABASE=E1");
    const Segredo vazio;
    EXPECT_EQ(TextoLigacaoOdbc({"DSN=a", "E1", 5, &vazio}), "NoCreat=1;DSN=a;DATABASE=E1");
}

}  // namespace
