// Page 6's gathering of the rows the text returns: off by default; ticked,
// Finish writes the file and the log ends naming it.
#include "AssistenteTeste.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"
#include "tessaly/gui/wizard/DialogosFicheiro.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <sys/stat.h>

using namespace tessaly;

namespace {

// Drives page 6 through the real window with the file dialog replaced: every request is recorded
// in mPedidos and answered with whatever mResposta holds at that moment.
class RecolhaTeste : public AssistenteTeste {
protected:
    // The base set-up comes first because mInstalacao has to exist before its databases can be
    // filled.
    void SetUp() override
    {
        AssistenteTeste::SetUp();
        // arg() replaces both %1, so P1 gets the names `P1, "a"` and `P1 b`: one that CSV must
        // quote and one that it need not.
        for (const char* codigo : {"P1", "P2"})
            ExecutaSqlite(mInstalacao->FicheiroBd(mSemUtilizadores, QStringLiteral("ORV%1").arg(codigo)),
                          QStringLiteral("INSERT INTO clientes(nome) VALUES ('%1, \"a\"'), ('%1 b');").arg(codigo));
        // The lambda reads mResposta when called, not when installed, so a test can change the
        // answer between clicks; an empty optional is a cancelled dialog.
        mDialogos.emplace([this](QWidget*, TipoDialogo tipo, const DefinicoesDialogo& d) {
            mPedidos.emplace_back(tipo, d);
            return mResposta;
        });
    }
    // Line 1 (no login), both companies ticked, the text, page 6.
    void ChegaAoFim(const QString& sql)
    {
        // The ASSERT_ macros return from the enclosing function, so this helper has to stay void.
        frmWizard2000& j = Abre();
        j.AvancaPasso();
        EscolheVersao(1);
        ASSERT_TRUE(AvancaAte(5));
        j.txtQuerySQL->setPlainText(sql);
        ASSERT_TRUE(AvancaAte(6));
    }
    // click() runs the connected slots before returning, so callers can check the result, the
    // boxes and the files straight after.
    void Conclui() { mJanela->findChild<QPushButton*>("Botao_1")->click(); }
    // "(none)" marks a file that cannot be opened, which keeps it apart from an empty file, read
    // as no bytes.
    QByteArray Le(const QString& caminho) const
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
    QString Log() const { return QString::fromUtf8(Le(mTemporaria.filePath("Tessaly.txt"))); }

    std::vector<std::pair<TipoDialogo, DefinicoesDialogo>> mPedidos;
    std::optional<QString> mResposta;
    // Members are destroyed in reverse order, so this one, declared last, goes before the two its
    // lambda uses.
    std::optional<SubstituiCostura<MostradorDialogos, &DefineMostradorDialogos>> mDialogos;
};

}  // namespace

TEST_F(RecolhaTeste, UntickedByDefaultTheNameAndBrowseFollowTheTick)
{
    ChegaAoFim("SELECT nome FROM clientes;");
    frmWizard2000& j = *mJanela;
    EXPECT_TRUE(j.chkRecolha->isVisible());
    EXPECT_EQ(j.chkRecolha->text(), Texto(8144));
    EXPECT_FALSE(j.chkRecolha->isChecked());
    EXPECT_FALSE(j.txtRecolha->isEnabled());
    EXPECT_FALSE(j.cmdRecolha->isEnabled());
    j.chkRecolha->click();
    EXPECT_TRUE(j.txtRecolha->isEnabled());
    EXPECT_TRUE(j.cmdRecolha->isEnabled());
    // While a run shows its progress the choice holds, and after it follows the tick again.
    j.MostraProgresso(true);
    for (QWidget* w : {static_cast<QWidget*>(j.chkRecolha), static_cast<QWidget*>(j.txtRecolha), static_cast<QWidget*>(j.cmdRecolha)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // The box is still ticked here, so all three controls must come back enabled.
    j.MostraProgresso(false);
    for (QWidget* w : {static_cast<QWidget*>(j.chkRecolha), static_cast<QWidget*>(j.txtRecolha), static_cast<QWidget*>(j.cmdRecolha)})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // Browse: the save dialog, its title, and the default extension added.
    mResposta = mTemporaria.filePath("respostas");
    j.cmdRecolha->click();
    ASSERT_EQ(mPedidos.size(), 1u);
    EXPECT_EQ(mPedidos[0].first, TipoDialogo::Gravar);
    EXPECT_EQ(mPedidos[0].second.titulo, Texto(8147));
    EXPECT_EQ(mPedidos[0].second.extensaoDefeito, "csv");
    EXPECT_EQ(j.txtRecolha->text(), mTemporaria.filePath("respostas.csv"));
    // Cancelled: the name stays.
    mResposta.reset();
    j.cmdRecolha->click();
    EXPECT_EQ(j.txtRecolha->text(), mTemporaria.filePath("respostas.csv"));
    // Unticked, Finish runs as ever: no file, no line about one.
    j.chkRecolha->click();
    // The name is still in its field, so the tick alone decides that nothing is gathered.
    Conclui();
    EXPECT_EQ(j.result(), QDialog::Accepted);
    EXPECT_FALSE(QFile::exists(mTemporaria.filePath("respostas.csv")));
    EXPECT_FALSE(Log().contains("respostas")) << Log().toStdString();
}

TEST_F(RecolhaTeste, TickedFinishWritesTheFileAndTheLogEndsNamingIt)
{
    // ORDER BY fixes the order of each company's rows, which lets the file be compared byte for
    // byte.
    ChegaAoFim("SELECT nome FROM clientes ORDER BY id;");
    const QString alvo = mTemporaria.filePath("respostas.csv");
    mJanela->chkRecolha->click();
    mJanela->txtRecolha->setText(alvo);
    Conclui();
    EXPECT_EQ(mJanela->result(), QDialog::Accepted);
    // One heading serves both companies, and the company's columns come before the query's own.
    // The empty year leaves two commas together. `P1, "a"` holds a comma and quotes, so it is
    // wrapped and its quotes doubled, giving `"P1, ""a"""`, while `P1 b` stays bare.
    EXPECT_EQ(Le(alvo), "company_code,company_year,company_name,nome\r\n"
                        "P1,,Delta,\"P1, \"\"a\"\"\"\r\nP1,,Delta,P1 b\r\n"
                        "P2,,Epsilon,\"P2, \"\"a\"\"\"\r\nP2,,Epsilon,P2 b\r\n");
    const orv::Variante valores[] = {alvo};
    EXPECT_TRUE(Log().endsWith(StdGlobalizacao::FormataTexto(Texto(8145), valores) + "\r\n")) << Log().right(200).toStdString();
    EXPECT_TRUE(mCaixas->Caixas().empty());
}

TEST_F(RecolhaTeste, TickedWithoutANameSaysSoAndRunsNothing)
{
    // An UPDATE leaves a trace in the database, so a run that started by mistake would show in the
    // count below.
    ChegaAoFim("UPDATE clientes SET nome = 'mudou';");
    mJanela->chkRecolha->click();
    Conclui();
    EXPECT_EQ(mCaixas->Textos(), std::vector<QString>{Texto(8148)});
    EXPECT_EQ(PaginaVisivel(), 6);
    EXPECT_TRUE(mJanela->isVisible());
    // The log must not even have been created, not merely be empty.
    EXPECT_EQ(Log(), "(none)");
    EXPECT_EQ(ConsultaSqlite(mInstalacao->FicheiroBd(mSemUtilizadores, "ORVP1"), "SELECT count(*) FROM clientes WHERE nome = 'mudou'"),
              "0");
}

// A gather file that cannot be written (a folder, a FIFO) or that is the
// run's own log: said with its reason before anything runs, the page kept,
// what stood there left alone.
TEST_F(RecolhaTeste, AFileThatCannotTakeTheRowsIsRefusedBeforeAnythingRuns)
{
    // The UPDATE stands before the SELECT, so a refusal that came only when the first rows were
    // ready to be written would already have changed the names.
    ChegaAoFim("UPDATE clientes SET nome = 'mudou'; SELECT nome FROM clientes;");
    QDir(mTemporaria.path()).mkdir("pasta");
    // Opening a FIFO for writing normally blocks until a reader appears, and none does here, so
    // Finish has to recognise it without such an open or the test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(mTemporaria.filePath("fifo.csv")).constData(), 0600), 0);
    const orv::Variante mesmo[] = {Texto(8265), Texto(8268), mTemporaria.filePath("Tessaly.txt")};
    const struct Caso {
        QString alvo;
        QString razao;  // in the window's language
    } casos[] = {
        {mTemporaria.filePath("pasta"), Texto(8268) + ' ' + mTemporaria.filePath("pasta") + ": " + Texto(8271)},
        {mTemporaria.filePath("fifo.csv"), Texto(8268) + ' ' + mTemporaria.filePath("fifo.csv") + ": " + Texto(8272)},
        {mTemporaria.filePath("Tessaly.txt"), StdGlobalizacao::FormataTexto(Texto(8269), mesmo)},
    };
    mJanela->chkRecolha->click();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.razao.toStdString());
        // Each case expects exactly one box, so those of the previous case are cleared first.
        mCaixas->Limpa();
        mJanela->txtRecolha->setText(c.alvo);
        Conclui();
        const orv::Variante nome[] = {c.alvo};
        ASSERT_EQ(mCaixas->Caixas().size(), 1u);
        // The box opens with the message naming the file, then a blank line and the error number;
        // the reason is looked for separately, anywhere in the text.
        EXPECT_TRUE(mCaixas->Textos()[0].startsWith(StdGlobalizacao::FormataTexto(Texto(8149), nome) + "\r\n\r\n75 - ") &&
                    mCaixas->Textos()[0].contains(c.razao))
            << mCaixas->Textos()[0].toStdString();
        EXPECT_EQ(PaginaVisivel(), 6);
        // This holds for the third case too: the log does not exist yet when the gather file is
        // found to be the same one, so the match cannot depend on the file being there.
        EXPECT_EQ(Log(), "(none)");
        EXPECT_EQ(ConsultaSqlite(mInstalacao->FicheiroBd(mSemUtilizadores, "ORVP1"),
                                 "SELECT count(*) FROM clientes WHERE nome = 'mudou'"),
                  "0");
    }
    EXPECT_TRUE(QFileInfo(mTemporaria.filePath("pasta")).isDir());
    // Ungathered, the log's own name: a folder there is said as the log's.
    mJanela->chkRecolha->click();
    // This mkdir can succeed because none of the refused runs above created the log.
    QDir(mTemporaria.path()).mkdir("Tessaly.txt");
    mCaixas->Limpa();
    Conclui();
    ASSERT_EQ(mCaixas->Caixas().size(), 1u);
    // With the box unticked the refusal has another opening, 8128, and the reason starts with the
    // log's label, 8265, instead of the gather file's, 8268.
    EXPECT_EQ(mCaixas->Textos()[0], Texto(8128) + "\r\n\r\n75 - " + Texto(8265) + ' ' + mTemporaria.filePath("Tessaly.txt") + ": " +
                                        Texto(8271));
    EXPECT_EQ(PaginaVisivel(), 6);
    EXPECT_TRUE(QFileInfo(mTemporaria.filePath("Tessaly.txt")).isDir());
    EXPECT_EQ(ConsultaSqlite(mInstalacao->FicheiroBd(mSemUtilizadores, "ORVP1"), "SELECT count(*) FROM clientes WHERE nome = 'mudou'"),
              "0");
    // lstat looks at the entry without opening it, so it cannot block on the FIFO, and it shows
    // that no regular file has taken its place.
    struct stat s{};
    EXPECT_TRUE(::lstat(QFile::encodeName(mTemporaria.filePath("fifo.csv")).constData(), &s) == 0 && S_ISFIFO(s.st_mode));
}
