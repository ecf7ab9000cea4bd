// Message boxes, the temporary folder and the window's font.
#include "CapturaCaixas.h"
#include "Erro.h"
#include "basSubs.h"

#include <QGroupBox>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

TEST(MostraErro, AppendsTheCurrentErrorUnlessTheTextStandsAlone)
{
    CapturaCaixas caixas;
    struct Caso {
        orv::EstadoErro erro;
        bool textoSo;
        QString esperado;
    } casos[] = {
        {{5, "Origem", "Invalid call"}, false, "Falhou.\r\n\r\n5 - Invalid call"},
        {{-2147221503, "Dovrane", "Chave"}, false, "Falhou.\r\n\r\n-2147221503 - Chave"},
        {{}, false, "Falhou.\r\n\r\n0 - "},
        {{429, "Automacao", "can't create"}, true, "Falhou."},
    };
    for (const auto& c : casos) {
        orv::ErroActual() = c.erro;
        basSubs::MostraErro("Falhou.", c.textoSo);
        EXPECT_EQ(orv::ErroActual(), c.erro) << "the box must not change the current error";
    }
    ASSERT_EQ(caixas.Caixas().size(), std::size(casos));
    for (size_t i = 0; i < std::size(casos); ++i) {
        EXPECT_EQ(caixas.Caixas()[i].texto, casos[i].esperado);
        EXPECT_EQ(caixas.Caixas()[i].tipo, basSubs::TipoCaixa::Aviso);
        EXPECT_EQ(caixas.Caixas()[i].titulo, "ORVANTA Tessaly");
    }
    orv::LimpaErroActual();
}

TEST(MostraMensagem, InformationBoxWithTheTextUnchanged)
{
    CapturaCaixas caixas;
    basSubs::MostraMensagem("Linha 1\r\nLinha 2");
    ASSERT_EQ(caixas.Caixas().size(), 1u);
    EXPECT_EQ(caixas.Caixas()[0].tipo, basSubs::TipoCaixa::Informacao);
    EXPECT_EQ(caixas.Caixas()[0].texto, "Linha 1\r\nLinha 2");
}

TEST(DaPastaTemporaria, FollowsTmpdirAndEndsInTheSeparator)
{
    const QByteArray antes = qgetenv("TMPDIR");
    qputenv("TMPDIR", "/tmp");
    EXPECT_EQ(basSubs::DaPastaTemporaria(), "/tmp/");
    qputenv("TMPDIR", "/tmp/");
    EXPECT_EQ(basSubs::DaPastaTemporaria(), "/tmp/") << "a folder given with its separator keeps one";
    qputenv("TMPDIR", "/no/such/folder/anywhere");
    EXPECT_EQ(basSubs::DaPastaTemporaria(), "") << "a folder that does not exist is no usable folder";
    if (antes.isEmpty()) qunsetenv("TMPDIR"); else qputenv("TMPDIR", antes);
}

TEST(DaNomeUtilizador, GivesTheLoginName)
{
    EXPECT_FALSE(basSubs::DaNomeUtilizador().isEmpty());
}

TEST(AplicaTipoLetra, SetsTahomaKeepingSizesAndSparingMarkedControls)
{
    QWidget janela;
    QFont propria("Liberation Sans", 11);
    janela.setFont(propria);
    auto* moldura = new QGroupBox("Moldura", &janela);
    auto* dentro = new QLabel("dentro", moldura);
    QFont grande = dentro->font();
    grande.setPointSize(10);
    grande.setBold(true);
    dentro->setFont(grande);
    auto* marcado = new QLabel("marcado", moldura);
    marcado->setProperty("Tag", "-1");
    marcado->setFont(QFont("Liberation Mono", 9));

    basSubs::AplicaTipoLetra(&janela);

    EXPECT_EQ(janela.font().family(), "Liberation Sans") << "the window's own font never changes";
    EXPECT_EQ(moldura->font().family(), "Tahoma");
    EXPECT_EQ(dentro->font().family(), "Tahoma");
    EXPECT_EQ(dentro->font().pointSize(), 10);
    EXPECT_TRUE(dentro->font().bold());
    EXPECT_EQ(marcado->font().family(), "Liberation Mono");
}
