// tessaly-run's options and inputs at their edges: an empty value, a long
// list of companies, the password line on standard input.
#include "platform/base/Sqlite.h"

#include "ProcessoDirecto.h"
#include "TessalyRunTeste.h"

#include <QDir>

namespace {

// Every option that takes a value, given an empty one, is a usage error
// naming it: never "not given", which for --only-failed would run everywhere.
TEST_F(TessalyRun, EveryOptionGivenAnEmptyValueIsAUsageError)
{
    ASSERT_EQ(Corre(Base() + QStringList{"--sql", Caminho("insere.sql"), "--company", "001", "--report", Caminho("r.json")}).codigo, 0);
    Escreve("empresas.txt", "002\n");
    std::map<QString, QByteArray> antes;
    for (const auto& [codigo, f] : mBd) antes[codigo] = Le(f);
    const QByteArray relatorio = Le(Caminho("r.json"));
    QFile::remove(Caminho("Tessaly.txt"));
    // Each option, and the arguments of a run that is sound without it.
    const std::map<QString, QStringList> validos = {
        {"release", {"--release", "A6"}}, {"line", {"--line", "0"}}, {"instance", {"--instance", "CLI"}},
        {"user", {"--user", "ana"}}, {"sql", {"--sql", Caminho("insere.sql")}}};
    const QStringList opcoes = {"release", "line", "entry", "instance", "user", "company", "companies-file",
                                "sql", "log", "report", "only-failed", "collect"};
    for (const QString& opcao : opcoes) {
        for (const bool comIgual : {false, true}) {
            QStringList argumentos{"--password-stdin"};
            for (const auto& [nome, par] : validos)
                if (nome != opcao) argumentos += par;
            argumentos += comIgual ? QStringList{"--" + opcao + "="} : QStringList{"--" + opcao, ""};
            const std::string caso = (opcao + (comIgual ? "=" : " \"\"")).toStdString();
            const Resultado r = Corre(argumentos);
            EXPECT_EQ(r.codigo, 64) << caso << "\n" << r.erros.toStdString();
            EXPECT_TRUE(r.erros.contains(("--" + opcao + " needs a value").toUtf8())) << caso << "\n" << r.erros.toStdString();
            for (const auto& [codigo, f] : mBd) EXPECT_EQ(Le(f), antes[codigo]) << caso << ": " << codigo.toStdString();
            EXPECT_FALSE(QFile::exists(Caminho("Tessaly.txt"))) << caso;
            EXPECT_EQ(Le(Caminho("r.json")), relatorio) << caso;
        }
    }
    // Beside a sound value of the same option, an empty one is refused too.
    const Resultado r = Corre(Base() + QStringList{"--sql", Caminho("insere.sql"), "--company", "001", "--company", ""});
    EXPECT_EQ(r.codigo, 64) << r.erros.toStdString();
    EXPECT_EQ(Clientes("001"), "1");
}

// 20,000 codes in --companies-file against 20,000 companies: each company
// asked for runs once, in list order, and the first unknown code is named.
TEST_F(TessalyRun, ACompaniesFileOfTwentyThousandCodes)
{
    constexpr int kEmpresas = 20000;
    {
        orv::Catalogo& catalogo = mInstalacao.Catalogo();
        orv::Transaccao t(catalogo.Bd());
        // Companies without a database file: only 001 to 004 can run.
        for (int i = 5; i <= kEmpresas; ++i)
            catalogo.AdicionaEmpresa(mInstancia, orv::Empresa{QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')),
                                                              QStringLiteral("Sem base %1").arg(i), QStringLiteral("SEM%1").arg(i)});
        t.Confirma();
        mInstalacao.Fecha();
    }
    // Every company's code, the last first, with one unknown code late in the file and another after it.
    QByteArray todas;
    for (int i = kEmpresas; i >= 5; --i) {
        todas += QByteArray::number(i).rightJustified(5, '0') + '\n';
        if (i == 100) todas += "99999\n";
        if (i == 50) todas += "88888\n";
    }
    Escreve("todas.txt", todas + "001\n002\n003\n004\n");
    std::map<QString, QByteArray> antes;
    for (const auto& [codigo, f] : mBd) antes[codigo] = Le(f);
    const Resultado desconhecida = Corre(Base() + QStringList{"--sql", Caminho("insere.sql"), "--companies-file", Caminho("todas.txt")});
    EXPECT_EQ(desconhecida.codigo, 64) << desconhecida.erros.toStdString();
    EXPECT_TRUE(desconhecida.erros.contains("Unknown company: 99999")) << desconhecida.erros.toStdString();
    for (const auto& [codigo, f] : mBd) EXPECT_EQ(Le(f), antes[codigo]) << codigo.toStdString();

    // 20,000 lines naming three companies in another order, again and again.
    QByteArray repetidas;
    for (int i = 0; i < kEmpresas; ++i) repetidas += i % 3 == 0 ? "004\n" : i % 3 == 1 ? "002\n" : "001\n";
    Escreve("repetidas.txt", repetidas);
    const Resultado r = Corre(Base() + QStringList{"--sql", Caminho("insere.sql"), "--companies-file", Caminho("repetidas.txt"),
                                                   "--report", Caminho("r.json")});
    EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();
    QStringList ordem;
    for (const QJsonValue& v : Relatorio()["companies"].toArray()) ordem.append(v["code"].toString());
    EXPECT_EQ(ordem, (QStringList{"001", "002", "004"}));
    for (const char* c : {"001", "002", "004"}) EXPECT_EQ(Clientes(c), "1") << c;
}

// --password-stdin takes the first line of standard input, up to 4096 bytes,
// and never reads past its line break, whatever follows (the text of --sql -,
// or more than any password) and whatever standard input is.
TEST_F(TessalyRun, ThePasswordLineIsBoundedAndNothingPastItIsRead)
{
    const QByteArray longa(4096, 'p');
    {
        InstalacaoTeste& i = mInstalacao;
        i.Utilizador(mInstancia, "longo", QString::fromLatin1(longa), true);
        i.Fecha();
    }
    struct Caso {
        const char* nome;
        QByteArray entrada;
        QString utilizador;
        int codigo;
        qint64 lidos;  // bytes of standard input the program read; -1: not checked
    };
    const std::vector<Caso> casos = {
        {"a password of 4096 bytes", longa + "\nINSERT INTO nada VALUES (1);\n", "longo", 0, longa.size() + 1},
        {"the line break left out at the end", longa, "longo", 0, longa.size()},
        {"a first line of 4097 bytes", longa + "p\n", "longo", 65, longa.size() + 1},
        {"megabytes without a line break", QByteArray(4 << 20, 'x'), "ana", 65, longa.size() + 1},
        {"the password then the rest", kPalavraChave.toUtf8() + "\r\n" + QByteArray(100000, 'y'), "ana", 0, kPalavraChave.size() + 2},
        {"nothing", "", "ana", 64, 0},
    };
    for (const Caso& c : casos) {
        ExecutaSqlite(mBd["001"], "DELETE FROM clientes;", false);
        Escreve("entrada", c.entrada);
        const int entrada = open(QFile::encodeName(Caminho("entrada")).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(entrada, 0);
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("TMPDIR", mTemporaria.path());
        const pid_t pid = LancaDirecto(TESSALY_RUN,
                                       {"--release", "A6", "--line", "0", "--instance", "CLI", "--user", c.utilizador,
                                        "--password-stdin", "--quiet", "--sql", Caminho("insere.sql"), "--company", "001"},
                                       ambiente, [entrada] { dup2(entrada, STDIN_FILENO); });
        EXPECT_EQ(EsperaDirecto(pid), c.codigo) << c.nome;
        // The offset the program's standard input was left at, shared with this descriptor.
        EXPECT_EQ(lseek(entrada, 0, SEEK_CUR), c.lidos) << c.nome;
        close(entrada);
        EXPECT_EQ(Clientes("001"), c.codigo == 0 ? "1" : "0") << c.nome;
    }
    // Standard input a device that never ends: refused after the bound.
    QProcess p;
    Prepara(p);
    p.setStandardInputFile("/dev/zero");
    p.start(TESSALY_RUN, Base() + QStringList{"--sql", Caminho("insere.sql")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 65);
    EXPECT_TRUE(p.readAllStandardError().contains("over 4096 bytes"));
}

}  // namespace
