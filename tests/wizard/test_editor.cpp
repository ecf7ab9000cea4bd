// The SQL page's editor: open, save, cancel, the clipboard commands, select
// all and clear, files that are no text, and what the dialogs list.
#include "AssistenteTeste.h"
#include "DialogosFicheiro.h"
#include "FicheirosTexto.h"

#include <QClipboard>
#include <QFile>
#include <QFileSystemModel>
#include <QSignalSpy>

class EditorTeste : public AssistenteTeste {
protected:
    void SetUp() override
    {
        AssistenteTeste::SetUp();
        mAnterior = DefineMostradorDialogos([this](QWidget*, TipoDialogo tipo, const DefinicoesDialogo& d) {
            mPedidos.push_back({tipo, d});
            return mResposta;
        });
        frmWizard2000& j = Abre();
        j.AvancaPasso();
        EscolheVersao(1);
        ASSERT_TRUE(AvancaAte(5));
    }
    void TearDown() override
    {
        DefineMostradorDialogos(std::move(mAnterior));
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
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
    QPlainTextEdit* Editor() { return mJanela->txtQuerySQL; }

    std::vector<std::pair<TipoDialogo, DefinicoesDialogo>> mPedidos;
    std::optional<QString> mResposta;
    MostradorDialogos mAnterior;
};

TEST_F(EditorTeste, OpenReplacesTheWholeTextAndSelectsIt)
{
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
    EXPECT_EQ(Editor()->textCursor().selectedText().size(), Editor()->toPlainText().size());
    EXPECT_EQ(mJanela->focusWidget(), Editor());
    EXPECT_TRUE(mCaixas->Caixas().empty());
}

TEST_F(EditorTeste, SaveWritesPlainTextAndReplacesWithoutAsking)
{
    Editor()->setPlainText("SELECT 1;\nSELECT 'é';");
    Escreve("saida.sql", "old content that is longer than the new one");
    mResposta = Ficheiro("saida");  // typed without an extension
    mJanela->ABar_ToolClick("mnuTXTGravar");
    ASSERT_EQ(mPedidos.size(), 1u);
    EXPECT_EQ(mPedidos[0].first, TipoDialogo::Gravar);
    EXPECT_EQ(mPedidos[0].second.titulo, Texto(8093));
    EXPECT_EQ(Le("saida.sql"), "SELECT 1;\nSELECT 'é';");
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
    c.setPosition(1);
    c.setPosition(3, QTextCursor::KeepAnchor);
    Editor()->setTextCursor(c);
    mResposta = std::nullopt;
    mJanela->AbreFicheiroSQL();
    mJanela->GravaFicheiroSQL();
    EXPECT_EQ(mPedidos.size(), 2u);
    EXPECT_EQ(Editor()->toPlainText(), "texto");
    EXPECT_EQ(Editor()->textCursor().selectedText(), "ex");
    EXPECT_TRUE(mCaixas->Caixas().empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "no wait pointer left behind";
}

TEST_F(EditorTeste, FilesThatCannotBeLoadedKeepTheEditorsText)
{
    Escreve("binario.sql", QByteArray("SELECT\0\x01\x02", 9));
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
        mCaixas->Limpa();
        Editor()->setPlainText("o meu texto");
        mResposta = c.ficheiro;
        mJanela->AbreFicheiroSQL();
        EXPECT_EQ(Editor()->toPlainText(), "o meu texto") << c.porque;
        ASSERT_EQ(mCaixas->Caixas().size(), 1u) << c.porque;
        EXPECT_EQ(mCaixas->Caixas()[0].tipo, basSubs::TipoCaixa::Aviso);
        EXPECT_TRUE(mCaixas->Textos()[0].startsWith(Texto(1857) + "\r\n\r\n")) << c.porque;
        EXPECT_TRUE(mCaixas->Textos()[0].contains(c.ficheiro)) << mCaixas->Textos()[0].toStdString();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(EditorTeste, AFileWithAByteOrderMarkIsReadInItsEncoding)
{
    Escreve("utf16.sql", QByteArray("\xff\xfeS\0E\0L\0 \0\xe7\0", 12));
    mResposta = Ficheiro("utf16.sql");
    mJanela->AbreFicheiroSQL();
    EXPECT_EQ(Editor()->toPlainText(), "SEL ç");
}

TEST_F(EditorTeste, AWriteThatFailsIsReported)
{
    Editor()->setPlainText("SELECT 1;");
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
    mJanela->ExecutaEdicao(4);
    EXPECT_EQ(e->toPlainText(), "SELECT 1; SELECT 2;") << "clear with nothing selected changes nothing";

    QTextCursor c = e->textCursor();
    c.setPosition(0);
    c.setPosition(10, QTextCursor::KeepAnchor);
    e->setTextCursor(c);
    mJanela->ABar_ToolClick("mnuTXTCopiar");
    EXPECT_EQ(QApplication::clipboard()->text(), "SELECT 1; ");
    mJanela->ABar_ToolClick("mnuTXTCortar");
    EXPECT_EQ(e->toPlainText(), "SELECT 2;");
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
    mJanela->ExecutaEdicao(9);  // no such command
    EXPECT_EQ(e->toPlainText(), "");
}

TEST_F(EditorTeste, TheMenuButtonOpensTheTextMenu)
{
    std::vector<QMenu*> abertos;
    mJanela->AbreMenu = [&](QMenu* menu) { abertos.push_back(menu); };
    mJanela->cmdOpers->click();
    ASSERT_EQ(abertos.size(), 1u);
    EXPECT_EQ(abertos[0], mJanela->PopTXT);
    QStringList nomes;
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
    EXPECT_EQ(FiltrosQt("Scripts|*.sql;*.ddl"), QStringList{"Scripts (*.sql *.ddl)"});
    EXPECT_EQ(ComExtensaoDefeito("/tmp/x", "sql"), "/tmp/x.sql");
    EXPECT_EQ(ComExtensaoDefeito("/tmp/x.txt", "sql"), "/tmp/x.txt");
    EXPECT_EQ(ComExtensaoDefeito("/tmp/dir.d/x", "sql"), "/tmp/dir.d/x.sql");
}

TEST(FiltrosDialogo, TheDialogListsWhatEachChoiceMeans)
{
    QTemporaryDir pasta;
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
    QSignalSpy carregado(modelo, &QFileSystemModel::directoryLoaded);
    dialogo.setDirectory(pasta.path());
    auto lida = [&] {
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
            if (modelo->flags(item) & Qt::ItemIsEnabled) nomes << item.data().toString();
        }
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
