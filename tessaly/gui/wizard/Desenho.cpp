// The window as designed: every control, its place in twips, its design
// caption and its translation id ("WhatsThisHelpID"; -1 keeps the caption).
#include "tessaly/gui/wizard/BarraFerramentas.h"
#include "tessaly/gui/wizard/Icones.h"
#include "tessaly/gui/wizard/LimiteEscrita.h"
#include "tessaly/gui/wizard/Twips.h"
#include "tessaly/gui/wizard/frmWizard2000.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

using namespace tessaly;

using Twips::Rect;

namespace {

// The white back of the design's picture boxes and white frames.
void PintaBranco(QWidget* w)
{
    // A plain child widget does not paint its own background, so the fill has to be switched on or
    // the white would never show. Children inherit the Window colour but not the fill flag; a
    // frame that paints with that colour must be given both.
    w->setAutoFillBackground(true);
    QPalette paleta = w->palette();
    paleta.setColor(QPalette::Window, Qt::white);
    w->setPalette(paleta);
}

// T needs a constructor taking just the parent, which then owns the control. `lugar` is relative
// to that parent, not to the window. The id is kept as a dynamic property, so controls of
// different classes can be read the same way when captions are translated.
template <typename T>
T* Controlo(QWidget* pai, const QString& nome, QRect lugar, int idTraducao)
{
    auto* c = new T(pai);
    c->setObjectName(nome);
    c->setGeometry(lugar);
    c->setProperty("WhatsThisHelpID", idTraducao);
    return c;
}

// Wrapping is on by default so that a longer translation flows downwards from the design position;
// pass false for one-line captions, which are cut at the edge instead.
QLabel* Rotulo(QWidget* pai, const QString& nome, QRect lugar, const QString& legenda, int idTraducao,
               bool quebra = true)
{
    auto* l = Controlo<QLabel>(pai, nome, lugar, idTraducao);
    l->setText(legenda);
    l->setWordWrap(quebra);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// A frame as designed: an etched border, shadow over highlight, with its
// caption on the top edge (the desktop style would draw the caption as a line
// of its own above). Painted here rather than by a style sheet, which would
// keep the window's font from the controls inside.
class MolduraGravada : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    // The border is two one-pixel rectangles, the light one drawn last and one pixel right and
    // down of the dark one. With a 100 x 50 frame and a font 13 high, the dark one covers columns
    // 0 to 98 and rows 6 to 48, the light one columns 1 to 99 and rows 7 to 49, so together they
    // just reach the widget's edges.
    void paintEvent(QPaintEvent* evento) override
    {
        QPainter pintor(this);
        const QFontMetrics medida(font());
        const QRect borda = rect().adjusted(0, medida.height() / 2, -1, -1);
        // A repaint inside the border and below the caption (a control
        // within changing, as the run's progress does many times a second)
        // needs neither.
        QRect dentro = borda.adjusted(2, 2, -2, -2);
        // Rows that the caption may use count as outside. With a font height of 13 the border
        // alone would give a top of 8, but the caption reaches row 13, so the top becomes 14.
        dentro.setTop(std::max(dentro.top(), medida.height() + 1));
        // The region is compared exactly, not by its bounding box: one pixel outside `dentro` is
        // enough to go on and paint.
        if (evento->region().subtracted(dentro).isEmpty()) return;
        pintor.setPen(palette().color(QPalette::Dark));
        pintor.drawRect(borda.adjusted(0, 0, -1, -1));
        pintor.setPen(palette().color(QPalette::Light));
        pintor.drawRect(borda.adjusted(1, 1, 0, 0));
        // The caption is on the top edge: laying its text out again is most of
        // the cost, spared when the repaint does not reach it.
        if (title().isEmpty() || !evento->region().intersects(QRect(0, 0, width(), medida.height() + 1))) return;
        constexpr int kAlinhamento = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic;
        // Measuring and drawing must use the same flags: with the mnemonic flag the "&" takes no
        // width in either, so the erased strip fits the text.
        const QRect legenda = style()->itemTextRect(medida, rect().adjusted(kMargemLegenda, 0, 0, 0), kAlinhamento,
                                                   isEnabled(), title());
        // Erases the border behind the caption, which would otherwise run through the letters. The
        // Window brush is white in a frame that PintaBranco has treated and the window's own
        // colour elsewhere.
        pintor.fillRect(legenda, palette().brush(QPalette::Window));
        style()->drawItemText(&pintor, legenda, kAlinhamento, palette(), isEnabled(), title(), QPalette::WindowText);
    }

private:
    // Pixels from the frame's left edge to the caption; the border stays visible in that gap.
    static constexpr int kMargemLegenda = 6;
};

// A progress bar drawn with a few rectangles: a border in the frames'
// shadow colour and the done part filled in the selection colour. The
// desktop style's gradient and rounded, antialiased shapes took most of a
// run's painting, repainted many times a second while it goes.
class BarraProgresso : public QProgressBar {
public:
    using QProgressBar::QProgressBar;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter pintor(this);
        const QPalette& p = palette();
        const QRect r = rect();
        // The whole rectangle is filled on every repaint, which also wipes a longer filled part
        // left by a higher value.
        pintor.fillRect(r, p.color(isEnabled() ? QPalette::Base : QPalette::Window));
        pintor.setPen(p.color(QPalette::Dark));
        // An outline drawn with a one-pixel pen covers one pixel more than the rectangle's width
        // and height, hence the -1. The filled part starts two pixels in, leaving a pixel of
        // background between it and the border.
        pintor.drawRect(r.adjusted(0, 0, -1, -1));
        const QRect dentro = r.adjusted(2, 2, -2, -2);
        // 64 bits, because the difference of two int limits can overflow an int; the product below
        // is widened in the same way.
        const qint64 amplitude = qint64(maximum()) - minimum();
        // Guards the division against an empty range, such as the 0 to 0 of a busy indicator,
        // which here shows an empty bar. A bar just reset has a value below its minimum and also
        // stays empty.
        if (amplitude <= 0 || value() <= minimum()) return;
        // Multiplies before dividing, or the integer fraction would be 0 until the end. With 200
        // pixels inside, a range of 0 to 100 and a value of 37, 200 * 37 / 100 gives 74 pixels.
        // The remainder is dropped, so the bar is full only at the maximum.
        const auto feito = static_cast<int>(dentro.width() * (qint64(value()) - minimum()) / amplitude);
        pintor.fillRect(QRect(dentro.left(), dentro.top(), feito, dentro.height()), p.color(QPalette::Highlight));
    }
};

// `branco` is for frames lying on a white panel; the others let the window's background through.
QGroupBox* Moldura(QWidget* pai, const QString& nome, QRect lugar, const QString& legenda, int idTraducao,
                   bool branco = false)
{
    auto* f = Controlo<MolduraGravada>(pai, nome, lugar, idTraducao);
    f->setTitle(legenda);
    if (branco) PintaBranco(f);
    return f;
}

// A plain panel; white panels are the design's picture boxes with a white back.
QWidget* Painel(QWidget* pai, const QString& nome, QRect lugar, bool branco)
{
    auto* p = new QWidget(pai);
    p->setObjectName(nome);
    p->setGeometry(lugar);
    if (branco) PintaBranco(p);
    return p;
}

// One half of an etched line: a pixel row in the button shadow or highlight colour.
QFrame* MeiaLinha(QWidget* pai, const QString& nome, int x1, int y, int x2, QPalette::ColorRole cor)
{
    auto* l = new QFrame(pai);
    l->setObjectName(nome);
    // Each end is converted to pixels on its own and the +1 includes the last one, so lines
    // sharing an end in twips end on the same pixel. The height is one pixel at any scale.
    l->setGeometry(Twips::Px(x1), Twips::Px(y), Twips::Px(x2) - Twips::Px(x1) + 1, 1);
    l->setAutoFillBackground(true);
    l->setBackgroundRole(cor);
    return l;
}

}  // namespace

// Builds all controls once, before PreparaAssistente, which rearranges them. Siblings created
// later lie above earlier ones, so the welcome and completion panels cover the header;
// PreparaAssistente raises the buttons and the lower line again.
void frmWizard2000::Desenha()
{
    setObjectName(QStringLiteral("frmWizard2000"));
    // A fixed dialog without system menu or close box; no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Assistente de Execução de Instruções SQL"));
    setWindowIcon(Icones::Programa());
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPointSizeF(8.25);
    setFont(fonte);

    const QStringList nomesBotoes{QStringLiteral("< &Anterior"), QStringLiteral("&Próximo >"), QStringLiteral("&Cancelar")};
    const int idsBotoes[] = {105, 104, 106};
    // With a width of 1125, Anterior ends at 4815 and Próximo starts at 4830, nearly touching it,
    // while Cancelar stands apart at 6120.
    const int esquerdas[] = {3690, 4830, 6120};
    for (int i = 0; i < 3; ++i) {
        Botao[i] = Controlo<QPushButton>(this, QStringLiteral("Botao_%1").arg(i), Rect(esquerdas[i], 4860, 1125, 350), idsBotoes[i]);
        Botao[i]->setText(nomesBotoes[i]);
        // Enter on a focused button presses that button: the dialog makes it
        // the default while it has the focus, and Next again when it loses it.
        Botao[i]->setAutoDefault(true);
        // The index is captured by value, because the loop variable no longer exists when a click
        // comes. Botao_Click receives 0 for Anterior, 1 for Próximo and 2 for Cancelar.
        connect(Botao[i], &QPushButton::clicked, this, [this, i] { Protegido([&] { Botao_Click(i); }); });
    }

    Header = Painel(this, QStringLiteral("Header"), Rect(0, 0, 7380, 870), true);
    HeaderTitle = Rotulo(Header, QStringLiteral("HeaderTitle"), Rect(300, 120, 5355, 195), QString(), -1, false);
    QFont negrito = fonte;
    negrito.setBold(true);
    HeaderTitle->setFont(negrito);
    HeaderSubTitle = Rotulo(Header, QStringLiteral("HeaderSubTitle"), Rect(750, 360, 5295, 435), QString(), 3054);
    HeaderGraphic = Controlo<QLabel>(Header, QStringLiteral("HeaderGraphic"), Rect(6575, 45, 720, 720), -1);
    // Gives the picture a type name of its own; without it NomeTipoControlo would name it after
    // QLabel, as it does the caption labels.
    HeaderGraphic->setProperty("TypeName", QStringLiteral("Image"));

    // Each etched line is a dark half over a light one, 15 twips apart. At 96 dots an inch that is
    // one pixel: 870 and 885 fall on rows 58 and 59, 4695 and 4710 on rows 313 and 314.
    Linha[0] = MeiaLinha(this, QStringLiteral("Linha_0"), -15, 870, 7375, QPalette::Dark);
    Linha[1] = MeiaLinha(this, QStringLiteral("Linha_1"), -15, 885, 7375, QPalette::Light);
    Linha[2] = MeiaLinha(this, QStringLiteral("Linha_2"), 15, 4695, 7375, QPalette::Dark);
    Linha[3] = MeiaLinha(this, QStringLiteral("Linha_3"), -30, 4710, 7345, QPalette::Light);

    // The pages are designed on the tabs of a container that start-up removes
    // them from; the container itself is never shown.
    TabWizard = new QTabWidget(this);
    TabWizard->setObjectName(QStringLiteral("TabWizard"));
    TabWizard->setProperty("TypeName", QStringLiteral("SSTab"));
    TabWizard->hide();
    for (int i = 0; i < 4; ++i) {
        // Panel i is step i + 2, so the four hold steps 2 to 5; steps 1 and 6 lie directly on the
        // window. PreparaAssistente sets the position again after taking a panel off its tab, but
        // not the size, which comes from here.
        PainelEstado[i] = Painel(TabWizard, QStringLiteral("PainelEstado_%1").arg(i), Rect(0, 900, 7365, 3795), false);
        TabWizard->addTab(PainelEstado[i], QStringLiteral("Passo %1").arg(i + 2));
    }

    // The page builders use the panels created above, and DesenhaMenus comes last because it
    // connects cmdOpers, which DesenhaPaginaEditor creates.
    DesenhaPagina1e6();
    DesenhaPaginaVersoes();
    DesenhaPaginaLogin();
    DesenhaPaginaEmpresas();
    DesenhaPaginaEditor();
    DesenhaMenus();
}

void frmWizard2000::DesenhaPagina1e6()
{
    // The picture's 2445 twips and the panels' 4935 add up to 7380, the client width
    // PreparaAssistente sets. All three end at 4680, just above the lower line at 4695.
    WelcomeWater = Controlo<QLabel>(this, QStringLiteral("WelcomeWater"), Rect(0, 0, 2445, 4680), -1);
    WelcomeWater->setProperty("TypeName", QStringLiteral("Image"));
    WelcomeBack = Painel(this, QStringLiteral("WelcomeBack"), Rect(2445, 0, 4935, 4680), true);
    // Occupies the same rectangle as WelcomeBack and lies above it, so the welcome page can be
    // seen only while this one is hidden.
    CompletionBack = Painel(this, QStringLiteral("CompletionBack"), Rect(2445, 0, 4935, 4680), true);

    // Empty and without a translation id because PreparaAssistente formats the text with the
    // window title; an id here would let the later translation replace it.
    WelcomeMsg = Rotulo(WelcomeBack, QStringLiteral("WelcomeMsg"), Rect(210, 240, 4455, 915), QString(), -1);
    Introd[0] = Rotulo(WelcomeBack, QStringLiteral("Introd_0"), Rect(150, 1350, 4545, 555),
                       QStringLiteral("Este assistente vai ajudá-lo a executar uma ou mais instruções SQL em uma ou mais "
                                      "empresas ORVANTA existentes."),
                       8075);
    Introd[1] = Rotulo(WelcomeBack, QStringLiteral("Introd_1"), Rect(150, 2010, 2865, 225),
                       QStringLiteral("Para continuar seleccione Próximo."), 117);
    lblVersao = Rotulo(WelcomeBack, QStringLiteral("lblVersao"), Rect(150, 4080, 2865, 225), QString(), -1, false);

    CompletionMsg = Rotulo(CompletionBack, QStringLiteral("CompletionMsg"), Rect(150, 240, 4335, 705), QString(), -1);
    Lbl[0] = Rotulo(CompletionBack, QStringLiteral("Lbl_0"), Rect(150, 1050, 4545, 465),
                    QStringLiteral("Este assistente já possui toda a informação necessária para proceder à execução da(s) "
                                   "instrução(ões) indicada(s)."),
                    8081);
    Lbl[3] = Rotulo(CompletionBack, QStringLiteral("Lbl_3"), Rect(150, 1710, 3525, 255),
                    QStringLiteral("Para proceder à execução seleccione Finalizar."), 8080);

    fraProgresso = Moldura(CompletionBack, QStringLiteral("fraProgresso"), Rect(180, 2250, 4455, 1035),
                           QStringLiteral(" Progresso "), 8079, true);
    fraProgresso->hide();
    lblProgresso = Rotulo(fraProgresso, QStringLiteral("lblProgresso"), Rect(180, 330, 4095, 255), QString(), -1, false);
    // By default a label guesses the format and would read text with tags in it as markup; plain
    // text is shown as given.
    lblProgresso->setTextFormat(Qt::PlainText);
    pbarProgresso = Controlo<BarraProgresso>(fraProgresso, QStringLiteral("pbarProgresso"), Rect(180, 600, 4095, 220), -1);
    pbarProgresso->setRange(0, 100);
    pbarProgresso->setTextVisible(false);

    // Gathering the rows the text returns: off by default, the file name
    // and its browse button usable only when ticked.
    chkRecolha = Controlo<QCheckBox>(CompletionBack, QStringLiteral("chkRecolha"), Rect(180, 3450, 4455, 255), 8144);
    chkRecolha->setText(QStringLiteral("Reunir as linhas que o texto devolve"));
    txtRecolha = Controlo<QLineEdit>(CompletionBack, QStringLiteral("txtRecolha"), Rect(450, 3765, 3795, 315), -1);
    cmdRecolha = Controlo<QToolButton>(CompletionBack, QStringLiteral("cmdRecolha"), Rect(4290, 3750, 345, 345), -1);
    cmdRecolha->setText(QStringLiteral("..."));
    cmdRecolha->setProperty("TypeName", QStringLiteral("PictureButton"));
    for (QWidget* w : {static_cast<QWidget*>(txtRecolha), static_cast<QWidget*>(cmdRecolha)}) {
        // toggled fires only on a change, so the state matching an unticked box has to be set by
        // hand. From then on the signal passes the tick straight to setEnabled.
        w->setEnabled(false);
        connect(chkRecolha, &QCheckBox::toggled, w, &QWidget::setEnabled);
    }
    connect(cmdRecolha, &QToolButton::clicked, this, [this] { Protegido([&] { EscolheFicheiroRecolha(); }); });
}

void frmWizard2000::DesenhaPaginaVersoes()
{
    QWidget* p = PainelEstado[0];
    Label1[0] = Rotulo(p, QStringLiteral("Label1_0"), Rect(750, 270, 5835, 825),
                       QStringLiteral("Pode executar este assistente sobre empresas de várias versões. Seleccione a versão "
                                      "dos produtos pretendida e escolha Próximo para continuar."),
                       8085);
    Frame1[0] = Moldura(p, QStringLiteral("Frame1_0"), Rect(1290, 1020, 4725, 825), QStringLiteral(" Versão "), 8083);
    // Positions inside a frame count from the frame. The label runs to 300 + 1155 = 1455, past the
    // list's left edge at 1050, so the list must be created after it to lie on top and get the
    // clicks there.
    lblLinha = Rotulo(Frame1[0], QStringLiteral("lblLinha"), Rect(300, 330, 1155, 315), QStringLiteral("&Versão:"), 8084, false);
    cbVersao = Controlo<QComboBox>(Frame1[0], QStringLiteral("cbVersao"), Rect(1050, 300, 3375, 315), -1);
    // The buddy makes the "&" a shortcut that moves the focus to the list; without one the label
    // would show the "&" itself.
    lblLinha->setBuddy(cbVersao);

    Frame1[1] = Moldura(p, QStringLiteral("Frame1_1"), Rect(1290, 1920, 4725, 855), QStringLiteral(" Instância "), 8082);
    Label3 = Rotulo(Frame1[1], QStringLiteral("Label3"), Rect(300, 360, 915, 315), QStringLiteral("&Nome:"), 2521, false);
    txtInstancia = Controlo<QLineEdit>(Frame1[1], QStringLiteral("txtInstancia"), Rect(1050, 330, 3375, 315), -1);
    Label3->setBuddy(txtInstancia);
}

void frmWizard2000::DesenhaPaginaLogin()
{
    QWidget* p = PainelEstado[1];
    Label1[1] = Rotulo(p, QStringLiteral("Label1_1"), Rect(750, 270, 5835, 975),
                       QStringLiteral("Introduza o seu código de utilizador e respectiva palavra-chave."), 8078);
    Label2[0] = Rotulo(p, QStringLiteral("Label2_0"), Rect(1290, 1050, 1245, 285), QStringLiteral("&Utilizador:"), 1721, false);
    txtUtilizador = Controlo<QLineEdit>(p, QStringLiteral("txtUtilizador"), Rect(2580, 1020, 3045, 315), -1);
    LimitaEscrita(txtUtilizador, 20);
    Label2[0]->setBuddy(txtUtilizador);
    Label2[1] = Rotulo(p, QStringLiteral("Label2_1"), Rect(1290, 1440, 1275, 285), QStringLiteral("Pa&lavra-chave:"), 8077, false);
    txtPassword = Controlo<QLineEdit>(p, QStringLiteral("txtPassword"), Rect(2580, 1410, 3045, 315), -1);
    // Shown as stars, never copied out of the box, never offered to input methods.
    txtPassword->setEchoMode(QLineEdit::Password);
    // 42 is the character code of "*"; the echo mode alone leaves the choice of character to the
    // style.
    txtPassword->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    txtPassword->setAttribute(Qt::WA_InputMethodEnabled, false);
    txtPassword->setContextMenuPolicy(Qt::NoContextMenu);
    Label2[1]->setBuddy(txtPassword);
}

void frmWizard2000::DesenhaPaginaEmpresas()
{
    QWidget* p = PainelEstado[2];
    Label1[2] = Rotulo(p, QStringLiteral("Label1_2"), Rect(750, 270, 5835, 975),
                       QStringLiteral("Seleccione todas as empresas onde pretende executar a(s) instrução(ões) SQL. Deve "
                                      "escolher pelo menos uma empresa e seleccionar Próximo para continuar."),
                       8076);
    lvEmpresas = Controlo<QTreeWidget>(p, QStringLiteral("lvEmpresas"), Rect(750, 930, 5835, 2505), -1);
    lvEmpresas->setColumnCount(0);
    lvEmpresas->header()->setStretchLastSection(false);
    lvEmpresas->header()->setSectionsClickable(true);
    connect(lvEmpresas->header(), &QHeaderView::sectionClicked, this,
            [this](int indice) { Protegido([&] { lvEmpresas_ColumnClick(indice + 1); }); });
    lvEmpresas->viewport()->installEventFilter(this);
    // Space on any column of the current row (see eventFilter).
    lvEmpresas->installEventFilter(this);
}

void frmWizard2000::DesenhaPaginaEditor()
{
    QWidget* p = PainelEstado[3];
    Label1[3] = Rotulo(p, QStringLiteral("Label1_3"), Rect(750, 270, 5835, 975),
                       QStringLiteral("Introduza todas as instruções SQL que pretende executar sobre cada uma das empresas "
                                      "seleccionadas. De seguida seleccione \"Próximo\" para iniciar a execução."),
                       8074);
    txtQuerySQL = Controlo<QPlainTextEdit>(p, QStringLiteral("txtQuerySQL"), Rect(750, 1080, 5445, 2325), -1);
    // A long instruction stays on one line and scrolls sideways, so the lines seen are the lines
    // of the text.
    txtQuerySQL->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab writes a tab character into the text instead of moving to the next control.
    txtQuerySQL->setTabChangesFocus(false);
    cmdOpers = Controlo<QToolButton>(p, QStringLiteral("cmdOpers"), Rect(6240, 1080, 350, 350), -1);
    cmdOpers->setIcon(Icones::Operacoes());
    cmdOpers->setProperty("TypeName", QStringLiteral("PictureButton"));
    // Enter on it opens its menu, as on any focused button (see eventFilter).
    cmdOpers->installEventFilter(this);
}

void frmWizard2000::DesenhaMenus()
{
    // Parent of both menus, so they live as long as the window.
    ABar = new BarraFerramentas(this);
    ABar->setProperty("WhatsThisHelpID", 101);
    PopEmpresas = ABar->AdicionaBanda(QStringLiteral("PopEmpresas"), QStringLiteral("Empresas"), 1916);
    // The object name is the command's identity: the handler gets nothing else, so renaming a tool
    // here means changing the handler too. Captions can be translated freely.
    ABar->AdicionaFerramenta(PopEmpresas, QStringLiteral("mnuSelectAll"), QStringLiteral("&Seleccionar Todas"), 2118);
    ABar->AdicionaFerramenta(PopEmpresas, QStringLiteral("mnuInvert"), QStringLiteral("Inverter Selecção"), 8069);
    ABar->AdicionaSeparador(PopEmpresas);
    ABar->AdicionaFerramenta(PopEmpresas, QStringLiteral("mnuSelectFailed"),
                             QStringLiteral("Seleccionar &Falhadas e Não Executadas da Última Execução"), 8141);

    PopTXT = ABar->AdicionaBanda(QStringLiteral("PopTXT"), QStringLiteral("Texto"), 1286);
    ABar->AdicionaFerramenta(PopTXT, QStringLiteral("mnuTXTAbrir"), QStringLiteral("Abrir..."), 2831);
    ABar->AdicionaFerramenta(PopTXT, QStringLiteral("mnuTXTGravar"), QStringLiteral("Guardar..."), 8070);
    ABar->AdicionaSeparador(PopTXT);
    ABar->AdicionaFerramenta(PopTXT, QStringLiteral("mnuTXTCortar"), QStringLiteral("Co&rtar"), 8071);
    ABar->AdicionaFerramenta(PopTXT, QStringLiteral("mnuTXTCopiar"), QStringLiteral("&Copiar"), 5541);
    ABar->AdicionaFerramenta(PopTXT, QStringLiteral("mnuTXTColar"), QStringLiteral("C&olar"), 8072);
    ABar->AdicionaSeparador(PopTXT);
    // Both menus share one handler, so names must differ across them: this is mnuTXTSelectAll
    // because mnuSelectAll belongs to the company list.
    ABar->AdicionaFerramenta(PopTXT, QStringLiteral("mnuTXTSelectAll"), QStringLiteral("&Seleccionar Tudo"), 8073);
    ABar->AdicionaFerramenta(PopTXT, QStringLiteral("mnuTXTLimpar"), QStringLiteral("&Limpar"), 5438);

    connect(ABar, &BarraFerramentas::ToolClick, this,
            [this](QAction* ferramenta) { Protegido([&] { ABar_ToolClick(ferramenta->objectName()); }); });
    // Opens the editor's menu from its button; PopTXT is read at the click, through the captured
    // window.
    connect(cmdOpers, &QToolButton::clicked, this, [this] { Protegido([&] { AbreMenu(PopTXT); }); });
}
