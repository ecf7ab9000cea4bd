// Message boxes, the temporary folder and the window's font.
#include "CapturaCaixas.h"
#include "ImpressaoQt.h"
#include "contract/Erro.h"
#include "tessaly/core/common/basSubs.h"
#include "tessaly/gui/common/TipoLetra.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <gtest/gtest.h>

// Each case sets the current error, asks for one box and compares what was captured. With the flag
// false, the text is followed by a blank line, the number, " - " and the last field: {5, "Origem",
// "Invalid call"} gives "5 - Invalid call", and "Origem" is not shown. An empty error still adds
// "0 - ".
TEST(MostraErro, AppendsTheCurrentErrorUnlessTheTextStandsAlone)
{
    // Created before the first call, so that the boxes land in its list in call order; the second
    // loop pairs box i with case i.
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
    // Fatal on purpose: the loop below indexes the captured boxes by case number and would read
    // past the end if one were absent.
    ASSERT_EQ(caixas.Caixas().size(), std::size(casos));
    for (size_t i = 0; i < std::size(casos); ++i) {
        EXPECT_EQ(caixas.Caixas()[i].texto, casos[i].esperado);
        EXPECT_EQ(caixas.Caixas()[i].tipo, basSubs::TipoCaixa::Aviso);
        EXPECT_EQ(caixas.Caixas()[i].titulo, "ORVANTA Tessaly");
    }
    // The last case leaves error 429 set, and this state outlives the test.
    orv::LimpaErroActual();
}

// Unlike the error box, this one adds nothing to the text, and its CR LF stays as given.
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
    // An unset variable and an empty one both read as empty here, so the last line unsets it in
    // either case. The checks between are non-fatal, so a failed one still reaches that restore.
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
    // The name depends on the account running the tests, so only its presence can be checked.
    EXPECT_FALSE(basSubs::DaNomeUtilizador().isEmpty());
}

// The frame has no font of its own and inherits the window's until the call; the label has an
// explicit size and weight, which must survive the change of family.
TEST(AplicaTipoLetra, SetsTahomaKeepingSizesAndSparingMarkedControls)
{
    QWidget janela;
    QFont propria("Liberation Sans", 11);
    janela.setFont(propria);
    auto* moldura = new QGroupBox("Moldura", &janela);
    auto* dentro = new QLabel("dentro", moldura);
    QFont grande = dentro->font();
    // Differs from the window's 11 points, so a size taken from the window would show.
    grande.setPointSize(10);
    grande.setBold(true);
    dentro->setFont(grande);
    auto* marcado = new QLabel("marcado", moldura);
    // The mark is the dynamic property "Tag" holding the text "-1".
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

// A marked control keeps its font inside too: the line edit of a spin box or
// of an editable drop-down, a tab control's tabs. The controls a marked frame
// or tab page holds are controls of their own, judged by their own tags.
TEST(AplicaTipoLetra, AMarkedControlKeepsItsFontInItsInnerParts)
{
    QWidget janela;
    janela.setFont(QFont("Liberation Sans", 11));
    auto* moldura = new QGroupBox("Moldura", &janela);
    const QFont mono("Liberation Mono", 9);
    // Returns the plain QWidget pointer, hence the casts where a frame or tab control is needed
    // afterwards.
    auto marca = [&](QWidget* w) {
        w->setProperty("Tag", "-1");
        w->setFont(mono);
        return w;
    };
    auto* giro = new QSpinBox(moldura);
    marca(giro);
    auto* lista = new QComboBox(moldura);
    // A drop-down has a line edit only while editable; without this, lineEdit() below would be
    // null.
    lista->setEditable(true);
    marca(lista);
    // The counterpart of the marked spin box: its inner line edit must change.
    auto* giroLivre = new QSpinBox(moldura);
    auto* molduraMarcada = static_cast<QGroupBox*>(marca(new QGroupBox("Marcada", &janela)));
    auto* dentroDaMarcada = new QLabel("dentro", molduraMarcada);
    auto* separadores = static_cast<QTabWidget*>(marca(new QTabWidget(&janela)));
    auto* pagina = new QWidget;
    auto* naPagina = new QLabel("na pagina", pagina);
    // The page is created without a parent; adding it puts it under the window, so this must come
    // before the font is applied.
    separadores->addTab(pagina, "Um");

    basSubs::AplicaTipoLetra(&janela);

    struct Caso {
        const char* nome;
        QWidget* controlo;
        const char* familia;
    } casos[] = {
        {"marked spin box", giro, "Liberation Mono"},
        {"its line edit", giro->findChild<QLineEdit*>(), "Liberation Mono"},
        {"marked editable drop-down", lista, "Liberation Mono"},
        {"its line edit", lista->lineEdit(), "Liberation Mono"},
        {"marked tab control's tabs", separadores->tabBar(), "Liberation Mono"},
        {"unmarked spin box's line edit", giroLivre->findChild<QLineEdit*>(), "Tahoma"},
        {"unmarked label in a marked frame", dentroDaMarcada, "Tahoma"},
        {"unmarked label on a marked tab control's page", naPagina, "Tahoma"},
        {"marked frame", molduraMarcada, "Liberation Mono"},
    };
    for (const auto& c : casos) {
        // Stops before the dereference if findChild or lineEdit found no inner part.
        ASSERT_NE(c.controlo, nullptr) << c.nome;
        EXPECT_EQ(c.controlo->font().family(), c.familia) << c.nome;
    }
    // 9 is the marked font's size, against the window's 11: the inner part keeps the size as well
    // as the family.
    EXPECT_EQ(giro->findChild<QLineEdit*>()->font().pointSize(), 9);
}
