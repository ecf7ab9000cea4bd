// The text the editor runs, without a window: what the document does to line
// breaks and U+00A0, the convention edited text takes, and where a NUL is.
#include "tessaly/core/run/TextoEditor.h"

#include "ImpressaoQt.h"

#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {

// The document as the editor's load leaves it, and the holder told so.
struct DocumentoCarregado {
    explicit DocumentoCarregado(const QString& texto)
    {
        documento.setPlainText(texto);
        editor.DefineFicheiro({texto, QStringConverter::Utf8, false}, documento.toRawText());
    }
    QString Executa() const { return editor.TextoExecutar(documento.toRawText()); }
    QTextDocument documento;
    TextoEditor editor;
};

}  // namespace

TEST(TextoEditor, TheDocumentsPlainTextIsNotTheText)
{
    // What the document does on a load: the reason the plain text never runs.
    QTextDocument documento;
    documento.setPlainText(QStringLiteral("'a\u00A0b'\r\n'c\rd'\n'e\u2028f'\u2029g"));
    EXPECT_EQ(documento.toRawText(), QStringLiteral("'a\u00A0b'\u2029'c\u2029d'\u2029'e\u2028f'\u2029g"));
    EXPECT_EQ(documento.toPlainText(), QStringLiteral("'a b'\n'c\nd'\n'e\nf'\ng"));
}

TEST(TextoEditor, TypedTextRunsWithLineFeedsAndEveryOtherCharacterAsItStands)
{
    TextoEditor editor;
    struct Caso {
        QString documento, executa;
    } casos[] = {
        {QStringLiteral("INSERT INTO t VALUES ('a\u00A0b');"), QStringLiteral("INSERT INTO t VALUES ('a\u00A0b');")},
        {QStringLiteral("SELECT 1;\u2029SELECT 2;\u2029"), QStringLiteral("SELECT 1;\nSELECT 2;\n")},
        // Shift+Enter types U+2028: the editor shows it as a line break.
        {QStringLiteral("SELECT\u20281;"), QStringLiteral("SELECT\n1;")},
        {QStringLiteral("\t x \t\u2029  "), QStringLiteral("\t x \t\n  ")},
        {QStringLiteral("SELECT '\U0001F600\U0001D11E';"), QStringLiteral("SELECT '\U0001F600\U0001D11E';")},
        {QString(), QString()},
    };
    for (const Caso& c : casos) EXPECT_EQ(editor.TextoExecutar(c.documento), c.executa);
}

TEST(TextoEditor, ALoadedFileRunsAsItIsUntilItsContentChanges)
{
    const QString ficheiro = QStringLiteral("SELECT 'x\ry\u2028z';\r\nSELECT '\u00A0';\u2029SELECT 3;\r\n");
    DocumentoCarregado d(ficheiro);
    EXPECT_EQ(d.Executa(), ficheiro);

    const QString editado = QStringLiteral("SELECT 'x\r\ny\r\nz';\r\nSELECT '\u00A0';\r\nSELECT 3;\r\n--");
    QTextCursor cursor(&d.documento);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("--"));
    EXPECT_EQ(d.Executa(), editado) << "edited: every break in the file's convention, every other character kept";

    // Content, not history: undo, or taking the edit away by hand, is not an edit.
    d.documento.undo();
    EXPECT_EQ(d.Executa(), ficheiro);
    d.documento.redo();
    EXPECT_EQ(d.Executa(), editado);
    cursor.movePosition(QTextCursor::End);
    cursor.deletePreviousChar();
    cursor.deletePreviousChar();
    EXPECT_EQ(d.Executa(), ficheiro);

    // A break deleted and typed again is the same content.
    cursor.setPosition(0);
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.deleteChar();
    EXPECT_NE(d.Executa(), ficheiro);
    cursor.insertBlock();
    EXPECT_EQ(d.Executa(), ficheiro);
}

TEST(TextoEditor, SavingKeepsTheLoadedFilesEncodingAndMark)
{
    TextoEditor editor;
    ConteudoFicheiro tipo = editor.ConteudoGravar(QStringLiteral("a\u2029b"));
    EXPECT_EQ(tipo.texto, "a\nb");
    EXPECT_EQ(tipo.codificacao, QStringConverter::System);
    EXPECT_FALSE(tipo.marca);

    editor.DefineFicheiro({QStringLiteral("a\r\nb"), QStringConverter::Utf16BE, true}, QStringLiteral("a\u2029b"));
    const ConteudoFicheiro carregado = editor.ConteudoGravar(QStringLiteral("a\u2029b\u2029c"));
    EXPECT_EQ(carregado.texto, "a\r\nb\r\nc");
    EXPECT_EQ(carregado.codificacao, QStringConverter::Utf16BE);
    EXPECT_TRUE(carregado.marca);
}

TEST(TextoEditor, TheFilesConventionIsTheBreakItMostlyUses)
{
    struct Caso {
        QString texto, quebra;
    } casos[] = {
        {QStringLiteral("a\r\nb\r\nc\nd"), QStringLiteral("\r\n")},
        {QStringLiteral("a\nb\r\nc\nd"), QStringLiteral("\n")},
        {QStringLiteral("a\rb\rc\r\nd\ne\r"), QStringLiteral("\r")},
        {QStringLiteral("a\nb\r\n"), QStringLiteral("\n")} /* a tie: the earliest */,
        {QStringLiteral("a\r\nb\n"), QStringLiteral("\r\n")},
        {QStringLiteral("\r\r\n\n"), QStringLiteral("\r")},
        {QStringLiteral("SELECT 1;"), QStringLiteral("\n")},
        {QStringLiteral("a\u2029b\u2028c"), QStringLiteral("\n")} /* the editor's own breaks are no file's */,
        {QStringLiteral("a\r"), QStringLiteral("\r")},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(DaQuebraDominante(c.texto), c.quebra) << c.texto.toStdString();
        TextoEditor editor;
        editor.DefineFicheiro({c.texto}, QString());
        EXPECT_EQ(editor.QuebraLinha(), c.quebra);
    }
}

TEST(TextoEditor, TheFirstNulIsFoundWithItsLine)
{
    struct Caso {
        QString texto;
        qsizetype posicao, linha;
    } casos[] = {
        {QStringLiteral("SELECT 1;") + QChar(0), 9, 1},
        {QStringLiteral("a\r\nb\r\n") + QChar(0) + QChar(0), 6, 3},
        {QStringLiteral("a\rb\nc\u2028d\u2029") + QChar(0), 8, 5},
        {QStringLiteral("a\r") + QChar(0) + QStringLiteral("\n"), 2, 2},
        {QChar(0) + QStringLiteral("\n") + QChar(0), 0, 1},
    };
    for (const Caso& c : casos) {
        const std::optional<PosicaoNulo> nulo = ProcuraNulo(c.texto);
        ASSERT_TRUE(nulo.has_value());
        EXPECT_EQ(nulo->posicao, c.posicao);
        EXPECT_EQ(nulo->linha, c.linha);
    }
    EXPECT_FALSE(ProcuraNulo(QStringLiteral("SELECT '0';\n\\0")).has_value());
}
