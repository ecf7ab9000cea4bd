// Company names and codes as a platform hands them over: shown in the list
// and written in the progress and the log on one line each, and sorted in
// the user's language.
#include "AssistenteTeste.h"
#include "MotorFalso.h"
#include "tessaly/core/run/CaracteresControlo.h"
#include "tessaly/core/system/Locale.h"

#include <QFile>

using namespace tessaly;

TEST(CaracteresControlo, EachControlCharacterBecomesOneReplacementMark)
{
    struct Caso {
        QString texto, esperado;
    } casos[] = {
        {"Alfa\r\nP9 - Forjada", "Alfa\uFFFD\uFFFDP9 - Forjada"},
        {"a\tb", "a\uFFFDb"},
        {QString("n") + QChar(0) + "ul", "n\uFFFDul"},
        {"\x01\x1b\x1f\x7f", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // C0 and DEL
        {QString(QChar(0x85)) + QChar(0x9f), "\uFFFD\uFFFD"},  // C1, NEL among them
        {QString("l") + QChar(0x2028) + "p" + QChar(0x2029), "l\uFFFDp\uFFFD"},  // line and paragraph separators
        {"Águas & Companhia, Lda.", "Águas & Companhia, Lda."},
        {QString("sem") + QChar(0xa0) + "quebra", QString("sem") + QChar(0xa0) + "quebra"},  // a no-break space is text
        {"", ""},
    };
    for (const auto& c : casos) EXPECT_EQ(SemCaracteresControlo(c.texto), c.esperado) << c.texto.toStdString();
}

TEST_F(AssistenteTeste, ControlCharactersInNamesStayOnOneLineInTheListProgressAndLog)
{
    auto dados = std::make_shared<MotorFalsoDados>();
    // The real companies of instance DEFAULT, line 1, under names that a
    // hand-edited or foreign catalog could give them.
    dados->empresas = {{"P1", "Delta\r\nP9 - Forjada", {}},
                       {"P2", QString("Epsilon\tTab\x01\x1b\x7f") + QChar(0x85) + QChar(0x9f) + QChar(0x2028) + "Fim", {}}};
    const QString linhas[] = {"P1 - Delta\uFFFD\uFFFDP9 - Forjada",
                              "P2 - Epsilon\uFFFDTab\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDFim"};
    FabricaMotorFalsa fabrica("MorvexA6.clsCriaMotorAdm", dados);
    frmWizard2000& j = Abre();
    j.AvancaPasso();
    EscolheVersao(1);
    ASSERT_TRUE(AvancaAte(4));
    ASSERT_EQ(j.lvEmpresas->topLevelItemCount(), 2);
    EXPECT_EQ("P1 - " + TextoLinha(0, 1), linhas[0]);
    EXPECT_EQ("P2 - " + TextoLinha(1, 1), linhas[1]);
    EXPECT_EQ(j.lvEmpresas->topLevelItem(0)->data(0, Qt::UserRole).toString(), "EP1");
    ASSERT_TRUE(AvancaAte(5));
    j.txtQuerySQL->setPlainText("SELECT 1;");
    ASSERT_TRUE(AvancaAte(6));
    j.AvancaPasso();
    EXPECT_EQ(j.result(), QDialog::Accepted);
    EXPECT_EQ(j.lblProgresso->text(), linhas[1]);

    QFile ficheiro(mTemporaria.filePath("Tessaly.txt"));
    ASSERT_TRUE(ficheiro.open(QIODevice::ReadOnly));
    const QByteArray log = ficheiro.readAll();
    EXPECT_EQ(log.count('\n'), log.count("\r\n")) << "every line ends in CR LF, none inside a name";
    EXPECT_EQ(log.count('\r'), log.count("\r\n"));
    const QStringList linhasLog = QString::fromUtf8(log).split("\r\n");
    for (const QString& linha : linhas) EXPECT_EQ(linhasLog.count(linha), 1) << linha.toStdString();
    for (const QString& linha : linhasLog) EXPECT_FALSE(linha.startsWith("P9")) << "no forged line";
}

// Companies of the same name keep their order against each other whichever
// way the list is sorted by name.
TEST_F(AssistenteTeste, CompaniesOfOneNameKeepTheirOrderInBothDirections)
{
    const orv::Instancia ordem = mInstalacao->Instancia("A6", 1, "IGUAIS");
    mInstalacao->Empresa(ordem, "A1", "Igual");
    mInstalacao->Empresa(ordem, "A2", "Igual");
    mInstalacao->Empresa(ordem, "B1", "Outra");
    frmWizard2000& j = Abre("/I IGUAIS");
    j.AvancaPasso();
    EscolheVersao(1);
    j.AvancaPasso();
    ASSERT_EQ(j.PassoActual, 4);
    ASSERT_EQ(CodigosDaLista(), (QStringList{"A1", "A2", "B1"}));
    j.lvEmpresas_ColumnClick(2);
    EXPECT_EQ(CodigosDaLista(), (QStringList{"B1", "A1", "A2"})) << "by name, descending";
    j.lvEmpresas_ColumnClick(2);
    EXPECT_EQ(CodigosDaLista(), (QStringList{"A1", "A2", "B1"})) << "by name, ascending";
    j.lvEmpresas_ColumnClick(1);
    j.lvEmpresas_ColumnClick(2);
    EXPECT_EQ(CodigosDaLista(), (QStringList{"A2", "A1", "B1"})) << "by name, ascending, after a sort by code, descending";
}

// Text columns sort in the collation of the user's language, letter case
// ignored, digits as text; each heading click flips the one direction.
TEST_F(AssistenteTeste, CompaniesSortInTheUsersLanguage)
{
    const orv::Instancia ordem = mInstalacao->Instancia("A6", 1, "ORDEM");
    mInstalacao->Empresa(ordem, "10", "Zulu");
    mInstalacao->Empresa(ordem, "9", "alfa");
    mInstalacao->Empresa(ordem, "b1", "Águas");
    mInstalacao->Empresa(ordem, "C2", "zeta");
    struct Clique {
        int coluna;
        QStringList codigos;
    } cliques[] = {
        {1, {"C2", "b1", "9", "10"}},  // by code, descending
        {1, {"10", "9", "b1", "C2"}},  // "10" before "9"; "b1" before "C2"
        {2, {"10", "C2", "9", "b1"}},  // by name, descending: Zulu, zeta, alfa, Águas
        {2, {"b1", "9", "C2", "10"}},  // Águas, alfa, zeta, Zulu
    };
    for (const char* nomeLocale : {"pt_PT", "en_US"}) {
        tessaly::SubstituiLocale locale(tessaly::DadosDoLocale(QLocale(nomeLocale)));
        frmWizard2000& j = Abre("/I ORDEM");
        j.AvancaPasso();
        EscolheVersao(1);
        j.AvancaPasso();
        ASSERT_EQ(j.PassoActual, 4) << nomeLocale;
        ASSERT_EQ(j.lvEmpresas->topLevelItemCount(), 4);
        for (const Clique& c : cliques) {
            j.lvEmpresas_ColumnClick(c.coluna);
            EXPECT_EQ(CodigosDaLista(), c.codigos) << nomeLocale << " column " << c.coluna;
        }
    }
}
