/*
 * Drives the wizard window against a throwaway installation, with message boxes, the viewer launch
 * and questions replaced by recorders. SetUp builds the data and the replacements, Abre creates
 * the window, and the other helpers act on it or read it, so Abre or ChegaAoFim must come before
 * those that use mJanela. TearDown takes everything down in an order that keeps the replacements
 * in place until the window is gone.
 */
#include "AssistenteTeste.h"

#include "platform/components/Componentes.h"
#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <iostream>
#include <QTreeWidget>

void AssistenteTeste::SetUp()
{
    orv::RegistaComponentes();
    // As start-up sets it, for the tests that run without a window.
    basSubs::lngIdioma = StdGlobalizacao::DaIdiomaUtilizador();
    mTmpdirAnterior = qgetenv("TMPDIR");
    // Set before the installation is made, so that its temporary folder, too, is created inside
    // mTemporaria.
    qputenv("TMPDIR", mTemporaria.path().toUtf8());
    mInstalacao = std::make_unique<InstalacaoTeste>();
    mAdministrador = basSubs::DaNomeUtilizador();
    mComUtilizadores = mInstalacao->Instancia("A6", 0, "DEFAULT");
    mInstalacao->Utilizador(mComUtilizadores, mAdministrador, "segredo", true);
    mInstalacao->Empresa(mComUtilizadores, "E01", "Alfa Comercial");
    mInstalacao->Empresa(mComUtilizadores, "E02", "Beta Industrial");
    mInstalacao->Empresa(mComUtilizadores, "E10", "Gama Servicos");
    mSemUtilizadores = mInstalacao->Instancia("A6", 1, "DEFAULT");
    mInstalacao->Empresa(mSemUtilizadores, "P1", "Delta");
    mInstalacao->Empresa(mSemUtilizadores, "P2", "Epsilon");
    mCaixas = std::make_unique<CapturaCaixas>();
    // Records the program and its arguments as one list, even when the launch is to fail.
    // mLancadorFalha is read at each call, so a test can change it after SetUp.
    mLancador.emplace([this](const QString& programa, const QStringList& argumentos, QString* razao) {
        mLancamentos.push_back(QStringList{programa} + argumentos);
        if (mLancadorFalha && razao) *razao = QStringLiteral("no viewer here");
        return !mLancadorFalha;
    });
    mPerguntador.emplace([this](const QString& texto, const QString& sim, const QString& nao) {
        mPerguntas.push_back(texto);
        mLegendasPergunta = {sim, nao};
        // With no mResposta set, every question is answered no.
        return mResposta && mResposta(texto);
    });
}

void AssistenteTeste::TearDown()
{
    // A failed test says what the boxes said.
    if (HasFailure() && mCaixas)
        for (const auto& c : mCaixas->Caixas()) std::cerr << "box: " << c.texto.toStdString() << "\n";
    if (HasFailure() && orv::ErroActual().Numero)
        std::cerr << "current error: " << orv::ErroActual().Numero << " " << orv::ErroActual().Descricao.toStdString() << "\n";
    // The window goes first, while boxes and questions are still captured: anything it raises on
    // closing must not reach a real dialog. The installation goes after all of them.
    mJanela.reset();
    mPerguntador.reset();
    mLancador.reset();
    mCaixas.reset();
    mInstalacao.reset();
    qputenv("TMPDIR", mTmpdirAnterior);
    orv::LimpaErroActual();
}

frmWizard2000& AssistenteTeste::Abre(const QString& linhaComando)
{
    // On a second call the new window is built before the old one is destroyed.
    mJanela = std::make_unique<frmWizard2000>(linhaComando);
    mJanela->show();
    return *mJanela;
}

QString AssistenteTeste::Texto(int32_t numero)
{
    return StdGlobalizacao::DaTextoRecurso("ADM", numero, basSubs::lngIdioma);
}

// Tells the page from which widgets are hidden: the welcome page is 1, the four panels are 2 to 5,
// the completion page is 6, and 0 means none. WelcomeWater is shared by pages 1 and 6, so the
// second widget decides. isHidden, unlike isVisible, does not depend on the parent window being
// shown.
int AssistenteTeste::PaginaVisivel() const
{
    const frmWizard2000& j = *mJanela;
    if (!j.WelcomeWater->isHidden() && !j.WelcomeBack->isHidden()) return 1;
    if (!j.WelcomeWater->isHidden() && !j.CompletionBack->isHidden()) return 6;
    for (int i = 0; i < 4; ++i)
        if (!j.PainelEstado[i]->isHidden()) return i + 2;
    return 0;
}

void AssistenteTeste::EscolheVersao(int posicao)
{
    mJanela->cbVersao->setCurrentIndex(posicao);
}

bool AssistenteTeste::AvancaAte(int16_t passo)
{
    // As a user goes: a click on Next, found by its name.
    auto* seguinte = mJanela->findChild<QPushButton*>(QStringLiteral("Botao_1"));
    if (!seguinte) return false;
    while (mJanela->PassoActual < passo) {
        const int16_t antes = mJanela->PassoActual;
        QTest::mouseClick(seguinte, Qt::LeftButton);
        // A click that leaves the step unchanged means the wizard refused to go on; without this
        // exit the loop would never end.
        if (mJanela->PassoActual == antes) return false;
    }
    // False also when the wizard was already past passo, or jumped over it.
    return mJanela->PassoActual == passo;
}

int AssistenteTeste::LinhasMarcadas() const
{
    int n = 0;
    for (int i = 0; i < mJanela->lvEmpresas->topLevelItemCount(); ++i)
        n += mJanela->lvEmpresas->topLevelItem(i)->checkState(0) == Qt::Checked;
    return n;
}

std::vector<bool> AssistenteTeste::Marcas() const
{
    std::vector<bool> m;
    for (int i = 0; i < mJanela->lvEmpresas->topLevelItemCount(); ++i)
        m.push_back(mJanela->lvEmpresas->topLevelItem(i)->checkState(0) == Qt::Checked);
    return m;
}

QString AssistenteTeste::TextoLinha(int linha, int coluna) const
{
    // linha must be an existing row, as topLevelItem gives null outside the list.
    return mJanela->lvEmpresas->topLevelItem(linha)->text(coluna);
}

QStringList AssistenteTeste::CodigosDaLista() const
{
    QStringList codigos;
    for (int i = 0; i < mJanela->lvEmpresas->topLevelItemCount(); ++i) codigos << TextoLinha(i, 0);
    return codigos;
}

// Walks the wizard from opening to step 6. A failed ASSERT returns only from this helper, so a
// caller that goes on must check for a fatal failure itself.
void AssistenteTeste::ChegaAoFim(const std::vector<bool>& marcas, const QString& sql, int posicao, const QString& linhaComando)
{
    frmWizard2000& j = Abre(linhaComando);
    j.AvancaPasso();
    EscolheVersao(posicao);
    ASSERT_TRUE(AvancaAte(4));
    // One mark per row is required, since the loop below uses the index of each mark as a row
    // number.
    ASSERT_EQ(j.lvEmpresas->topLevelItemCount(), static_cast<int>(marcas.size()));
    // Each row is set either way, so the result does not depend on what the wizard had ticked.
    for (size_t i = 0; i < marcas.size(); ++i)
        j.lvEmpresas->topLevelItem(static_cast<int>(i))->setCheckState(0, marcas[i] ? Qt::Checked : Qt::Unchecked);
    ASSERT_TRUE(AvancaAte(5));
    // Filled in at step 5, before the click that leaves it.
    j.txtQuerySQL->setPlainText(sql);
    ASSERT_TRUE(AvancaAte(6));
}
