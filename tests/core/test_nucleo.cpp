// Tessaly's core on its own: linked without Qt Widgets (the build's wall check
// refuses a core library that links them) and run without any window or
// application object, as a program with no window runs it. The platform is
// registered as the window program's main registers it.
#include "platform/components/ColecaoEmpresas.h"
#include "platform/components/Componentes.h"
#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/run/AdaptadoresVersao.h"
#include "tessaly/core/run/ChaveEmpresa.h"
#include "tessaly/core/run/ExecucaoEmMassa.h"
#include "tessaly/core/run/RecolhaLinhas.h"
#include "tessaly/core/system/AbreFicheiro.h"

#include "CapturaCaixas.h"
#include "Costura.h"
#include "InstalacaoTeste.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {

TEST(Nucleo, RunsTheWholeRunWithNoWindowAndNoApplicationObject)
{
    // Checked first and with ASSERT, because with an application object present the rest would
    // pass without proving anything about running without one.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    orv::RegistaComponentes();
    // This is a global variable, so each test that runs the core sets it for itself and does not
    // depend on which test ran before.
    basSubs::lngIdioma = 1033;
    InstalacaoTeste instalacao;
    const orv::Instancia instancia = instalacao.Instancia("A6", 1, "NUCLEO");
    const QString alfa = instalacao.Empresa(instancia, "001", "Alfa");
    const QString beta = instalacao.Empresa(instancia, "002", "Beta");
    instalacao.Fecha();

    QTemporaryDir temporaria;
    const QByteArray tmpAnterior = qgetenv("TMPDIR");
    // Temporary files of the run go to a directory that is deleted with this test. The old value
    // is put back right after the run, before the first check that could leave the test early.
    qputenv("TMPDIR", temporaria.path().toLocal8Bit());
    CapturaCaixas caixas;
    QStringList aberto;
    SubstituiCostura<tessaly::LancadorFicheiros, &tessaly::DefineLancador> lancador(
        [&](const QString&, const QStringList& argumentos, QString*) {
            aberto = argumentos;
            return true;
        });

    AdaptadoresVersao versoes;
    versoes.Cria();
    // The generic lambda is compiled for each kind of adapter and line; if constexpr drops the
    // call for SemLinha, where there is no line to pass. The same 7 is given to ExecutaEmMassa
    // below.
    versoes.Com(7, [](auto& a, auto linha) {
        if constexpr (!std::is_same_v<decltype(linha), SemLinha>) a.Inicializa("NUCLEO", linha);
    });
    std::vector<int16_t> figuras;
    ExecutaEmMassa(versoes, 7, "INSERT INTO clientes(nome) VALUES ('x');",
                   {{"E001", "Alfa", ""}, {"E002", "Beta", ""}},
                   [&](const QString&, int16_t p) { figuras.push_back(p); });
    versoes.Liberta();
    qputenv("TMPDIR", tmpAnterior);

    // The count is 1 only if the INSERT reached this company's database exactly once; a second run
    // over it would give 2.
    EXPECT_EQ(ConsultaSqlite(alfa, "SELECT count(*) FROM clientes"), "1");
    EXPECT_EQ(ConsultaSqlite(beta, "SELECT count(*) FROM clientes"), "1");
    EXPECT_EQ(figuras.back(), 100);
    EXPECT_TRUE(caixas.Caixas().empty());
    // The log's path is known only from what the launcher was asked to open, so exactly one
    // argument must be there before it is read.
    ASSERT_EQ(aberto.size(), 1);
    QFile log(aberto[0]);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << aberto[0].toStdString();
    const QByteArray conteudo = log.readAll();
    // The row's key was "E001", but the log names the company by the bare code, 001. The line end
    // is part of the check.
    EXPECT_TRUE(conteudo.contains("001 - Alfa\r\n")) << conteudo.toStdString();
    EXPECT_TRUE(conteudo.contains("002 - Beta\r\n")) << conteudo.toStdString();
}

// A stop asked before the first company reaches none: the gathered rows'
// file stays as it was, and the log names no file of gathered rows.
TEST(Nucleo, AStopBeforeTheFirstCompanyLeavesTheGatheredFileAsItWas)
{
    orv::RegistaComponentes();
    basSubs::lngIdioma = 1033;
    InstalacaoTeste instalacao;
    const orv::Instancia instancia = instalacao.Instancia("A6", 1, "NUCLEO");
    const QString alfa = instalacao.Empresa(instancia, "001", "Alfa");
    instalacao.Fecha();

    QTemporaryDir pasta;
    const QString alvo = pasta.filePath("respostas.csv");
    {
        // The inner block closes the file, so its text is on disk before the gathering is given
        // the same path.
        QFile anterior(alvo);
        ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
        anterior.write("earlier answers\r\n");
    }
    AdaptadoresVersao versoes;
    versoes.Cria();
    versoes.Com(7, [](auto& a, auto linha) {
        if constexpr (!std::is_same_v<decltype(linha), SemLinha>) a.Inicializa("NUCLEO", linha);
    });
    // Held in an optional so that the test can destroy it at a chosen moment, before it looks at
    // the directory.
    std::optional<RecolhaLinhas> recolha(std::in_place, alvo);
    AcompanhamentoRun acompanhamento;
    // Answers yes from the first time it is asked, so the stop comes before a company's text is
    // run.
    acompanhamento.pedidaParagem = [] { return true; };
    // Only a pointer is handed over, so the gathering has to outlive the run; it is reset after
    // that.
    acompanhamento.recolha = &*recolha;
    acompanhamento.caminhoLog = pasta.filePath("run.txt");
    acompanhamento.abreLog = false;
    int32_t numero = 0;
    try {
        ExecutaEmMassa(versoes, 7, "SELECT nome FROM clientes;", {{"E001", "Alfa", ""}}, [](const QString&, int16_t) {},
                       nullptr, &acompanhamento);
    } catch (const orv::Erro& erro) {
        numero = erro.Numero();
    }
    versoes.Liberta();
    recolha.reset();  // its new file goes with it

    EXPECT_EQ(numero, kErroParagemUtilizador);
    QFile ficheiro(alvo);
    ASSERT_TRUE(ficheiro.open(QIODevice::ReadOnly));
    EXPECT_EQ(ficheiro.readAll(), QByteArray("earlier answers\r\n"));
    QFile log(acompanhamento.caminhoLog);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray conteudo = log.readAll();
    EXPECT_TRUE(conteudo.contains("001 - Alfa")) << conteudo.toStdString();
    EXPECT_FALSE(conteudo.contains("respostas.csv")) << conteudo.toStdString();
    // The two are respostas.csv and run.txt. Hidden files are counted too, so a leftover whose
    // name begins with a dot would show.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "nothing left beside the file";
}

}  // namespace

// A listing that names one company twice (or one company in one year twice)
// stops at the second: the run's keys must each name one database.
TEST(Nucleo, AListingWithARepeatedKeyStopsAtTheRepeat)
{
    // terceiraLinha decides whether the year belongs to the key: with it, 001 in 2024 and 001 in
    // 2025 are two databases; without it, the code alone must be unique.
    struct Caso {
        const char* oque;
        std::vector<orv::Empresa> empresas;
        bool terceiraLinha;
        int antesDoErro;  // rows handed on before the error; -1: no error
    } casos[] = {
        {"distinct codes", {{"E01", "A", "", 0}, {"E02", "B", "", 0}, {"E03", "C", "", 0}}, false, -1},
        {"a code repeated", {{"E01", "A", "", 0}, {"E02", "B", "", 0}, {"E01", "C", "", 0}}, false, 2},
        {"a code repeated at once", {{"E01", "A", "", 0}, {"E01", "A", "", 0}}, false, 1},
        {"one code in two years", {{"001", "A", "", 2024}, {"001", "A", "", 2025}}, true, -1},
        {"one code in one year twice", {{"001", "A", "", 2024}, {"002", "B", "", 2024}, {"001", "A", "", 2024}}, true, 2},
    };
    for (const auto& c : casos) {
        const orv::Variante colecao(std::make_shared<orv::ColecaoEmpresas>("Teste", c.empresas, c.terceiraLinha));
        int entregues = 0;
        int32_t numero = 0;
        try {
            // The counter lives outside the try block, so it keeps the rows handed on before the
            // error. For E01, E02, E01 it reaches 2, and the third row raises instead of being
            // delivered.
            LeEmpresas(colecao, c.terceiraLinha, [&](LinhaEmpresa&&) { ++entregues; });
        } catch (const orv::Erro& e) {
            numero = e.Numero();
        }
        if (c.antesDoErro < 0) {
            EXPECT_EQ(numero, 0) << c.oque;
            EXPECT_EQ(entregues, static_cast<int>(c.empresas.size())) << c.oque;
        } else {
            EXPECT_EQ(numero, orv::CodigoErro::ChaveRepetida) << c.oque;
            EXPECT_EQ(entregues, c.antesDoErro) << c.oque;
        }
    }
}
