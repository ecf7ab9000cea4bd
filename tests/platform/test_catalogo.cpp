// The catalog file: creation, the checks made on opening, what it accepts and
// refuses, and that secrets never reach the file in clear.
#include "ChavesAcesso.h"
#include "ErrosPlataforma.h"
#include "Falha.h"
#include "InstalacaoTeste.h"
#include "Segredos.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace orv;

namespace {

QByteArray Conteudo(const QString& ficheiro)
{
    QFile f(ficheiro);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

void Escreve(const QString& ficheiro, const QByteArray& dados, qint64 posicao = 0)
{
    QFile f(ficheiro);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(posicao));
    ASSERT_EQ(f.write(dados), dados.size());
}

// Runs one statement on a SQLite file with the bare library.
void ExecutaBruto(const QString& ficheiro, const char* sql)
{
    sqlite3* bd = nullptr;
    ASSERT_EQ(sqlite3_open(ficheiro.toUtf8().constData(), &bd), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(bd, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(bd);
    sqlite3_close(bd);
}

}  // namespace

TEST(Catalogo, InstallationFolderComesFromOrvantaHome)
{
    InstalacaoTeste instalacao({.catalogo = false});
    EXPECT_EQ(Catalogo::PastaInstalacao(), instalacao.Pasta());
    EXPECT_EQ(Catalogo::FicheiroCatalogo(instalacao.Pasta()), instalacao.Pasta() + "/catalog.db");
    qunsetenv("ORVANTA_HOME");
    const QByteArray xdg = qgetenv("XDG_DATA_HOME");
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Catalogo::PastaInstalacao(), QDir::homePath() + "/.local/share/orvanta");
    if (!xdg.isEmpty()) qputenv("XDG_DATA_HOME", xdg);
}

TEST(Catalogo, CreatesOnceAndOpensInBothModes)
{
    InstalacaoTeste instalacao({.catalogo = false});
    Catalogo::Cria(instalacao.Pasta());
    EXPECT_EQ(FalhaDe([&] { Catalogo::Cria(instalacao.Pasta()); }).numero, ErroPlataforma::JaExiste);
    EXPECT_NO_THROW(Catalogo::Abre(instalacao.Pasta(), Catalogo::Modo::Leitura));
    EXPECT_NO_THROW(Catalogo::Abre(instalacao.Pasta(), Catalogo::Modo::Escrita));
    EXPECT_EQ(ConsultaSqlite(instalacao.FicheiroCatalogo(), "PRAGMA user_version"), "1");
}

TEST(Catalogo, ReadOnlyOpeningCannotWrite)
{
    InstalacaoTeste instalacao;
    instalacao.Fecha();
    auto leitura = Catalogo::Abre(instalacao.Pasta(), Catalogo::Modo::Leitura);
    Instancia i;
    i.versao = "A6";
    i.nome = "X";
    i.pasta = instalacao.Pasta();
    EXPECT_EQ(FalhaDe([&] { leitura->AdicionaInstancia(i); }).numero, ErroPlataforma::CatalogoInacessivel);
}

TEST(Catalogo, RefusesWhatIsNotAGoodCatalog)
{
    struct Caso {
        const char* nome;
        std::function<void(const QString& ficheiro)> estraga;
        int32_t numero;
        const char* diz;
    } casos[] = {
        {"missing", [](const QString& f) { QFile::remove(f); }, ErroPlataforma::CatalogoInacessivel, "no ORVANTA installation"},
        {"text file", [](const QString& f) { QFile::remove(f); Escreve(f, QByteArray(8192, 'x')); },
         ErroPlataforma::CatalogoInvalido, "not a database"},
        {"empty file", [](const QString& f) { QFile::resize(f, 0); }, ErroPlataforma::CatalogoInvalido, "not an ORVANTA catalog"},
        {"another program's database", [](const QString& f) { ExecutaBruto(f, "PRAGMA application_id = 42"); },
         ErroPlataforma::CatalogoInvalido, "not an ORVANTA catalog"},
        {"newer schema", [](const QString& f) { ExecutaBruto(f, "PRAGMA user_version = 7"); },
         ErroPlataforma::CatalogoInvalido, "newer"},
        {"table dropped", [](const QString& f) { ExecutaBruto(f, "PRAGMA foreign_keys = OFF; DROP TABLE fiscal_years"); },
         ErroPlataforma::CatalogoInvalido, "fiscal_years"},
        // Page 2 holds the first table's b-tree; garbage over it is what a
        // torn write leaves.
        {"damaged page", [](const QString& f) { Escreve(f, QByteArray(4096, '\xA5'), 4096); },
         ErroPlataforma::CatalogoInvalido, "damaged"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        InstalacaoTeste instalacao;
        instalacao.Fecha();
        c.estraga(instalacao.FicheiroCatalogo());
        for (auto modo : {Catalogo::Modo::Leitura, Catalogo::Modo::Escrita}) {
            const Falha f = FalhaDe([&] { Catalogo::Abre(instalacao.Pasta(), modo); });
            EXPECT_EQ(f.numero, c.numero) << f.descricao.toStdString();
            EXPECT_TRUE(f.descricao.contains(c.diz)) << f.descricao.toStdString();
            EXPECT_TRUE(f.descricao.contains(instalacao.Pasta())) << f.descricao.toStdString();
        }
    }
}

TEST(Catalogo, InstanceNamesAreUniqueWithoutRegardToCase)
{
    InstalacaoTeste instalacao;
    instalacao.Instancia("A6", 0, "Default");
    EXPECT_EQ(FalhaDe([&] { instalacao.Instancia("A6", 0, "DEFAULT"); }).numero, ErroPlataforma::JaExiste);
    // Another line or release may use the name.
    EXPECT_NO_THROW(instalacao.Instancia("A6", 1, "DEFAULT"));
    EXPECT_NO_THROW(instalacao.Instancia("A5", 0, "DEFAULT"));
    auto achada = instalacao.Catalogo().ProcuraInstancia("A6", 0, "dEfAuLt");
    ASSERT_TRUE(achada);
    EXPECT_EQ(achada->nome, "Default");
    EXPECT_FALSE(instalacao.Catalogo().ProcuraInstancia("A3", 0, "Default"));
}

TEST(Catalogo, RefusesBadValuesAndKeepsNothingOfThem)
{
    InstalacaoTeste instalacao;
    const Instancia a6 = instalacao.Instancia("A6", 0, "DEFAULT");
    const Instancia c = instalacao.Instancia("C", 1, "DEFAULT");
    instalacao.Catalogo().AdicionaEmpresa(a6, {"001", "Alfa", "ALFA"});
    instalacao.Catalogo().AdicionaEmpresa(c, {"001", "Alfa", ""});
    auto instancia = [&](auto muda) {
        Instancia i;
        i.versao = "A6";
        i.nome = "Nova";
        i.pasta = instalacao.Pasta() + "/nova";
        muda(i);
        return [&instalacao, i] { instalacao.Catalogo().AdicionaInstancia(i); };
    };
    auto servidor = [](Instancia& i) {
        i.tipo = Instancia::Tipo::Postgres;
        i.servidor = "localhost";
        i.utilizadorBd = "orvanta";
    };
    struct Caso {
        const char* nome;
        std::function<void()> accao;
        int32_t numero;
    } casos[] = {
        {"unknown release", instancia([](Instancia& i) { i.versao = "A4"; }), ErroPlataforma::ValorInvalido},
        {"line 2 of the main line", instancia([](Instancia& i) { i.linha = 2; }), ErroPlataforma::LinhaInvalida},
        {"line 0 of the third line", instancia([](Instancia& i) { i.versao = "C"; }), ErroPlataforma::LinhaInvalida},
        {"empty name", instancia([](Instancia& i) { i.nome = ""; }), ErroPlataforma::ValorInvalido},
        {"name with a newline", instancia([](Instancia& i) { i.nome = "a\nb"; }), ErroPlataforma::ValorInvalido},
        {"relative folder", instancia([](Instancia& i) { i.pasta = "db"; }), ErroPlataforma::ValorInvalido},
        {"port 0", instancia([&](Instancia& i) { servidor(i); i.porta = 0; }), ErroPlataforma::ValorInvalido},
        {"no server", instancia([&](Instancia& i) { servidor(i); i.servidor = ""; }), ErroPlataforma::ValorInvalido},
        {"no role", instancia([&](Instancia& i) { servidor(i); i.utilizadorBd = ""; }), ErroPlataforma::ValorInvalido},
        {"code with a space", [&] { instalacao.Catalogo().AdicionaEmpresa(a6, {"0 2", "B", "B"}); }, ErroPlataforma::ValorInvalido},
        {"database with a dot", [&] { instalacao.Catalogo().AdicionaEmpresa(a6, {"002", "B", "b.db"}); }, ErroPlataforma::ValorInvalido},
        {"database with a slash", [&] { instalacao.Catalogo().AdicionaEmpresa(a6, {"002", "B", "../b"}); }, ErroPlataforma::ValorInvalido},
        {"company twice", [&] { instalacao.Catalogo().AdicionaEmpresa(a6, {"001", "B", "B"}); }, ErroPlataforma::JaExiste},
        {"third-line code of 4", [&] { instalacao.Catalogo().AdicionaEmpresa(c, {"0002", "B", ""}); }, ErroPlataforma::ValorInvalido},
        {"user without password", [&] { instalacao.Catalogo().AdicionaUtilizador(a6.id, {"ana"}, ""); }, ErroPlataforma::ValorInvalido},
        {"year in the main line", [&] { instalacao.Catalogo().AdicionaExercicio(a6, "001", 2025); }, ErroPlataforma::ValorInvalido},
        {"year of no company", [&] { instalacao.Catalogo().AdicionaExercicio(c, "002", 2025); }, ErroPlataforma::EmpresaDesconhecida},
        {"year 0", [&] { instalacao.Catalogo().AdicionaExercicio(c, "001", 0); }, ErroPlataforma::ValorInvalido},
    };
    for (const Caso& caso : casos) {
        const Falha f = FalhaDe(caso.accao);
        EXPECT_EQ(f.numero, caso.numero) << caso.nome << ": " << f.descricao.toStdString();
    }
    EXPECT_EQ(instalacao.Catalogo().Instancias().size(), 2u);
    EXPECT_EQ(instalacao.Catalogo().Empresas(a6.id).size(), 1u);
    EXPECT_TRUE(instalacao.Catalogo().Utilizadores(a6.id).empty());
    EXPECT_TRUE(instalacao.Catalogo().Exercicios(c.id).empty());
}

TEST(Catalogo, CompaniesAndFiscalYearsComeInCodeOrder)
{
    InstalacaoTeste instalacao;
    const Instancia a6 = instalacao.Instancia("A6", 0, "DEFAULT");
    for (const char* codigo : {"003", "001", "002"})
        instalacao.Catalogo().AdicionaEmpresa(a6, {codigo, QStringLiteral("Empresa %1").arg(codigo), QStringLiteral("E%1").arg(codigo)});
    QStringList codigos;
    for (const Empresa& e : instalacao.Catalogo().Empresas(a6.id)) codigos << e.codigo + ":" + e.baseDados;
    EXPECT_EQ(codigos, QStringList({"001:E001", "002:E002", "003:E003"}));

    const Instancia c = instalacao.Instancia("C", 1, "DEFAULT");
    instalacao.Catalogo().AdicionaEmpresa(c, {"XYZ", "Xis", ""});
    instalacao.Catalogo().AdicionaEmpresa(c, {"ABC", "Abc", ""});
    EXPECT_EQ(instalacao.Catalogo().AdicionaExercicio(c, "XYZ", 2025), "QVXXYZ2025");
    instalacao.Catalogo().AdicionaExercicio(c, "XYZ", 2024);
    instalacao.Catalogo().AdicionaExercicio(c, "ABC", 2025);
    EXPECT_EQ(FalhaDe([&] { instalacao.Catalogo().AdicionaExercicio(c, "ABC", 2025); }).numero, ErroPlataforma::JaExiste);
    QStringList anos;
    for (const Empresa& e : instalacao.Catalogo().Exercicios(c.id)) anos << QStringLiteral("%1/%2/%3").arg(e.codigo).arg(e.ano).arg(e.baseDados);
    EXPECT_EQ(anos, QStringList({"ABC/2025/QVXABC2025", "XYZ/2024/QVXXYZ2024", "XYZ/2025/QVXXYZ2025"}));
}

TEST(Catalogo, LoginAnswersEachCodeAndKeepsNoPasswordInClear)
{
    InstalacaoTeste instalacao;
    const Instancia a6 = instalacao.Instancia("A6", 0, "DEFAULT");
    Catalogo& c = instalacao.Catalogo();
    c.AdicionaUtilizador(a6.id, {"Ana", true, true}, "Segredo-Um");
    c.AdicionaUtilizador(a6.id, {"Rui", false, false}, "Segredo-Dois");
    EXPECT_EQ(FalhaDe([&] { c.AdicionaUtilizador(a6.id, {"ANA"}, "x"); }).numero, ErroPlataforma::JaExiste);
    EXPECT_EQ(c.Login(a6.id, "ana", "Segredo-Um"), ResultadoLogin::Aceite);
    EXPECT_EQ(c.Login(a6.id, "Beatriz", "Segredo-Um"), ResultadoLogin::UtilizadorDesconhecido);
    EXPECT_EQ(c.Login(a6.id, "Ana", "segredo-um"), ResultadoLogin::PasswordErrada);
    EXPECT_EQ(c.Login(a6.id, "Rui", "Segredo-Dois"), ResultadoLogin::Inactivo);
    EXPECT_EQ(c.Login(a6.id, "Rui", "errada"), ResultadoLogin::PasswordErrada);
    ASSERT_TRUE(c.ProcuraUtilizador(a6.id, "ANA"));
    EXPECT_TRUE(c.ProcuraUtilizador(a6.id, "ANA")->administrador);
    EXPECT_EQ(c.ContaUtilizadores(a6.id), 2);
    instalacao.Fecha();
    const QByteArray ficheiro = Conteudo(instalacao.FicheiroCatalogo());
    EXPECT_FALSE(ficheiro.contains("Segredo-Um"));
    EXPECT_TRUE(ficheiro.contains("$argon2id$"));
}

TEST(Catalogo, AccessKeysAreHashedAndCheckedPerDataService)
{
    InstalacaoTeste instalacao;
    Catalogo& c = instalacao.Catalogo();
    const Versao& a6 = *VersaoPorCodigo("A6");
    EXPECT_TRUE(c.ChaveAceite(a6.classeServico, Chave("Long1")));
    EXPECT_TRUE(c.ChaveAceite("dovranea6.DOVRANE", Chave("Long2")));
    EXPECT_FALSE(c.ChaveAceite(a6.classeServico, Chave("Short")));
    EXPECT_FALSE(c.ChaveAceite(a6.classeServico, Chave("Long2").chopped(1)));
    EXPECT_FALSE(c.ChaveAceite(a6.classeFabrica, Chave("Long2")));
    c.RemoveVersao(a6);
    EXPECT_FALSE(c.ClasseInstalada(a6.classeFabrica));
    EXPECT_FALSE(c.ChaveAceite(a6.classeServico, Chave("Long2")));
    instalacao.Fecha();
    const QByteArray ficheiro = Conteudo(instalacao.FicheiroCatalogo());
    for (const char* nome : {"Short", "Long1"}) EXPECT_FALSE(ficheiro.contains(Chave(nome).toUtf8())) << nome;
}

TEST(ChavesAcesso, ShippedFileHoldsThreeKeysOfTheirShapes)
{
    struct Caso {
        const char* nome;
        const char* padrao;
    } casos[] = {
        {"Short", "^[A-Z0-9]{31}$"},
        {"Long1", "^[A-Za-z0-9+/]{736}$"},
        {"Long2", "^[A-Za-z0-9+=-]{736}$"},
    };
    for (const Caso& c : casos)
        EXPECT_TRUE(QRegularExpression(c.padrao).match(Chave(c.nome)).hasMatch()) << c.nome << " " << Chave(c.nome).size();
    EXPECT_EQ(LeChavesDaVersao(*VersaoPorCodigo("A6"), FicheiroChavesAcesso()), QStringList({Chave("Long1"), Chave("Long2")}));
}

TEST(ChavesAcesso, MissingFileOrSettingIsAClearError)
{
    QTemporaryDir pasta;
    const QString semFicheiro = pasta.path() + "/none.ini";
    const Falha f = FalhaDe([&] { LeChavesDaVersao(*VersaoPorCodigo("A1"), semFicheiro); });
    EXPECT_EQ(f.numero, ErroPlataforma::CatalogoInacessivel);
    EXPECT_TRUE(f.descricao.contains(semFicheiro));
    const QString incompleto = pasta.path() + "/keys.ini";
    Escreve(incompleto, "[General]\nShort=ABC\n");
    EXPECT_EQ(LeChavesDaVersao(*VersaoPorCodigo("A1"), incompleto), QStringList({"ABC"}));
    const Falha g = FalhaDe([&] { LeChavesDaVersao(*VersaoPorCodigo("A5"), incompleto); });
    EXPECT_EQ(g.numero, ErroPlataforma::ValorInvalido);
    EXPECT_TRUE(g.descricao.contains("Long1"));
}

TEST(Segredos, PasswordHashIsSaltedAndVerifies)
{
    const QString a = CifraPassword("palavra");
    EXPECT_NE(a, CifraPassword("palavra"));
    EXPECT_TRUE(VerificaPassword(a, "palavra"));
    EXPECT_FALSE(VerificaPassword(a, "Palavra"));
    EXPECT_FALSE(VerificaPassword("not a hash", "palavra"));
}
