// The SQL page's editor: open, save, cancel, the clipboard commands, select
// all and clear, files that are no text, and the text that runs: as the file
// holds it, as it was typed, never with a NUL.
#include "AssistenteTeste.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"
#include "tessaly/core/run/FicheirosTexto.h"
#include "tessaly/gui/wizard/DialogosFicheiro.h"

#include <QClipboard>
#include <QFile>
#include <QFileSystemModel>
#include <QSignalSpy>
#include <QTest>

using namespace tessaly;

namespace {

// How a test file holds its text.
struct Codificacao {
    const char* nome;
    QStringConverter::Encoding codificacao;
    // Whether the file starts with a byte order mark.
    bool marca;
};
// UTF-8 is tried with and without a mark, UTF-16 only with one.
constexpr Codificacao kCodificacoes[] = {
    {"UTF-8", QStringConverter::Utf8, false},
    {"UTF-8 with a mark", QStringConverter::Utf8, true},
    {"UTF-16LE with a mark", QStringConverter::Utf16LE, true},
    {"UTF-16BE with a mark", QStringConverter::Utf16BE, true},
};

// WriteBom puts the mark in front of the text; the default flag writes the text alone.
QByteArray Codifica(const QString& texto, const Codificacao& c)
{
    QStringEncoder codificador(c.codificacao, c.marca ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return codificador.encode(texto);
}

// Gives what SQLite's hex() gives for a text kept in UTF-8: upper-case digits of its bytes, so "ç"
// is C3A7. Comparing digits shows differences between characters that look alike or do not print.
QString Hexadecimal(const QString& texto)
{
    return QString::fromLatin1(texto.toUtf8().toHex().toUpper());
}

}  // namespace

// Starts each test on page 5 with the file dialogs replaced. A dialog the window asks for is noted
// in mPedidos and answered with mResposta, which a test sets before it calls the command: a path,
// or nothing for Cancel.
class EditorTeste : public AssistenteTeste {
protected:
    void SetUp() override
    {
        AssistenteTeste::SetUp();
        // Goes in after the base set-up and comes out before the base tear-down. The definitions
        // are copied into mPedidos, as the reference is good only during the call.
        mDialogos.emplace([this](QWidget*, TipoDialogo tipo, const DefinicoesDialogo& d) {
            mPedidos.push_back({tipo, d});
            return mResposta;
        });
        AbreNaPagina5();
    }
    // A new window on the SQL page, every company of the instance without
    // users ticked.
    void AbreNaPagina5()
    {
        frmWizard2000& j = Abre();
        j.AvancaPasso();
        EscolheVersao(1);
        // A failed ASSERT leaves only this helper, not the test that called it; the test's own
        // checks then fail in turn.
        ASSERT_TRUE(AvancaAte(5));
    }
    // Loads the file through the open command.
    void Carrega(const QString& nome)
    {
        mResposta = Ficheiro(nome);
        mJanela->AbreFicheiroSQL();
    }
    // Saves through the save command; the file's bytes.
    QByteArray Grava(const QString& nome)
    {
        mResposta = Ficheiro(nome);
        mJanela->GravaFicheiroSQL();
        return Le(nome);
    }
    // Types the text at the caret, one key press per character, as a
    // keyboard whose layout has every one of them sends it.
    void Digita(const QString& texto)
    {
        // Goes by code points, not by QChar: U+1F600 is two QChars, and sent one at a time they
        // would arrive as two broken halves.
        for (const char32_t c : texto.toUcs4()) {
            const QString caracter = QString::fromUcs4(&c, 1);
            // The key code is unknown and the event's text alone carries the character, so no key
            // need exist for it.
            QKeyEvent premida(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, caracter);
            QApplication::sendEvent(Editor(), &premida);
            QKeyEvent solta(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, caracter);
            QApplication::sendEvent(Editor(), &solta);
        }
    }
    // Types at the end of the text.
    void EscreveNoFim(const QString& texto)
    {
        // Loading leaves the whole text selected. Moving to the end drops the selection; without
        // it the first key would replace the file's text.
        QTest::keyClick(Editor(), Qt::Key_End, Qt::ControlModifier);
        Digita(texto);
    }
    // The run from page 5; the window closes when it ends.
    void Executa()
    {
        ASSERT_TRUE(AvancaAte(6));
        // The step from page 6 starts the run and returns once it is over, so the result can be
        // read on the next line.
        mJanela->AvancaPasso();
        ASSERT_EQ(mJanela->result(), QDialog::Accepted) << "the run ended";
    }
    // The database of one company in the instance the tests run against; they look here for what a
    // run did or did not do.
    QString BdP1() const { return mInstalacao->FicheiroBd(mSemUtilizadores, "ORVP1"); }
    void TearDown() override
    {
        // The real dialogs are put back while the fixture is still whole.
        mDialogos.reset();
        AssistenteTeste::TearDown();
    }
    QString Ficheiro(const QString& nome) const { return mTemporaria.filePath(nome); }
    void Escreve(const QString& nome, const QByteArray& dados)
    {
        QFile f(Ficheiro(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
    }
    QByteArray Le(const QString& nome)
    {
        QFile f(Ficheiro(nome));
        // A file that cannot be opened gives "(none)", so that a save that wrote nothing at all is
        // not taken for an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
    // Asked of mJanela each time, because AbreNaPagina5 puts a new window there and a pointer kept
    // from before would belong to the old one.
    QPlainTextEdit* Editor() { return mJanela->txtQuerySQL; }

    std::vector<std::pair<TipoDialogo, DefinicoesDialogo>> mPedidos;
    // Hides the fixture's member of the same name, which answers Yes/No questions; in these tests
    // the name means the dialogs' answer.
    std::optional<QString> mResposta;
    std::optional<SubstituiCostura<MostradorDialogos, &DefineMostradorDialogos>> mDialogos;
};

TEST_F(EditorTeste, OpenReplacesTheWholeTextAndSelectsIt)
{
    // Holds one CR LF and one LF; the editor shows both as a plain line break.
    Escreve("script.sql", "UPDATE clientes\r\nSET nome = 'ç';\n");
    Editor()->setPlainText("antes");
    mResposta = Ficheiro("script.sql");
    mJanela->ABar_ToolClick("mnuTXTAbrir");
    ASSERT_EQ(mPedidos.size(), 1u);
    EXPECT_EQ(mPedidos[0].first, TipoDialogo::Abrir);
    EXPECT_EQ(mPedidos[0].second.titulo, Texto(8092));
    EXPECT_EQ(mPedidos[0].second.filtro, "Scripts SQL (*.sql)|*.sql|Ficheiros de Texto (*.txt)|*.txt|Todos os Ficheiros (*.*)|*.*");
    EXPECT_EQ(mPedidos[0].second.extensaoDefeito, "sql");
    EXPECT_EQ(mPedidos[0].second.nomeFicheiro, "");
    EXPECT_EQ(Editor()->toPlainText(), "UPDATE clientes\nSET nome = 'ç';\n");
    // Sizes are compared, not texts, because Qt gives the line breaks of a selection as U+2029 and
    // those of the plain text as LF.
    EXPECT_EQ(Editor()->textCursor().selectedText().size(), Editor()->toPlainText().size());
    EXPECT_EQ(mJanela->focusWidget(), Editor());
    EXPECT_TRUE(mCaixas->Caixas().empty());
}

TEST_F(EditorTeste, SaveWritesPlainTextAndReplacesWithoutAsking)
{
    Editor()->setPlainText("SELECT 1;\nSELECT 'é';");
    // Longer than the new text, so any of it left behind by a save that did not cut the file would
    // show.
    Escreve("saida.sql", "old content that is longer than the new one");
    // The dialog's default extension is added to the bare name, which makes it saida.sql, the file
    // that already exists.
    mResposta = Ficheiro("saida");  // typed without an extension
    mJanela->ABar_ToolClick("mnuTXTGravar");
    ASSERT_EQ(mPedidos.size(), 1u);
    EXPECT_EQ(mPedidos[0].first, TipoDialogo::Gravar);
    EXPECT_EQ(mPedidos[0].second.titulo, Texto(8093));
    EXPECT_EQ(Le("saida.sql"), "SELECT 1;\nSELECT 'é';");
    // The answer is unchanged, so this goes to the same file again.
    mJanela->GravaFicheiroSQL();
    EXPECT_EQ(Le("saida.sql"), "SELECT 1;\nSELECT 'é';") << "saving twice gives the same file";

    // Loads back as the same text.
    Editor()->clear();
    mResposta = Ficheiro("saida.sql");
    mJanela->AbreFicheiroSQL();
    EXPECT_EQ(Editor()->toPlainText(), "SELECT 1;\nSELECT 'é';");
    EXPECT_TRUE(mCaixas->Caixas().empty());
}

TEST_F(EditorTeste, SaveWithAnEmptyEditorOpensNoDialog)
{
    mJanela->GravaFicheiroSQL();
    // With no text there is nothing to save, and the command ends before it asks for a name. The
    // count must be read before the next save, which does ask.
    EXPECT_TRUE(mPedidos.empty());
    Editor()->setPlainText("   ");
    mResposta = Ficheiro("brancos.sql");
    mJanela->GravaFicheiroSQL();
    EXPECT_EQ(Le("brancos.sql"), "   ") << "blanks are text and are saved";
}

TEST_F(EditorTeste, CancelChangesNothingAndSaysNothing)
{
    Editor()->setPlainText("texto");
    QTextCursor c = Editor()->textCursor();
    // Positions 1 to 3 of "texto" select "ex". An open that touched the text before it knew the
    // answer would lose this selection.
    c.setPosition(1);
    c.setPosition(3, QTextCursor::KeepAnchor);
    Editor()->setTextCursor(c);
    mResposta = std::nullopt;
    mJanela->AbreFicheiroSQL();
    mJanela->GravaFicheiroSQL();
    // Both dialogs did appear, so the unchanged text comes from the cancelled answer and not from
    // a command that did nothing.
    EXPECT_EQ(mPedidos.size(), 2u);
    EXPECT_EQ(Editor()->toPlainText(), "texto");
    EXPECT_EQ(Editor()->textCursor().selectedText(), "ex");
    EXPECT_TRUE(mCaixas->Caixas().empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "no wait pointer left behind";
}

TEST_F(EditorTeste, FilesThatCannotBeLoadedKeepTheEditorsText)
{
    // The length is given because the array would otherwise end at the NUL: six letters, the NUL
    // and two control bytes make 9.
    Escreve("binario.sql", QByteArray("SELECT\0\x01\x02", 9));
    // The bytes FF and FE never occur in UTF-8, and they stand in the middle of the file, where
    // they are no byte order mark.
    Escreve("invalido.sql", "SELECT '\xff\xfe\xfa';");
    struct Caso {
        QString ficheiro;
        const char* porque;
    } casos[] = {
        {Ficheiro("binario.sql"), "not text"},
        {Ficheiro("invalido.sql"), "not text"},
        {Ficheiro("nao-existe.sql"), "not found"},
        {mTemporaria.path(), "a folder"},
    };
    for (const auto& c : casos) {
        // Emptied on each turn, so that the single box counted below belongs to this file.
        mCaixas->Limpa();
        Editor()->setPlainText("o meu texto");
        mResposta = c.ficheiro;
        mJanela->AbreFicheiroSQL();
        EXPECT_EQ(Editor()->toPlainText(), "o meu texto") << c.porque;
        ASSERT_EQ(mCaixas->Caixas().size(), 1u) << c.porque;
        EXPECT_EQ(mCaixas->Caixas()[0].tipo, basSubs::TipoCaixa::Aviso);
        // The box opens with the general error text and an empty line; the reason and the file's
        // name come after it.
        EXPECT_TRUE(mCaixas->Textos()[0].startsWith(Texto(1857) + "\r\n\r\n")) << c.porque;
        EXPECT_TRUE(mCaixas->Textos()[0].contains(c.ficheiro)) << mCaixas->Textos()[0].toStdString();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(EditorTeste, AFileWithAByteOrderMarkIsReadInItsEncoding)
{
    // Twelve bytes: the mark FF FE, then five characters of two bytes, low byte first. E7 00 at
    // the end is "ç".
    Escreve("utf16.sql", QByteArray("\xff\xfeS\0E\0L\0 \0\xe7\0", 12));
    mResposta = Ficheiro("utf16.sql");
    mJanela->AbreFicheiroSQL();
    EXPECT_EQ(Editor()->toPlainText(), "SEL ç");
}

TEST_F(EditorTeste, AWriteThatFailsIsReported)
{
    Editor()->setPlainText("SELECT 1;");
    // The folders in this path do not exist, so the file cannot be created.
    mResposta = mTemporaria.filePath("nao/existe/aqui.sql");
    mJanela->GravaFicheiroSQL();
    ASSERT_EQ(mCaixas->Caixas().size(), 1u);
    EXPECT_TRUE(mCaixas->Textos()[0].startsWith(Texto(1857) + "\r\n\r\n"));
    EXPECT_EQ(Editor()->toPlainText(), "SELECT 1;");
}

TEST_F(EditorTeste, ClipboardSelectAllAndClear)
{
    QPlainTextEdit* e = Editor();
    e->setPlainText("SELECT 1; SELECT 2;");
    // Command 4 is Clear. It removes the selection only, which is why mnuTXTSelectAll has to come
    // before it further down to empty the box.
    mJanela->ExecutaEdicao(4);
    EXPECT_EQ(e->toPlainText(), "SELECT 1; SELECT 2;") << "clear with nothing selected changes nothing";

    QTextCursor c = e->textCursor();
    c.setPosition(0);
    // The first ten characters are "SELECT 1; ", the space included, so cutting them leaves
    // "SELECT 2;" with nothing before it.
    c.setPosition(10, QTextCursor::KeepAnchor);
    e->setTextCursor(c);
    mJanela->ABar_ToolClick("mnuTXTCopiar");
    EXPECT_EQ(QApplication::clipboard()->text(), "SELECT 1; ");
    mJanela->ABar_ToolClick("mnuTXTCortar");
    EXPECT_EQ(e->toPlainText(), "SELECT 2;");
    // textCursor() returns a copy, so the caret moves only when the copy is set back; c also has
    // to be taken again after the cut.
    c = e->textCursor();
    c.movePosition(QTextCursor::End);
    e->setTextCursor(c);
    mJanela->ABar_ToolClick("mnuTXTColar");
    EXPECT_EQ(e->toPlainText(), "SELECT 2;SELECT 1; ") << "paste inserts at the caret";

    mJanela->ABar_ToolClick("mnuTXTSelectAll");
    EXPECT_EQ(e->textCursor().selectedText(), "SELECT 2;SELECT 1; ");
    mJanela->ABar_ToolClick("mnuTXTLimpar");
    EXPECT_EQ(e->toPlainText(), "");
    mJanela->ExecutaEdicao(3);
    EXPECT_EQ(e->textCursor().selectedText(), "") << "select all on an empty box selects nothing";
    EXPECT_EQ(mJanela->focusWidget(), e);
    // A number outside the commands is ignored and raises nothing.
    mJanela->ExecutaEdicao(9);  // no such command
    EXPECT_EQ(e->toPlainText(), "");
}

TEST_F(EditorTeste, TheMenuButtonOpensTheTextMenu)
{
    std::vector<QMenu*> abertos;
    // Only notes the menu it is given, so no popup opens and waits for a user.
    mJanela->AbreMenu = [&](QMenu* menu) { abertos.push_back(menu); };
    mJanela->cmdOpers->click();
    ASSERT_EQ(abertos.size(), 1u);
    EXPECT_EQ(abertos[0], mJanela->PopTXT);
    QStringList nomes;
    // Separators show as "-", which lets one list check the names, their order and the grouping.
    for (QAction* a : mJanela->PopTXT->actions()) nomes << (a->isSeparator() ? "-" : a->objectName());
    EXPECT_EQ(nomes, (QStringList{"mnuTXTAbrir", "mnuTXTGravar", "-", "mnuTXTCortar", "mnuTXTCopiar", "mnuTXTColar", "-",
                                  "mnuTXTSelectAll", "mnuTXTLimpar"}));
}

TEST(FiltrosDialogo, TheFilterTextBecomesQtsFilters)
{
    // The label as given, then the patterns Qt matches; "*.*" is every file.
    EXPECT_EQ(FiltrosQt("Scripts SQL (*.sql)|*.sql|Ficheiros de Texto (*.txt)|*.txt|Todos os Ficheiros (*.*)|*.*"),
              (QStringList{"Scripts SQL (*.sql) (*.sql)", "Ficheiros de Texto (*.txt) (*.txt)",
                           "Todos os Ficheiros (*.*) (*)"}));
    // Several patterns for one label are parted by ";" in the filter text and by a space in Qt's
    // form.
    EXPECT_EQ(FiltrosQt("Scripts|*.sql;*.ddl"), QStringList{"Scripts (*.sql *.ddl)"});
    EXPECT_EQ(ComExtensaoDefeito("/tmp/x", "sql"), "/tmp/x.sql");
    EXPECT_EQ(ComExtensaoDefeito("/tmp/x.txt", "sql"), "/tmp/x.txt");
    // Only the file's own name counts: the dot in "dir.d" is not an extension, so ".sql" is still
    // added.
    EXPECT_EQ(ComExtensaoDefeito("/tmp/dir.d/x", "sql"), "/tmp/dir.d/x.sql");
}

TEST(FiltrosDialogo, TheDialogListsWhatEachChoiceMeans)
{
    QTemporaryDir pasta;
    // Two of the four names have no dot. They tell a pattern for all files from a literal "*.*",
    // which would leave them out.
    for (const char* nome : {"script.sql", "notas.txt", "LEIAME", "sem_ponto"}) {
        QFile f(pasta.filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The system's dialog as the editor sets it up, in Qt's own widgets so
    // that its list can be read.
    QFileDialog dialogo;
    ConfiguraDialogoFicheiro(dialogo, TipoDialogo::Abrir,
                             {QStringLiteral("Abrir"),
                              QStringLiteral("Scripts SQL (*.sql)|*.sql|Ficheiros de Texto (*.txt)|*.txt|Todos os Ficheiros (*.*)|*.*"),
                              QStringLiteral("sql"), QString()});
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    QFileSystemModel* modelo = dialogo.findChild<QFileSystemModel*>();
    ASSERT_NE(modelo, nullptr);
    // Set up before the folder changes, because the model reads folders on its own time and a
    // signal sent earlier would be missed.
    QSignalSpy carregado(modelo, &QFileSystemModel::directoryLoaded);
    dialogo.setDirectory(pasta.path());
    auto lida = [&] {
        // The model also reports other folders it reads, such as the one the dialog starts in, so
        // the signals are searched for this path.
        return std::any_of(carregado.begin(), carregado.end(),
                           [&](const QList<QVariant>& sinal) { return sinal.at(0).toString() == pasta.path(); });
    };
    while (!lida()) ASSERT_TRUE(carregado.wait()) << "the folder is read";

    // What the list shows for a choice: the files it offers to open.
    auto listados = [&](int escolha) {
        dialogo.selectNameFilter(dialogo.nameFilters().at(escolha));
        QCoreApplication::processEvents();  // the list filters itself on its next turn
        const QModelIndex raiz = modelo->index(pasta.path());
        QStringList nomes;
        for (int i = 0; i < modelo->rowCount(raiz); ++i) {
            const QModelIndex item = modelo->index(i, 0, raiz);
            // The model can keep a file that the filter leaves out as a disabled row; such a row
            // is not on offer and is not counted.
            if (modelo->flags(item) & Qt::ItemIsEnabled) nomes << item.data().toString();
        }
        // Sorted so that the model's own order does not matter. Capitals sort before small
        // letters, hence "LEIAME" first in the full list.
        nomes.sort();
        return nomes;
    };
    EXPECT_EQ(listados(0), QStringList{"script.sql"});
    EXPECT_EQ(listados(1), QStringList{"notas.txt"});
    EXPECT_EQ(listados(2), (QStringList{"LEIAME", "notas.txt", "script.sql", "sem_ponto"}))
        << "all files, those without an extension too";
    // The list of choices shows the labels as the filter text gives them.
    const QComboBox* tipos = dialogo.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(tipos, nullptr);
    EXPECT_EQ(tipos->itemText(2), "Todos os Ficheiros (*.*)");
    EXPECT_EQ(tipos->itemText(0), "Scripts SQL (*.sql)");
}

// The texts a script file may hold that a careless reading changes: each with
// what runs once "X" is typed at its end (every line break in the file's
// convention, every other character as it stands).
struct CasoTexto {
    const char* nome;
    QString ficheiro;
    QString editado;
};

// The commonest break in a file is its convention. In the mixed case, three lone CRs stand against
// one CR LF and one LF, so after the edit all five breaks are CR. U+2028 and U+2029 become breaks
// too once the text is edited, while U+0085, form feed and vertical tab stay as they are.
const CasoTexto kCasosTexto[] = {
    {"no-break space", QStringLiteral("INSERT INTO t VALUES ('a\u00A0b');\n"), QStringLiteral("INSERT INTO t VALUES ('a\u00A0b');\nX")},
    {"U+2028 in a literal", QStringLiteral("SELECT 'a\u2028b';\r\nSELECT 1;\r\n"), QStringLiteral("SELECT 'a\r\nb';\r\nSELECT 1;\r\nX")},
    {"U+2029 in a literal", QStringLiteral("SELECT 'a\u2029b';\nSELECT 1;"), QStringLiteral("SELECT 'a\nb';\nSELECT 1;X")},
    {"lone CR in a CR LF file", QStringLiteral("UPDATE t SET v = 'x\ry';\r\nSELECT 1;\r\n"),
     QStringLiteral("UPDATE t SET v = 'x\r\ny';\r\nSELECT 1;\r\nX")},
    {"CR LF in a literal of an LF file", QStringLiteral("INSERT INTO t VALUES ('l1\r\nl2');\nSELECT 2;\n"),
     QStringLiteral("INSERT INTO t VALUES ('l1\nl2');\nSELECT 2;\nX")},
    {"mixed breaks, mostly CR", QStringLiteral("a\rb\rc\r\nd\ne\r"), QStringLiteral("a\rb\rc\rd\re\rX")},
    {"tabs and trailing spaces", QStringLiteral("SELECT\t1 ,  \t\n  2   \n\t"), QStringLiteral("SELECT\t1 ,  \t\n  2   \n\tX")},
    {"characters beyond the BMP", QStringLiteral("INSERT INTO t VALUES ('\U0001F600 \U0001D11E');\r\n"),
     QStringLiteral("INSERT INTO t VALUES ('\U0001F600 \U0001D11E');\r\nX")},
    {"other controls", QStringLiteral("SELECT '\u0085\f\v\uFEFF';"), QStringLiteral("SELECT '\u0085\f\v\uFEFF';X")},
};

// Until it is edited, a loaded text must run exactly as the file holds it. The editor alone cannot
// give that: its plain text turns U+2029 and CR LF alike into LF, and a no-break space into a
// space. Each text is tried in each encoding.
TEST_F(EditorTeste, ALoadedFileRunsAndSavesAsItsBytesAndEditsTakeItsBreaks)
{
    for (const Codificacao& codificacao : kCodificacoes) {
        for (const CasoTexto& caso : kCasosTexto) {
            SCOPED_TRACE(std::string(caso.nome) + ", " + codificacao.nome);
            const QByteArray bytes = Codifica(caso.ficheiro, codificacao);
            Escreve("caso.sql", bytes);
            Carrega("caso.sql");
            ASSERT_TRUE(mCaixas->Caixas().empty());
            // Encoded again before comparing, so the check covers the bytes and the mark as well
            // as the characters.
            EXPECT_EQ(Codifica(mJanela->DaTextoSQL(), codificacao), bytes) << "runs as the file holds it";
            EXPECT_EQ(Grava("copia.sql"), bytes) << "saves what would run";

            // One key is enough to turn the text into an edited one, and its breaks then all take
            // the file's convention.
            EscreveNoFim(QStringLiteral("X"));
            EXPECT_EQ(mJanela->DaTextoSQL(), caso.editado);
            EXPECT_EQ(Grava("editado.sql"), Codifica(caso.editado, codificacao)) << "saved in the file's encoding";

            // Undoing the single typed character must bring back the file's own breaks, not the
            // uniform ones the edit gave.
            QTest::keyClick(Editor(), Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(Codifica(mJanela->DaTextoSQL(), codificacao), bytes) << "the edit undone: as the file holds it";
        }
    }
}

TEST_F(EditorTeste, TypedTextRunsWithLineFeedsAndAsTyped)
{
    Digita(QStringLiteral("SELECT '\u00A0 \U0001F600'"));
    QTest::keyClick(Editor(), Qt::Key_Return);
    QTest::keyClicks(Editor(), QStringLiteral("x"));
    // In Qt's editor Shift+Return puts in a line separator, U+2028, and not a new paragraph; it
    // must still run as a line feed.
    QTest::keyClick(Editor(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(Editor(), QStringLiteral("y\t "));
    const QString esperado = QStringLiteral("SELECT '\u00A0 \U0001F600'\nx\ny\t ");
    EXPECT_EQ(mJanela->DaTextoSQL(), esperado);
    EXPECT_EQ(Grava("digitado.sql"), esperado.toUtf8());

    // After a file, what is typed in place of its text takes the file's breaks.
    Escreve("crlf.sql", "SELECT 1;\r\nSELECT 2;\r\n");
    Carrega("crlf.sql");
    QTest::keyClicks(Editor(), QStringLiteral("a"));  // replaces the selected text
    QTest::keyClick(Editor(), Qt::Key_Return);
    QTest::keyClicks(Editor(), QStringLiteral("b"));
    // Nothing of the file's text is left, yet its CR LF still rules, since the convention comes
    // with the loading and not from the breaks in the box.
    EXPECT_EQ(mJanela->DaTextoSQL(), "a\r\nb");
}

TEST_F(EditorTeste, ALoadedScriptReachesTheDatabaseAsTheFileHoldsIt)
{
    // Line breaks outside the literal show in the schema SQLite keeps, the
    // literal's characters in the row.
    const QString literal = QStringLiteral("a\u00A0b\u2028c\u2029d\re\r\nf\ng\t \U0001F600");
    const QString tabela = QStringLiteral("CREATE TABLE quebras(a,\r\nb,\rc,\n\td)");
    const QString digitado = QStringLiteral("a\u00A0\U0001F600");
    struct Caso {
        const char* nome;
        std::function<void()> escreve;
        QString linha, tabela;
    } casos[] = {
        {"loaded from a file",
         [&] {
             Escreve("script.sql", ("INSERT INTO clientes(nome) VALUES ('" + literal + "');\r\n" + tabela + ";\r\n").toUtf8());
             Carrega("script.sql");
         },
         literal, tabela},
        {"typed", [&] { Digita("INSERT INTO clientes(nome) VALUES ('" + digitado + "');"); }, digitado,
         QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Both cases use the same database. Without this the second would read the first one's row
        // and find its table.
        ExecutaSqlite(BdP1(), "DELETE FROM clientes; DROP TABLE IF EXISTS quebras;");
        // The run before closed its window, so each case needs a new one.
        AbreNaPagina5();
        c.escreve();
        Executa();
        EXPECT_EQ(ConsultaSqlite(BdP1(), "SELECT hex(nome) FROM clientes"), Hexadecimal(c.linha));
        EXPECT_EQ(ConsultaSqlite(BdP1(), "SELECT hex(sql) FROM sqlite_schema WHERE name = 'quebras'"), Hexadecimal(c.tabela));
    }
}

// The test for NUL has to look at decoded characters: in UTF-16 every plain letter has a zero
// byte, so a search of the raw bytes would refuse any such file.
TEST_F(EditorTeste, AFileHoldingANulIsRefusedWhateverItsMark)
{
    for (const Codificacao& codificacao : kCodificacoes) {
        SCOPED_TRACE(codificacao.nome);
        mCaixas->Limpa();
        Escreve("nulo.sql", Codifica(QStringLiteral("SELECT 1;\r\nSELECT '") + QChar(0) + QStringLiteral("';\r\n"), codificacao));
        Editor()->setPlainText("o meu texto");
        Carrega("nulo.sql");
        EXPECT_EQ(Editor()->toPlainText(), "o meu texto");
        ASSERT_EQ(mCaixas->Caixas().size(), 1u);
        EXPECT_EQ(mCaixas->Caixas()[0].tipo, basSubs::TipoCaixa::Aviso);
        const QString caixa = mCaixas->Textos()[0];
        EXPECT_TRUE(caixa.startsWith(Texto(1857) + "\r\n\r\n")) << caixa.toStdString();
        EXPECT_TRUE(caixa.contains("NUL character on line 2")) << caixa.toStdString();
        EXPECT_TRUE(caixa.contains(Ficheiro("nulo.sql"))) << caixa.toStdString();
    }
}

TEST_F(EditorTeste, ANulTypedOrPastedIsRefusedAtTheCheckAndNeverSent)
{
    // A string of length one. Made from the C string "\0" it would be empty and test nothing.
    const QString nulo(QChar(0));
    struct Caso {
        const char* nome;
        std::function<void()> insere;
    } casos[] = {
        // A keyboard cannot type it, an input method can.
        {"typed",
         [&] {
             // A commit string goes into the text as it is, by another way than a key press.
             QInputMethodEvent evento;
             evento.setCommitString(nulo);
             QApplication::sendEvent(Editor(), &evento);
         }},
        {"pasted",
         [&] {
             QApplication::clipboard()->setText("'" + nulo + "'");
             mJanela->ABar_ToolClick("mnuTXTColar");
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        AbreNaPagina5();
        mCaixas->Limpa();
        Digita(QStringLiteral("INSERT INTO clientes(nome) VALUES ('antes');"));
        QTest::keyClick(Editor(), Qt::Key_Return);
        Digita(QStringLiteral("SELECT "));
        c.insere();
        Digita(QStringLiteral(";"));
        // Makes sure that the editor kept the NUL; otherwise the refusal below would have nothing
        // to refuse.
        ASSERT_TRUE(mJanela->DaTextoSQL().contains(nulo));

        mJanela->AvancaPasso();
        EXPECT_EQ(mJanela->PassoActual, 5);
        ASSERT_EQ(mCaixas->Caixas().size(), 1u);
        EXPECT_EQ(mCaixas->Caixas()[0].tipo, basSubs::TipoCaixa::Informacao);
        // The line number put into the message's text, counted from 1.
        const orv::Variante linha[] = {int32_t(2)};
        EXPECT_EQ(mCaixas->Textos()[0], StdGlobalizacao::FormataTexto(Texto(8129), linha));
        // Exactly the one character is selected, even in the pasted case where quotes stand round
        // it, so a single Delete is enough.
        EXPECT_EQ(Editor()->textCursor().selectedText(), nulo) << "the NUL is selected";
        EXPECT_EQ(mJanela->focusWidget(), Editor());
        EXPECT_EQ(ConsultaSqlite(BdP1(), "SELECT count(*) FROM clientes"), "0") << "nothing was sent";
        // A refused text must not leave a log either: the check comes before the run opens its
        // file.
        EXPECT_FALSE(QFile::exists(mTemporaria.filePath("Tessaly.txt")));

        // Delete takes the selected NUL away; the text then runs.
        QTest::keyClick(Editor(), Qt::Key_Delete);
        Executa();
        EXPECT_EQ(ConsultaSqlite(BdP1(), "SELECT group_concat(nome) FROM clientes"), "antes");
        // Takes away the row and the log, so that the next case's checks for an empty table and a
        // missing log hold.
        ExecutaSqlite(BdP1(), "DELETE FROM clientes;");
        QFile::remove(mTemporaria.filePath("Tessaly.txt"));
    }
}
