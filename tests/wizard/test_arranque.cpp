// Start-up: the command line's /I option, the end state of Load, and the
// branding pictures, which are decoration only.
#include "AssistenteTeste.h"
#include "ComoPrograma.h"
#include "contract/Registo.h"
#include "platform/components/Branding.h"
#include "platform/components/FuncoesGlobais.h"
#include "tessaly/core/run/LinhaComando.h"

#include <QProcess>

using namespace tessaly;

// A slash ends a name even inside a word: "/I a/b" gives "a", and "b" then counts as an option
// with another letter. The last two checks cover the step before, where the program's name is
// dropped and the other arguments are joined by a space.
TEST(LinhaComando, TheInstanceComesFromTheLastSlashIOption)
{
    struct Caso {
        const char* linha;
        const char* instancia;
    } casos[] = {
        {"", "DEFAULT"},
        {"/IPROD", "PROD"},
        {"/iprod", "prod"},                   // the letter in any case; the name as typed
        {"/I   Minha Empresa  ", "Minha Empresa"},  // inner spaces stay, outer ones go
        {"/I PROD /X outra", "PROD"},         // the name ends at the next "/"
        {"antes /I PROD", "PROD"},            // words before the first "/" are ignored
        {"/I UM /I DOIS", "DOIS"},            // the last one wins
        {"/X PROD", "DEFAULT"},               // other letters are ignored
        {"/I", ""},                           // /I alone gives an empty name
        {"/I\tTAB\t", "\tTAB\t"},             // only the space character is trimmed
        {"//I PROD", "PROD"},                 // an empty option is nothing
        {"/I a/b", "a"},
    };
    for (const auto& c : casos) EXPECT_EQ(NomeInstanciaDaLinhaComando(c.linha), c.instancia) << c.linha;
    EXPECT_EQ(TextoLinhaComando({"tessaly", "/I", "PROD"}), "/I PROD");
    EXPECT_EQ(TextoLinhaComando({"tessaly"}), "");
}

// ArgumentosArranque keeps two views of one command line: Programa() has every argument, for the
// instance name, while ArgcQt() and ArgvQt() hold the program's name alone. Qt takes out the
// options it knows, such as -style or -platform, so giving it the whole line would lose parts of a
// name.
TEST(LinhaComando, TheProgramKeepsItsWholeCommandLineAndTheToolkitGetsItsNameAlone)
{
    struct Caso {
        std::vector<const char*> argv;  // after the program's name
        const char* instancia;
    } casos[] = {
        {{"/I", "-reverse"}, "-reverse"},
        {{"/I", "-platform", "x"}, "-platform x"},
        {{"/I", "--style=y"}, "--style=y"},
        {{"-style", "fusion", "/I", "PROD", "-session", "s1"}, "PROD -session s1"},
        {{"-geometry", "10x10+0+0", "-qwindowtitle", "t", "/I", "-display", ":0"}, "-display :0"},
        {{"/I", "\xc3\x81guas"}, "\u00c1guas"},  // decoded as the system's text
        {{"/I", "a b", "c"}, "a b c"},      // arguments joined by one space
        {{}, "DEFAULT"},
    };
    for (const auto& c : casos) {
        // String literals stand behind these pointers, so nothing may write through them.
        std::vector<char*> argv{const_cast<char*>("tessaly")};
        for (const char* a : c.argv) argv.push_back(const_cast<char*>(a));
        // Copied before the closing null goes in, which is why the last comparison stops at end()
        // - 1 and argc is one less than the vector's size.
        const std::vector<char*> antes = argv;
        argv.push_back(nullptr);
        ArgumentosArranque argumentos(static_cast<int>(argv.size()) - 1, argv.data());
        QStringList esperados{"tessaly"};
        for (const char* a : c.argv) esperados << QString::fromUtf8(a);
        EXPECT_EQ(argumentos.Programa(), esperados) << "kept whole, in order";
        EXPECT_EQ(NomeInstanciaDaLinhaComando(TextoLinhaComando(argumentos.Programa())), QString::fromUtf8(c.instancia));
        EXPECT_EQ(argumentos.ArgcQt(), 1);
        EXPECT_EQ(argumentos.ArgvQt()[0], argv[0]) << "the program's name";
        EXPECT_EQ(argumentos.ArgvQt()[1], nullptr);
        EXPECT_EQ(std::vector<char*>(argv.begin(), argv.end() - 1), antes) << "argv itself is left alone";
    }
    // No arguments at all, not even a name, must be accepted without reading argv.
    ArgumentosArranque vazio(0, nullptr);
    EXPECT_TRUE(vazio.Programa().isEmpty());
    EXPECT_EQ(vazio.ArgcQt(), 0);
}

// The program as `tessaly` starts, in a process of its own (ComoPrograma.h):
// what looks like a toolkit option reaches the instance box, and the toolkit
// neither mirrors the window nor goes looking for another platform.
TEST_F(AssistenteTeste, TheStartedProgramShowsItsCommandLineInTheInstanceBox)
{
    struct Caso {
        QStringList argumentos;
        QString instancia;
    } casos[] = {
        {{"/I", "-reverse"}, "-reverse"},
        {{"/I", "-platform", "nosuch"}, "-platform nosuch"},
        {{"-reverse", "--style=nosuch", "/i", "PROD"}, "PROD"},
    };
    for (const auto& c : casos) {
        QProcess programa;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // The variable makes the test executable, started again below, run as the program; the
        // other variables are passed on as they are.
        ambiente.insert(kComoPrograma, "1");
        programa.setProcessEnvironment(ambiente);
        programa.start(QCoreApplication::applicationFilePath(), c.argumentos);
        ASSERT_TRUE(programa.waitForStarted());
        if (!programa.waitForFinished(120000)) programa.kill();
        // Read for the failure messages only: what the child complained of is otherwise lost with
        // it.
        const QString erros = QString::fromUtf8(programa.readAllStandardError());
        const QStringList linhas = QString::fromUtf8(programa.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit) << erros.toStdString();
        EXPECT_EQ(programa.exitCode(), 0) << erros.toStdString();
        // The whole output is compared, so a stray line on standard output fails the case as well
        // as a wrong value.
        EXPECT_EQ(linhas, (QStringList{"instancia=" + c.instancia, "espelhada=0"})) << c.argumentos.join(' ').toStdString();
    }
}

// The empty name from "/I" is kept and not turned into DEFAULT. It shows in the box of page 2, and
// the next advance is refused there with a single message.
TEST_F(AssistenteTeste, TheCommandLineNameReachesPageTwo)
{
    frmWizard2000& j = Abre("/I");
    EXPECT_EQ(j.NomeInstancia, "");
    j.AvancaPasso();
    EXPECT_EQ(j.txtInstancia->text(), "");
    j.AvancaPasso();
    EXPECT_EQ(j.PassoActual, 2);
    EXPECT_EQ(mCaixas->Textos(), std::vector<QString>{Texto(8105)});
}

TEST_F(AssistenteTeste, LoadLeavesTheDesignedEndState)
{
    frmWizard2000& j = Abre();
    const QString titulo = Texto(8094);
    EXPECT_TRUE(j.WelcomeMsg->text().contains(titulo));
    EXPECT_TRUE(j.CompletionMsg->text().contains(titulo));
    // isHidden() reads the label's own state, so the answer does not depend on whether its window
    // is on screen; isVisible() would.
    EXPECT_TRUE(j.lblVersao->isHidden());
    EXPECT_FALSE(j.lblVersao->text().isEmpty());
    EXPECT_EQ(j.lblVersao->font().pointSize(), 7);
    EXPECT_EQ(j.CompletionMsg->font().pointSize(), 10);
    // Each page is moved out of the tab control and becomes a child of the window at one common
    // position, so the page shown is a matter of visibility alone. The tab control is left with no
    // tabs.
    for (QWidget* painel : j.PainelEstado) {
        EXPECT_EQ(painel->parentWidget(), &j) << "the pages leave their design-time container";
        EXPECT_EQ(painel->pos(), QPoint(0, 60));
    }
    EXPECT_EQ(j.TabWizard->count(), 0);
    EXPECT_EQ(j.HeaderGraphic->parentWidget(), j.Header);
    EXPECT_EQ(j.HeaderGraphic->pos(), QPoint(438, 3));
    EXPECT_EQ(j.size(), QSize(492, 354));
    EXPECT_EQ(j.width(), j.Header->width());
    EXPECT_EQ(j.TitulosPassos[3], Texto(1916));
    EXPECT_EQ(j.DescricoesPassos[4], Texto(8091));
    // Entries 0 to 14 are visited one by one; the generic lambda lets one body read Instancia()
    // whatever type an entry has.
    for (int32_t entrada = 0; entrada < 15; ++entrada)
        EXPECT_EQ(j.Versoes.Com(entrada, [](auto& a, auto) { return a.Instancia(); }), "") << "created, not yet bound";
    // Translated at load: the buttons and the menus take their texts.
    EXPECT_EQ(j.Botao[0]->text(), Texto(105));
    // Button 2 and the items below sample different kinds of control: button, label, menu title,
    // menu item and its tool tip.
    EXPECT_EQ(j.Botao[2]->text(), Texto(106));
    EXPECT_EQ(j.Label3->text(), Texto(2521));
    EXPECT_EQ(j.PopTXT->title(), Texto(1286));
    EXPECT_EQ(j.PopEmpresas->actions()[1]->text(), Texto(8069));
    EXPECT_EQ(j.PopEmpresas->actions()[1]->toolTip(), Texto(8069));
    EXPECT_EQ(j.windowTitle(), titulo) << "the window's own caption is not translated over";
}

TEST_F(AssistenteTeste, TheBrandingPicturesGoToTheWelcomeAndTheHeader)
{
    frmWizard2000& j = Abre();
    // Checked first because the sizes below are compared with the picture's own, which would prove
    // nothing for a null one.
    ASSERT_NE(j.WelcomeWater->pixmap().isNull(), true);
    EXPECT_EQ(j.WelcomeWater->size(), j.WelcomeWater->pixmap().size());
    EXPECT_FALSE(j.HeaderGraphic->pixmap().isNull());
    // The background starts where the picture ends and is as tall, so its place follows from the
    // picture's size and holds for another picture.
    EXPECT_EQ(j.WelcomeBack->x(), j.WelcomeWater->width());
    EXPECT_EQ(j.WelcomeBack->height(), j.WelcomeWater->height());
}

// Two ways of having no pictures are tried: a factory that gives a null object, and a real
// Branding over a folder that does not exist. The window must come through both without a message
// and still move on to page 2.
TEST_F(AssistenteTeste, WithoutBrandingThePagesHaveNoPicturesAndWork)
{
    for (auto fabrica : std::vector<orv::FabricaObjecto>{
             [] { return orv::RefObjecto(); },                                      // not installed
             [] { return std::make_shared<orv::Branding>("/no/such/folder"); },    // no picture
         }) {
        // Has to be in place before Abre, since the pictures are fetched while the window loads.
        // It ends with each turn, so the second factory does not pile up on the first.
        orv::RegistoTemporario semMarca(orv::kClasseBranding, fabrica);
        frmWizard2000& j = Abre();
        EXPECT_TRUE(j.WelcomeWater->pixmap().isNull());
        EXPECT_TRUE(j.HeaderGraphic->pixmap().isNull());
        EXPECT_EQ(j.PassoActual, 1);
        EXPECT_EQ(PaginaVisivel(), 1);
        j.AvancaPasso();
        EXPECT_EQ(j.PassoActual, 2);
        EXPECT_TRUE(mCaixas->Caixas().empty());
    }
}

TEST_F(AssistenteTeste, MissingTextsStopTheWindowWithAnErrorThatNamesTheFile)
{
    QTemporaryDir vazia;
    // The ADM folder is there but empty, so the failure comes from the file of texts and the error
    // can be checked for a path inside that folder.
    QDir(vazia.path()).mkpath("ADM");
    orv::RegistoTemporario semTextos(orv::kClasseFuncoesGlobais,
                                     [p = vazia.path()] { return std::make_shared<orv::FuncoesGlobais>(p); });
    // The window is made directly, not through Abre, because the error has to come out of its
    // constructor.
    try {
        frmWizard2000 janela("");
        ADD_FAILURE() << "a window without its texts must not open";
    } catch (const orv::Erro& e) {
        // The number tells a missing file from other failures; the description must also hold the
        // folder, so that a user knows where to look.
        EXPECT_EQ(e.Numero(), orv::CodigoErro::FicheiroNaoEncontrado);
        EXPECT_TRUE(e.Descricao().contains(vazia.path() + "/ADM/")) << e.Descricao().toStdString();
    }
}

// A branding picture taller than the page leaves the row of buttons on top
// and visible, on the welcome and the completion pages alike.
TEST_F(AssistenteTeste, ATallerBrandingPictureLeavesTheButtonsOnTop)
{
    QTemporaryDir pasta;
    // 480 pixels is more than the whole window's height of 354, so a picture shown at full size
    // would reach over the row of buttons.
    QImage alta(163, 480, QImage::Format_RGB32);
    alta.fill(Qt::darkBlue);
    // Written under the name that Branding reads from its folder; the check for a null picture
    // below shows that it was found.
    ASSERT_TRUE(alta.save(pasta.filePath("wizard-0-0.png")));
    orv::RegistoTemporario marcaAlta(orv::kClasseBranding,
                                     [p = pasta.path()] { return std::make_shared<orv::Branding>(p); });
    frmWizard2000& j = Abre();
    ASSERT_FALSE(j.WelcomeWater->pixmap().isNull());
    // Fills in what the later pages need, a release and a text, while the window is on page 2. The
    // loop below counts on starting from there.
    j.AvancaPasso();
    EscolheVersao(1);
    j.txtQuerySQL->setPlainText("SELECT 1;");
    for (int16_t pagina : {1, 6}) {
        // One step back from page 2 shows page 1; the next turn goes from page 1 on to page 6.
        if (pagina == 1) j.RecuaPasso(); else ASSERT_TRUE(AvancaAte(6));
        ASSERT_EQ(PaginaVisivel(), pagina);
        for (QPushButton* b : j.Botao) {
            // childAt gives the topmost child at a point, so a picture lying over the button would
            // be returned in its place. isVisible() alone would not notice, as a covered widget
            // still counts as visible.
            EXPECT_EQ(j.childAt(b->geometry().center()), b) << "page " << pagina << " " << b->objectName().toStdString();
            EXPECT_TRUE(b->isVisible());
        }
        EXPECT_LE(j.WelcomeWater->geometry().bottom(), j.Linha[2]->y())
            << "the picture stops above the etched line over the buttons";
        EXPECT_EQ(j.WelcomeBack->height(), j.WelcomeWater->height());
    }
}
