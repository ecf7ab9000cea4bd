// The window's run over an instance whose login's password is asked for at
// run time, of the PostgreSQL kind and through psqlODBC: a throwaway role of the test server that logs in only with its
// scram-sha-256 password, the dialog answered by the test, the companies'
// databases read back, and the password looked for in every file the run
// wrote and in the process's arguments and environment. Skipped without a server (scripts/pg-start.sh).
#include "AssistenteTeste.h"
#include "OdbcTeste.h"
#include "ParagemJanela.h"
#include "PostgresTeste.h"
#include "RegistoEsperado.h"
#include "tessaly/gui/wizard/PerguntaPassword.h"

#include <QDirIterator>

namespace {

const QString kSecreta = QStringLiteral("Janela-5d2b-secreta");

class ExecucaoPassword : public AssistenteTeste {
protected:
    void SetUp() override
    {
        const std::optional<ServidorPgTeste> pg = ServidorPgDoAmbiente();
        if (!pg) GTEST_SKIP() << kSemServidorPg;
        mPg = *pg;
        AssistenteTeste::SetUp();
        mRole = QStringLiteral("tessaly_pw_janela_%1").arg(QCoreApplication::applicationPid());
        mPg.CriaRoleComPassword(mRole, kSecreta);
        if (HasFatalFailure()) return;
        mPronto = true;
        orv::Instancia i;
        i.versao = "A6";
        i.linha = 1;
        i.nome = "FONTE";
        i.tipo = orv::Instancia::Tipo::Postgres;
        i.servidor = mPg.servidor;
        i.porta = mPg.porta;
        i.utilizadorBd = mRole;
        i.pedePassword = true;
        i = mInstalacao->Catalogo().AdicionaInstancia(i);
        // The same login through psqlODBC, its user in the connection string.
        mOdbc = RegistaControladoresOdbc().isEmpty();
        orv::Instancia odbc = InstanciaOdbcPostgres("FONTEODBC", 1, mRole);
        odbc.pedePassword = true;
        if (mOdbc) odbc = mInstalacao->Catalogo().AdicionaInstancia(odbc);
        // Two companies, each a database the role owns, in both instances.
        std::vector<orv::Instancia> instancias = {i};
        if (mOdbc) instancias.push_back(odbc);
        mBases = EmpresasDoRole(mPg, mInstalacao->Catalogo(), mRole, instancias, {"F1", "F2"});
        mPedidor.emplace([this](const tessaly::TextosPassword& textos, const QString& utilizador) {
            mPedidos.push_back(textos.Pergunta(utilizador));
            return mResposta;
        });
    }
    void TearDown() override
    {
        if (!mInstalacao) return;
        AssistenteTeste::TearDown();
        mPedidor.reset();
        for (const auto& [codigo, base] : mBases) mPg.Administra("DROP DATABASE IF EXISTS " + base + " WITH (FORCE)");
        if (mPronto) mPg.RemoveRoleComPassword(mRole);
    }
    std::map<QString, QString> Clientes() const
    {
        std::map<QString, QString> c;
        for (const auto& [codigo, base] : mBases) c[codigo] = mPg.Consulta("SELECT count(*) FROM clientes", base);
        return c;
    }
    // Every file of the test's folder and of the installation, and the process's own attributes.
    void NenhumFicheiroTemASecreta() const
    {
        QStringList ficheiros = {QStringLiteral("/proc/self/cmdline"), QStringLiteral("/proc/self/environ")};
        for (const QString& pasta : {mTemporaria.path(), mInstalacao->Pasta()}) {
            QDirIterator it(pasta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) ficheiros << it.next();
        }
        const QByteArray utf16(reinterpret_cast<const char*>(kSecreta.utf16()), kSecreta.size() * 2);
        for (const QString& f : ficheiros) {
            QFile ficheiro(f);
            ASSERT_TRUE(ficheiro.open(QIODevice::ReadOnly)) << f.toStdString();
            const QByteArray dados = ficheiro.readAll();
            EXPECT_FALSE(dados.contains(kSecreta.toUtf8()) || dados.contains(utf16)) << f.toStdString();
        }
    }

    ServidorPgTeste mPg;
    QString mRole;
    std::map<QString, QString> mBases;
    bool mPronto = false;
    bool mOdbc = false;  // psqlODBC is there: the instance FONTEODBC too
    std::optional<QString> mResposta;
    std::vector<QString> mPedidos;  // what each dialog asked
    std::optional<SubstituiCostura<tessaly::PedidorPassword, &tessaly::DefinePedidorPassword>> mPedidor;
};

}  // namespace

TEST_F(ExecucaoPassword, TheDialogAsksOnceNamingTheUserAndCancelRunsNothing)
{
    ASSERT_TRUE(mPronto);
    struct Caso {
        const char* nome;
        std::optional<QString> resposta;
        std::map<QString, QString> desfechos;
        const char* paradaPor;  // the report's stop; empty: none
    };
    const std::vector<Caso> casos = {
        {"right password", kSecreta, {{"F1", "succeeded"}, {"F2", "succeeded"}}, ""},
        {"wrong password: one failure, the run stops", QStringLiteral("Janela-errada"),
         {{"F1", "not_run"}, {"F2", "not_run"}}, "error"},
        {"cancel: the user's stop before the first company", std::nullopt,
         {{"F1", "not_run"}, {"F2", "not_run"}}, "user"},
    };
    QStringList instancias = {QStringLiteral("FONTE")};
    if (mOdbc) instancias << QStringLiteral("FONTEODBC");
    int vezes = 0;
    for (const QString& instancia : instancias) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(instancia.toStdString() + ": " + c.nome);
            mResposta = c.resposta;
            mPedidos.clear();
            mCaixas->Limpa();
            QFile::remove(mTemporaria.filePath("Tessaly.json"));
            ChegaAoFim({true, true}, "INSERT INTO clientes VALUES ('x');", 1, "/I " + instancia);
            ASSERT_FALSE(HasFatalFailure());
            mJanela->AvancaPasso();
            EXPECT_EQ(mPedidos, std::vector<QString>{Texto(8382).replace("@1@", mRole)});
            // Each company holds one row per run given the right password, and no other.
            if (c.resposta == kSecreta) ++vezes;
            const QString linhas = QString::number(vezes);
            EXPECT_EQ(Clientes(), (std::map<QString, QString>{{"F1", linhas}, {"F2", linhas}}));
            const QJsonObject r = RelatorioJanela(mTemporaria.path());
            // A refused login is the first company's failure where the
            // engine says so (libpq); psqlODBC says only that it could not
            // connect, which stops the run before the company.
            std::map<QString, QString> desfechos = c.desfechos;
            if (c.paradaPor == std::string_view("error") && instancia == QLatin1String("FONTE")) desfechos["F1"] = "failed";
            EXPECT_EQ(Desfechos(r), desfechos);
            EXPECT_EQ(r["stopped"]["by"].toString(), QString::fromLatin1(c.paradaPor));
            QFile f(mTemporaria.filePath("Tessaly.txt"));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray log = f.readAll();
            const std::vector<QString> caixas = mCaixas->Textos();
            if (!c.resposta) {
                // Stopped as any stop before the first company: every company listed as not run, nothing to warn of.
                EXPECT_EQ(log, RegistoEsperado::Cabecalho() + RegistoEsperado::Bloco(Texto(8138)) +
                                   RegistoEsperado::L("F1 - Empresa F1") + RegistoEsperado::L("F2 - Empresa F2"));
                EXPECT_TRUE(caixas.empty());
            } else if (c.paradaPor == std::string_view("error")) {
                // Said once: no company was changed, and why.
                ASSERT_EQ(caixas.size(), 1u);
                EXPECT_TRUE(caixas[0].startsWith(Texto(8121)));
                EXPECT_TRUE(caixas[0].contains("password authentication failed")) << caixas[0].toStdString();
            } else {
                EXPECT_TRUE(caixas.empty());
            }
            mJanela.reset();
        }
    }
    NenhumFicheiroTemASecreta();
}

using DialogoPassword = AssistenteTeste;

TEST_F(DialogoPassword, HidesWhatIsTypedNamesTheUserAndGivesThePasswordOnlyOnOk)
{
    const tessaly::TextosPassword textos = tessaly::TextosPassword::DoIdioma();
    EXPECT_EQ(textos.titulo, Texto(8380));
    EXPECT_EQ(textos.perguntaUtilizador, Texto(8382));
    EXPECT_TRUE(textos.perguntaUtilizador.contains("@1@"));
    for (const QString& utilizador : {QString(), QStringLiteral("ana")}) {
        for (const bool aceita : {true, false}) {
            SCOPED_TRACE(utilizador.toStdString() + (aceita ? " OK" : " Cancel"));
            const std::unique_ptr<QDialog> d = tessaly::CriaDialogoPassword(textos, utilizador, nullptr);
            EXPECT_EQ(d->windowTitle(), textos.titulo);
            ASSERT_EQ(d->findChildren<QLabel*>().size(), 1);
            EXPECT_EQ(d->findChild<QLabel*>()->text(),
                      utilizador.isEmpty() ? textos.pergunta : QString(textos.perguntaUtilizador).replace("@1@", "ana"));
            QLineEdit* campo = d->findChild<QLineEdit*>("txtPassword");
            ASSERT_TRUE(campo);
            EXPECT_EQ(campo->echoMode(), QLineEdit::Password);
            QDialogButtonBox* botoes = d->findChild<QDialogButtonBox*>();
            QPushButton* ok = botoes->button(QDialogButtonBox::Ok);
            EXPECT_EQ(ok->text(), textos.ok);
            EXPECT_EQ(botoes->button(QDialogButtonBox::Cancel)->text(), textos.cancelar);
            // Nothing typed: OK cannot give an empty password.
            EXPECT_FALSE(ok->isEnabled());
            QTest::keyClicks(campo, "s3gr;edo");
            EXPECT_TRUE(ok->isEnabled());
            (aceita ? ok : botoes->button(QDialogButtonBox::Cancel))->click();
            EXPECT_EQ(tessaly::PasswordDoDialogo(*d), aceita ? std::optional<QString>("s3gr;edo") : std::nullopt);
            EXPECT_TRUE(campo->text().isEmpty());
        }
    }
}
