// Pages 2 to 4: the release list and its adapters, the administrator login,
// and the company list with its layouts, keys, ticks, sorting and menu.
#include "AssistenteTeste.h"
#include "MotorFalso.h"
#include "tessaly/core/run/ChaveEmpresa.h"
#include "tessaly/core/run/TabelaVersoes.h"
#include "tessaly/core/system/Utilizador.h"

#include <QClipboard>
#include <QTest>

using namespace tessaly;

namespace {

// Takes an entry number, not a position in the list: position 0 is entry 3. Com hands the lambda
// the adapter of that entry, and the generic parameter lets one body serve adapters of different
// types. The tests below read an empty result as an adapter that has not been given an instance
// yet.
QString InstanciaDaEntrada(frmWizard2000& j, int32_t entrada)
{
    return j.Versoes.Com(entrada, [](auto& adaptador, auto) { return adaptador.Instancia(); });
}

}  // namespace

TEST_F(AssistenteTeste, TheReleaseListHoldsTheFifteenEntriesInOrder)
{
    // Two numberings meet here: the position in the drop-down list and the entry number the
    // program works with. Both tables below are indexed by position, so position 4 shows text
    // 10866 and must give entry 1, and position 14 shows text 8103 and must give entry 8.
    frmWizard2000& j = Abre();
    ASSERT_EQ(j.cbVersao->count(), 15);
    EXPECT_EQ(j.cbVersao->currentIndex(), 0);
    const int32_t textos[] = {12214, 12215, 11700, 11701, 10866, 10867, 8095, 8096, 8097, 8098, 8099, 8100, 8101, 8102, 8103};
    // A permutation of 0 to 14. No entry is missing and none is reachable from two positions,
    // which a change to the list's order has to preserve.
    const int32_t entradas[] = {3, 7, 2, 6, 1, 5, 0, 4, 13, 12, 11, 10, 14, 9, 8};
    for (int p = 0; p < 15; ++p) {
        EXPECT_EQ(j.cbVersao->itemText(p), Texto(textos[p])) << p;
        j.cbVersao->setCurrentIndex(p);
        EXPECT_EQ(j.DaVersaoSeleccionada(), entradas[p]) << p;
    }
    EXPECT_FALSE(j.cbVersao->isEditable()) << "a drop-down list: the user picks, never types";
}

TEST_F(AssistenteTeste, EachEntryInitialisesItsOwnAdapterObject)
{
    // An instance DEFAULT in every installed release and line, so that every
    // entry but the uninstalled one can be bound.
    for (const char* versao : {"A0", "A1", "A2", "A3", "A5", "C"})
        for (int linha : {0, 1}) {
            // Only orv::Erro is expected from a release that lacks the line. An exception of
            // another type still leaves the loop and fails the test.
            try {
                mInstalacao->Instancia(versao, linha, "DEFAULT");
            } catch (const orv::Erro&) {
                // a release without that product line
            }
        }
    frmWizard2000& j = Abre();
    j.AvancaPasso();
    std::set<const void*> objectos;
    // Collects addresses, so two entries served by one object would leave fewer than 15 in the
    // set. The count is taken before any release is bound.
    for (int32_t entrada = 0; entrada < 15; ++entrada) objectos.insert(j.Versoes.Objecto(entrada));
    EXPECT_EQ(objectos.size(), 15u) << "no two entries share an object";

    for (int p = 0; p < 15; ++p) {
        const EntradaVersao& e = *EntradaDaPosicao(p);
        mCaixas->Limpa();
        j.cbVersao->setCurrentIndex(p);
        // Runs the page's check directly instead of going through AvancaPasso, so one window can
        // bind the fifteen positions one after the other.
        const bool ligado = j.ValidaPasso(2);
        EXPECT_EQ(j.VersaoSeleccionada, e.entrada);
        // Holds for the refused entry too: the adapter keeps the name it was given even when
        // binding to the instance fails.
        EXPECT_EQ(InstanciaDaEntrada(j, e.entrada), "DEFAULT") << p << " " << e.classe;
        if (QString(e.classe) == "clsB1") {
            EXPECT_FALSE(ligado);
            // The whole list of messages is compared, so error details appended to the text, or a
            // second box, would fail here. Other binding failures do append such details, as the
            // test of the release page shows.
            EXPECT_EQ(mCaixas->Textos(), std::vector<QString>{Texto(e.textoFalha)}) << "429: the failure text alone";
        } else {
            EXPECT_TRUE(ligado) << p << " " << (mCaixas->Caixas().empty() ? "" : mCaixas->Caixas()[0].texto.toStdString());
        }
    }
}

TEST_F(AssistenteTeste, PositionFourBindsTheLineZeroObjectOfItsRelease)
{
    // Guards against mixing up position and entry: position 4 is entry 1, while position 5 happens
    // to be entry 5. Reading back the neighbours shows which object really received the instance
    // name.
    frmWizard2000& j = Abre();
    j.AvancaPasso();
    EscolheVersao(4);  // release A4, line 0: served by release A6's components
    j.AvancaPasso();
    EXPECT_EQ(j.PassoActual, 3);
    EXPECT_EQ(InstanciaDaEntrada(j, 1), "DEFAULT");
    EXPECT_EQ(InstanciaDaEntrada(j, 5), "") << "position 5 has an object of its own, untouched";
    EXPECT_EQ(InstanciaDaEntrada(j, 3), "");
}

TEST_F(AssistenteTeste, TheReleasePageChecksNameAndInstance)
{
    // The cases run in one window and build on each other: an empty name, no release chosen, a
    // name the platform does not know, then a good name in another letter case. The first three
    // must leave the window on page 2.
    frmWizard2000& j = Abre();
    j.AvancaPasso();
    j.txtInstancia->clear();
    j.AvancaPasso();
    EXPECT_EQ(j.PassoActual, 2);
    EXPECT_EQ(mCaixas->Textos(), std::vector<QString>{Texto(8105)});
    EXPECT_EQ(j.NomeInstancia, "DEFAULT") << "an empty name changes nothing";
    // Entry 3 is the one at position 0, selected since start-up, so it is the adapter that would
    // have received the empty name.
    EXPECT_EQ(InstanciaDaEntrada(j, 3), "") << "and touches no adapter";

    mCaixas->Limpa();
    // Index -1 is Qt's way of having nothing selected in a combo box. The name is made valid again
    // so that the missing release is the only reason left to refuse.
    j.cbVersao->setCurrentIndex(-1);
    j.txtInstancia->setText("DEFAULT");
    j.AvancaPasso();
    EXPECT_EQ(mCaixas->Textos(), std::vector<QString>{Texto(8104)});

    // A name of one space is a name: it goes to the adapter as it is.
    mCaixas->Limpa();
    j.cbVersao->setCurrentIndex(0);
    j.txtInstancia->setText(" ");
    j.AvancaPasso();
    EXPECT_EQ(j.PassoActual, 2);
    // Unlike the empty name, this one passes the page's own check, so it is stored and handed on
    // untrimmed before the platform refuses it. A failed binding does not restore the previous
    // name.
    EXPECT_EQ(j.NomeInstancia, " ");
    EXPECT_EQ(InstanciaDaEntrada(j, 3), " ");
    ASSERT_EQ(mCaixas->Caixas().size(), 1u);
    EXPECT_TRUE(mCaixas->Textos()[0].startsWith(Texto(12217) + "\r\n\r\n")) << "the failure text with the error's details";

    // The platform spells the instance its own way.
    mCaixas->Limpa();
    j.txtInstancia->setText("default");
    j.AvancaPasso();
    EXPECT_EQ(j.PassoActual, 3);
    // Typed in lower case, read back in capitals: the adapter reports the name as the platform has
    // it, not as the box does.
    EXPECT_EQ(InstanciaDaEntrada(j, 3), "DEFAULT");
}

TEST_F(AssistenteTeste, AFailingUserCountKeepsTheReleasePage)
{
    auto dados = std::make_shared<MotorFalsoDados>();
    // The instance can be reached but counting its users fails. The count decides whether the
    // login page is needed, so without it the window cannot choose between page 3 and page 4.
    dados->falhaUtilizadores = true;
    FabricaMotorFalsa fabrica("MorvexA6.clsCriaMotorAdm", dados);
    frmWizard2000& j = Abre();
    j.AvancaPasso();
    j.AvancaPasso();
    EXPECT_EQ(j.PassoActual, 2);
    // The history holds the pages left behind: 0 when page 1 was entered, 1 when page 2 was. A
    // refused step must not add 2, or Back would lead to the page already showing.
    EXPECT_EQ(j.HistoricoPassos, (std::vector<int16_t>{0, 1}));
    ASSERT_EQ(mCaixas->Caixas().size(), 1u);
    EXPECT_EQ(mCaixas->Caixas()[0].tipo, basSubs::TipoCaixa::Aviso);
    EXPECT_EQ(mCaixas->Textos()[0], Texto(12217) + "\r\n\r\n-2147221000 - users unavailable");
}

TEST_F(AssistenteTeste, TheLoginPageOffersTheUserAndKeepsWhatIsTyped)
{
    // Position 0 leads to an instance with users, so the second step stops at the login page.
    frmWizard2000& j = Abre();
    j.AvancaPasso();
    j.AvancaPasso();
    ASSERT_EQ(j.PassoActual, 3);
    EXPECT_EQ(j.txtUtilizador->text(), mAdministrador);
    // The window's own focusWidget is asked, not the application's, so the check works without the
    // window being active. With the name already filled in, the password is what remains to be
    // typed.
    EXPECT_EQ(j.focusWidget(), j.txtPassword);
    EXPECT_EQ(j.txtPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(j.txtUtilizador->maxLength(), 20);

    j.txtUtilizador->setText("outro");
    // Going back and forward enters page 3 again, which is the moment the user box may be filled.
    // It is filled only when empty.
    j.RecuaPasso();
    j.AvancaPasso();
    EXPECT_EQ(j.txtUtilizador->text(), "outro") << "a typed name is never replaced";

    j.txtUtilizador->clear();
    j.RecuaPasso();
    j.AvancaPasso();
    EXPECT_EQ(j.txtUtilizador->text(), mAdministrador) << "an empty box is filled again";
}

TEST_F(AssistenteTeste, ALongSystemUserNameFillsInWholeWhileTypingStopsAtTwenty)
{
    // The name has 25 characters and the box a limit of 20 for typing. QLineEdit cuts text set by
    // the program to its maximum length as well, so filling the box whole takes more than a plain
    // setText under that limit.
    const QString longo = QStringLiteral("administradora.financeira");
    ASSERT_EQ(longo.size(), 25);
    // Must be in place before page 3 is entered, because the box takes the system's user name on
    // arrival.
    tessaly::SubstituiNomeUtilizador sistema(longo);
    mInstalacao->Utilizador(mComUtilizadores, longo, "chave", true);
    frmWizard2000& j = Abre();
    j.AvancaPasso();
    j.AvancaPasso();
    ASSERT_EQ(j.PassoActual, 3);
    QLineEdit* caixa = j.txtUtilizador;
    EXPECT_EQ(caixa->text(), longo) << "the name the program fills in stays whole";

    // The user can shorten it, never lengthen it.
    QTest::keyClick(caixa, Qt::Key_End);
    QTest::keyClicks(caixa, "x");
    EXPECT_EQ(caixa->text(), longo);
    QTest::keyClick(caixa, Qt::Key_Backspace);
    QTest::keyClicks(caixa, "a");
    // After Backspace 24 characters remain, still over 20, so the typed letter is refused. The
    // name itself ends in "a": had the key been accepted, the box would hold the full name again.
    EXPECT_EQ(caixa->text(), longo.chopped(1));
    QTest::keyClicks(caixa, "a");
    EXPECT_EQ(caixa->text(), longo.chopped(1));

    // Emptied, the box is filled again on arrival, whole.
    caixa->clear();
    j.RecuaPasso();
    j.AvancaPasso();
    EXPECT_EQ(caixa->text(), longo);
    j.txtPassword->setText("chave");
    // The login only succeeds if the 25 characters reach the adapter, since the user was created
    // under the whole name.
    j.AvancaPasso();
    EXPECT_EQ(j.PassoActual, 4) << "that user logs in";
    EXPECT_TRUE(mCaixas->Caixas().empty());

    // What the user types or pastes stops at 20 characters.
    j.RecuaPasso();
    ASSERT_EQ(j.PassoActual, 3);
    caixa->selectAll();
    // The first key replaces the selection, so the text drops from 25 characters to 1 and grows
    // again up to the limit: "administradora.finan".
    QTest::keyClicks(caixa, longo);
    EXPECT_EQ(caixa->text(), longo.left(20));
    caixa->clear();
    QApplication::clipboard()->setText(longo);
    // A paste arrives in one piece instead of key by key. It is cut to the first 20 characters,
    // not refused as a whole.
    QTest::keySequence(caixa, QKeySequence::Paste);
    EXPECT_EQ(caixa->text(), longo.left(20));
}

TEST_F(AssistenteTeste, LoginRefusalsShowTheAdaptersMessageAlone)
{
    mInstalacao->Utilizador(mComUtilizadores, "joana", "joana", false);
    // Created as an administrator but inactive, so that inactivity is the only possible reason for
    // refusal. The user joana is the reverse: active, but no administrator.
    mInstalacao->Utilizador(mComUtilizadores, "ines", "ines", true, false);
    frmWizard2000& j = Abre();
    j.AvancaPasso();
    j.AvancaPasso();
    ASSERT_EQ(j.PassoActual, 3);
    struct Caso {
        QString utilizador, password;
        int32_t texto;
    } casos[] = {
        {"", "x", 8106},                   // empty box: the adapter is not asked
        {"ninguem", "x", 8123},            // unknown user
        {mAdministrador, "errada", 8124},  // wrong password
        {mAdministrador, "", 8124},        // an empty password is passed as it is
        {"ines", "ines", 1712},            // inactive
        {"joana", "joana", 8122},          // not an administrator
        {mAdministrador, "SEGREDO", 8124},  // passwords keep their letter case
    };
    // The cases share one window on page 3, so each also shows that an earlier refusal leaves
    // nothing behind that changes the next answer.
    for (const auto& c : casos) {
        mCaixas->Limpa();
        j.txtUtilizador->setText(c.utilizador);
        j.txtPassword->setText(c.password);
        j.AvancaPasso();
        EXPECT_EQ(j.PassoActual, 3) << c.utilizador.toStdString() << "/" << c.password.toStdString();
        EXPECT_EQ(mCaixas->Textos(), std::vector<QString>{Texto(c.texto)}) << c.utilizador.toStdString();
        // The focus returns to the user box even when the password was the wrong part.
        EXPECT_EQ(j.focusWidget(), j.txtUtilizador);
        EXPECT_EQ(j.txtUtilizador->text(), c.utilizador) << "both boxes keep their contents";
        EXPECT_EQ(j.txtPassword->text(), c.password);
    }
    mCaixas->Limpa();
    j.txtUtilizador->setText(mAdministrador);
    // The same user in the same window, now with the password in its right letter case, gets
    // through after seven refusals.
    j.txtPassword->setText("segredo");
    j.AvancaPasso();
    EXPECT_EQ(j.PassoActual, 4);
    EXPECT_TRUE(mCaixas->Caixas().empty());
}

TEST_F(AssistenteTeste, TheListShowsEveryCompanyTickedWithCodeAndName)
{
    frmWizard2000& j = Abre();
    j.AvancaPasso();
    j.AvancaPasso();
    j.txtPassword->setText("segredo");
    j.AvancaPasso();
    ASSERT_EQ(j.PassoActual, 4);
    QTreeWidget* lv = j.lvEmpresas;
    ASSERT_EQ(lv->columnCount(), 2);
    EXPECT_EQ(lv->headerItem()->text(0), Texto(1962));
    EXPECT_EQ(lv->headerItem()->text(1), Texto(376));
    EXPECT_EQ(lv->columnWidth(0), 100);
    EXPECT_EQ(lv->columnWidth(1), 267);
    ASSERT_EQ(lv->topLevelItemCount(), 3);
    EXPECT_EQ(TextoLinha(0, 0), "E01");
    EXPECT_EQ(TextoLinha(0, 1), "Alfa Comercial");
    // The row's key is "E" followed by the code, so code E01 gives EE01. It is kept in the user
    // data of column 0, apart from the text shown.
    EXPECT_EQ(lv->topLevelItem(0)->data(0, Qt::UserRole).toString(), "EE01");
    EXPECT_EQ(lv->topLevelItem(2)->data(0, Qt::UserRole).toString(), "EE10");
    EXPECT_EQ(LinhasMarcadas(), 3);
    // The window's own count must agree with the ticks read from the list.
    EXPECT_EQ(j.ContaEmpresasSeleccionadas(), 3);
    EXPECT_FALSE(lv->topLevelItem(0)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(lv->topLevelItem(0)->icon(0).isNull());
    EXPECT_EQ(j.focusWidget(), lv);
}

TEST_F(AssistenteTeste, TheThirdLineListsEachFiscalYearWithItsOwnKey)
{
    const orv::Instancia contab = mInstalacao->Instancia("C", mInstalacao->Catalogo().Instancias().empty() ? 0 : 1, "CONTAB");
    // One company code with two fiscal years must give two rows. The year is part of the key, as
    // EABC2025 and EABC2026; by code alone the second row would repeat the first one's key.
    mInstalacao->Exercicio(contab, "ABC", "Alfa Contabilidade", 2025);
    mInstalacao->Exercicio(contab, "ABC", "Alfa Contabilidade", 2026);
    frmWizard2000& j = Abre("/I CONTAB");
    j.AvancaPasso();
    EscolheVersao(14);
    j.AvancaPasso();
    // This instance was given no users, so the step goes from page 2 straight to page 4.
    ASSERT_EQ(j.PassoActual, 4) << (mCaixas->Caixas().empty() ? "" : mCaixas->Textos()[0].toStdString());
    QTreeWidget* lv = j.lvEmpresas;
    ASSERT_EQ(lv->columnCount(), 3);
    EXPECT_EQ(lv->headerItem()->text(1), Texto(255));
    EXPECT_EQ(lv->columnWidth(0), 80);
    EXPECT_EQ(lv->columnWidth(1), 40);
    EXPECT_EQ(lv->columnWidth(2), 247);
    // The three widths add up to 367, the same as the 100 and 267 of the layout with two columns.
    ASSERT_EQ(lv->topLevelItemCount(), 2);
    EXPECT_EQ(TextoLinha(0, 0), "ABC");
    EXPECT_EQ(TextoLinha(0, 1), "2025");
    EXPECT_EQ(TextoLinha(1, 1), "2026");
    EXPECT_EQ(TextoLinha(1, 2), "Alfa Contabilidade");
    EXPECT_EQ(lv->topLevelItem(0)->data(0, Qt::UserRole).toString(), "EABC2025");
    EXPECT_EQ(lv->topLevelItem(1)->data(0, Qt::UserRole).toString(), "EABC2026");
}

TEST_F(AssistenteTeste, AnEmptyInstanceGivesAnEmptyListThatNextRefuses)
{
    // An instance without companies is not an error on arrival: the page opens with its columns
    // and no message. The refusal comes only on Next, because there is no ticked company to run.
    mInstalacao->Instancia("A6", 1, "VAZIA");
    frmWizard2000& j = Abre("/I VAZIA");
    j.AvancaPasso();
    EscolheVersao(1);
    j.AvancaPasso();
    ASSERT_EQ(j.PassoActual, 4);
    EXPECT_EQ(j.lvEmpresas->topLevelItemCount(), 0);
    EXPECT_EQ(j.lvEmpresas->columnCount(), 2);
    EXPECT_TRUE(mCaixas->Caixas().empty());
    j.AvancaPasso();
    EXPECT_EQ(j.PassoActual, 4);
    EXPECT_EQ(mCaixas->Textos(), std::vector<QString>{Texto(3143)});
    EXPECT_EQ(j.focusWidget(), j.lvEmpresas);
}

TEST_F(AssistenteTeste, FillFailuresKeepTheRowsBeforeThem)
{
    auto dados = std::make_shared<MotorFalsoDados>();
    // Both factories share one data object, so each case sets the companies in a single place
    // whether it uses position 0 or position 14.
    FabricaMotorFalsa principal("MorvexA6.clsCriaMotorAdm", dados);
    FabricaMotorFalsa terceira("MorvexC.clsCriaMotorAdm", dados);
    // Filling stops at the first bad row: the earlier rows stay and the later ones are not read
    // in. In the first case A1 and A2 are listed, the second A1 repeats key EA1, and A3 is never
    // reached, which leaves 2 rows. The other cases are a code of four letters on the third line,
    // a repeated code and year, years outside -32768 to 32767, and a code with control characters.
    struct Caso {
        int posicao;
        std::vector<EmpresaFalsa> empresas;
        int linhas;
        const char* detalhe;
    } casos[] = {
        {0, {{"A1", "Um", {}}, {"A2", "Dois", {}}, {"A1", "Repetida", {}}, {"A3", "Tres", {}}}, 2, "EA1"},
        {14, {{"ABC", "Tres", 2025}, {"ABCD", "Quatro", 2025}}, 1, "ABCD"},
        {14, {{"ABC", "Tres", 2025}, {"ABC", "Outra vez", 2025}}, 1, "EABC2025"},
        {14, {{"ABC", "Tres", 2025}, {"ABD", "Quatro", 70000}, {"ABE", "Cinco", 2025}}, 1, "70000"},
        {14, {{"ABC", "Tres", 2025}, {"ABD", "Quatro", -40000}}, 1, "-40000"},
        // A code goes to the run as it is: one that cannot be shown as it is
        // is refused, by its shown form.
        {0, {{"A1", "Um", {}}, {"A\r\n2", "Dois", {}}, {"A3", "Tres", {}}}, 1, "A\uFFFD\uFFFD2"},
    };
    for (const auto& c : casos) {
        // Set before the window opens, as the list is filled from this data on arrival at page 4.
        dados->empresas = c.empresas;
        frmWizard2000& j = Abre();
        j.AvancaPasso();
        EscolheVersao(c.posicao);
        // Cleared just before the step that fills the list, so that the single box counted below
        // can only come from the fill.
        mCaixas->Limpa();
        j.AvancaPasso();
        // A failed fill still enters the page; the warning does not hold the window on page 2.
        ASSERT_EQ(j.PassoActual, 4);
        EXPECT_EQ(j.lvEmpresas->topLevelItemCount(), c.linhas) << c.detalhe;
        ASSERT_EQ(mCaixas->Caixas().size(), 1u);
        EXPECT_EQ(mCaixas->Caixas()[0].tipo, basSubs::TipoCaixa::Aviso);
        EXPECT_TRUE(mCaixas->Textos()[0].startsWith(Texto(8117) + "\r\n\r\n")) << mCaixas->Textos()[0].toStdString();
        EXPECT_TRUE(mCaixas->Textos()[0].contains(c.detalhe)) << mCaixas->Textos()[0].toStdString();
    }
}

TEST_F(AssistenteTeste, AFiscalYearBeyondSixteenBitsIsRefusedByValueAndNeverShownAsAnotherYear)
{
    // The catalog edited by hand: a year no 16-bit year can hold. The
    // platform refuses such a row on reading, naming it; the window shows
    // that refusal and never a wrong year.
    const orv::Instancia contab = mInstalacao->Instancia("C", 1, "CONTAB");
    // The bad row sits between two good ones, and the three start with the same year, so a value
    // other than 2025 in the year column can only be a mangled one.
    mInstalacao->Exercicio(contab, "AAA", "Antes", 2025);
    mInstalacao->Exercicio(contab, "BBB", "Errado", 2025);
    mInstalacao->Exercicio(contab, "CCC", "Depois", 2025);
    // Cut to 16 bits these would become 0, 25536 and 4464, numbers that could pass for a year in
    // the list.
    for (const int64_t ano : {int64_t{65536}, int64_t{-40000}, int64_t{70000}}) {
        // Written to the catalog with plain SQL, past the Exercicio helper. Each round overwrites
        // the value of the round before in the same row.
        mInstalacao->Catalogo().Bd().Executa(
            QStringLiteral("UPDATE fiscal_years SET year = %1 WHERE code = 'BBB'").arg(ano).toUtf8().constData());
        mCaixas->Limpa();
        frmWizard2000& j = Abre("/I CONTAB");
        j.AvancaPasso();
        EscolheVersao(14);
        j.AvancaPasso();
        ASSERT_EQ(j.PassoActual, 4) << ano;
        // The number of rows is left open; what counts is that no row that does appear carries
        // another year.
        for (int i = 0; i < j.lvEmpresas->topLevelItemCount(); ++i)
            EXPECT_EQ(TextoLinha(i, 1), "2025") << ano << ": no row shows another year";
        ASSERT_EQ(mCaixas->Caixas().size(), 1u) << ano;
        EXPECT_EQ(mCaixas->Caixas()[0].tipo, basSubs::TipoCaixa::Aviso);
        const QString aviso = mCaixas->Textos()[0];
        EXPECT_TRUE(aviso.contains("year " + QString::number(ano))) << aviso.toStdString();
    }
}

TEST_F(AssistenteTeste, SortingSharesOneDirectionAcrossColumns)
{
    // By code this company comes last, because "E9" sorts after "E10" as text, and by name it
    // comes first. The two sort columns therefore give clearly different orders.
    mInstalacao->Empresa(mComUtilizadores, "E9", "Aaa Primeira");
    frmWizard2000& j = Abre();
    j.AvancaPasso();
    j.AvancaPasso();
    j.txtPassword->setText("segredo");
    j.AvancaPasso();
    ASSERT_EQ(j.PassoActual, 4);
    EXPECT_EQ(CodigosDaLista(), (QStringList{"E01", "E02", "E10", "E9"}));
    // Columns are numbered from 1 here, whereas Qt's header sections below start at 0. The list
    // starts ascending and each click flips the direction before sorting.
    j.lvEmpresas_ColumnClick(1);
    EXPECT_EQ(CodigosDaLista(), (QStringList{"E9", "E10", "E02", "E01"})) << "the first click sorts descending, as text";
    j.lvEmpresas_ColumnClick(1);
    EXPECT_EQ(CodigosDaLista(), (QStringList{"E01", "E02", "E10", "E9"}));
    j.lvEmpresas_ColumnClick(1);
    j.lvEmpresas_ColumnClick(2);
    // The third click made the direction descending, so this fourth one makes it ascending
    // although column 2 was not sorted before. With a direction of its own the column would start
    // descending, with E9 last.
    EXPECT_EQ(CodigosDaLista(), (QStringList{"E9", "E01", "E02", "E10"})) << "by name, ascending: the direction flipped again";
    // A click on the heading itself goes the same way.
    QTest::mouseClick(j.lvEmpresas->header()->viewport(), Qt::LeftButton, {},
                      QPoint(j.lvEmpresas->header()->sectionPosition(0) + 5, 5));
    EXPECT_EQ(CodigosDaLista(), (QStringList{"E9", "E10", "E02", "E01"}));

    // A fill keeps the sort: Back to page 3 and Next again.
    j.RecuaPasso();
    // The password box still holds its text, so this step logs in again and refills the list. The
    // fifth click's descending order by code applies to the new rows.
    j.AvancaPasso();
    EXPECT_EQ(CodigosDaLista(), (QStringList{"E9", "E10", "E02", "E01"}));
}

TEST_F(AssistenteTeste, SelectAllInvertAndTheTicksAcrossPages)
{
    frmWizard2000& j = Abre();
    j.AvancaPasso();
    EscolheVersao(1);
    j.AvancaPasso();
    ASSERT_EQ(j.PassoActual, 4);
    j.ABar_ToolClick("mnuSelectAll");
    EXPECT_EQ(LinhasMarcadas(), 2) << "select all on a ticked list changes nothing";
    j.ABar_ToolClick("mnuInvert");
    EXPECT_EQ(LinhasMarcadas(), 0);
    j.ABar_ToolClick("mnuinvert");
    j.ABar_ToolClick("MNUSELECTALL");
    // Either name, if accepted, would have ticked both rows, so a count of 0 shows that both were
    // ignored.
    EXPECT_EQ(LinhasMarcadas(), 0) << "tool names are compared with their case";
    // One ticked and one unticked row make the double inversion meaningful: a command that set
    // both rows alike would not bring this mix back.
    j.lvEmpresas->topLevelItem(1)->setCheckState(0, Qt::Checked);
    j.InverteSeleccaoEmpresas();
    j.InverteSeleccaoEmpresas();
    EXPECT_EQ(j.lvEmpresas->topLevelItem(0)->checkState(0), Qt::Unchecked) << "invert twice restores the ticks";
    EXPECT_EQ(j.lvEmpresas->topLevelItem(1)->checkState(0), Qt::Checked);

    j.AvancaPasso();
    ASSERT_EQ(j.PassoActual, 5);
    j.RecuaPasso();
    EXPECT_EQ(j.lvEmpresas->topLevelItem(0)->checkState(0), Qt::Unchecked) << "Back from page 5 keeps the ticks";
    // This instance has no login page, so Back leads from page 4 to page 2. The Next that follows
    // reads the companies again and ticks them, dropping the user's choice.
    j.RecuaPasso();
    j.AvancaPasso();
    EXPECT_EQ(LinhasMarcadas(), 2) << "Next from the page before fills the list anew";
}

TEST_F(AssistenteTeste, TheRightButtonOpensTheCompanyMenu)
{
    frmWizard2000& j = Abre();
    std::vector<QMenu*> abertos;
    // Puts a recorder in place of the call that opens the menu, so the test can see which menu was
    // asked for without one popping up and waiting for a choice.
    j.AbreMenu = [&](QMenu* menu) { abertos.push_back(menu); };
    j.AvancaPasso();
    EscolheVersao(1);
    j.AvancaPasso();
    QWidget* area = j.lvEmpresas->viewport();
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(abertos.empty());
    // The menu belongs to the list as a whole: it opens even where there is no row under the
    // pointer.
    QTest::mouseClick(area, Qt::RightButton, {}, QPoint(area->width() - 5, area->height() - 5));  // below the rows
    ASSERT_EQ(abertos.size(), 1u);
    EXPECT_EQ(abertos[0], j.PopEmpresas);
    // Qt counts the separator as an action, hence four. The object names of the others matter
    // because the tool commands are chosen by such names, as with mnuInvert in ABar_ToolClick.
    ASSERT_EQ(j.PopEmpresas->actions().size(), 4);
    EXPECT_EQ(j.PopEmpresas->actions()[0]->objectName(), "mnuSelectAll");
    EXPECT_EQ(j.PopEmpresas->actions()[1]->objectName(), "mnuInvert");
    EXPECT_TRUE(j.PopEmpresas->actions()[2]->isSeparator());
    EXPECT_EQ(j.PopEmpresas->actions()[3]->objectName(), "mnuSelectFailed");
}

TEST_F(AssistenteTeste, SpaceTicksTheCurrentRowWhicheverColumnIsCurrent)
{
    // Two companies, so that the test can tell the current row from the other: Space must change
    // row 1 and leave row 0 ticked.
    const orv::Instancia contab = mInstalacao->Instancia("C", 1, "CONTAB");
    mInstalacao->Exercicio(contab, "ABC", "Alfa Contabilidade", 2025);
    mInstalacao->Exercicio(contab, "XYZ", "Xis", 2025);
    struct Caso {
        const char* nome;
        QString linhaComando;
        int posicao;
        int colunas;
    } casos[] = {{"code and name", QString(), 1, 2}, {"third line: code, year and name", "/I CONTAB", 14, 3}};
    for (const Caso& c : casos) {
        frmWizard2000& j = Abre(c.linhaComando);
        j.AvancaPasso();
        EscolheVersao(c.posicao);
        ASSERT_TRUE(AvancaAte(4)) << c.nome;
        ASSERT_EQ(j.lvEmpresas->columnCount(), c.colunas) << c.nome;
        j.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&j));
        ASSERT_EQ(QApplication::focusWidget(), j.lvEmpresas);
        for (int coluna = 0; coluna < c.colunas; ++coluna) {
            SCOPED_TRACE(std::string(c.nome) + ", column " + std::to_string(coluna));
            // The tick belongs to column 0 alone. Qt by itself toggles the check state of the
            // current cell, so with another column current the key would do nothing unless the
            // list passes it on to the row's tick.
            j.lvEmpresas->setCurrentIndex(j.lvEmpresas->model()->index(1, coluna));
            QTest::keyClick(j.lvEmpresas, Qt::Key_Space);
            EXPECT_EQ(Marcas(), (std::vector<bool>{true, false}));
            QTest::keyClick(j.lvEmpresas, Qt::Key_Space);
            // The second press restores the tick, so each column starts from the same state of two
            // ticked rows.
            EXPECT_EQ(Marcas(), (std::vector<bool>{true, true}));
        }
    }
}
