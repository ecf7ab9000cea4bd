// The wizard's one window: six pages behind a fixed row of Back, Next and
// Cancel, laid out in twips as designed. Member functions live in one file
// per page concern; logic that needs no widget lives beside them in files of
// its own.
#pragma once

#include "tessaly/core/run/AdaptadoresVersao.h"
#include "tessaly/core/run/TextoEditor.h"

#include <QDialog>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tessaly {
class BarraFerramentas;
class ConducaoRun;
struct TextosParagemJanela;
struct Relatorio;
}
class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;

class frmWizard2000 : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString Tag MEMBER mTag)

public:
    // `linhaComando`: the text after the program's name on its command line.
    explicit frmWizard2000(const QString& linhaComando, QWidget* pai = nullptr);
    ~frmWizard2000() override;

    // ---- Shell and navigation
    void MostraPasso(int16_t passo);
    void AvancaPasso();
    void RecuaPasso();
    bool ValidaPasso(int16_t passo);
    int16_t ProximoPasso(int16_t passo);
    void EntraPasso(int16_t passo, bool avancando);
    // The focus to page `passo`'s first control, or to the default button.
    void FocaPasso(int16_t passo);
    void MostraProgresso(bool visivel);
    bool Finaliza();
    bool ExisteEmpresaSeleccionada();
    void LibertaVersoes();
    void Botao_Click(int indice);
    // True while a run lasts: Cancel, Esc and closing ask to stop it instead.
    bool EmExecucao() const { return mEmExecucao; }

    // ---- Start-up
    void PreparaAssistente();
    void CarregaTitulos();
    void ConfiguraAssistente();
    void LeLinhaComando();

    // ---- Release and instance
    void CarregaVersoes();
    int32_t DaVersaoSeleccionada();
    bool InicializaVersao(int32_t entrada);

    // ---- Company list
    void CarregaEmpresas();
    void SeleccionaTodasEmpresas();
    void InverteSeleccaoEmpresas();
    // Ticks exactly the companies the last run of this entry and instance
    // left failed or not run (its report); greys the command without one.
    void MarcaFalhadasUltimoRun();
    void ActualizaMenuEmpresas();
    int16_t ContaEmpresasSeleccionadas();
    void lvEmpresas_ColumnClick(int coluna);
    void ABar_ToolClick(const QString& nomeFerramenta);

    // ---- Statement editor
    void AbreFicheiroSQL();
    void GravaFicheiroSQL();
    void ExecutaEdicao(int16_t comando);
    // The SQL text as it runs and is saved (not the box's plain text).
    QString DaTextoSQL() const;

    // ---- Bulk run
    // `processadas`: how many ticked companies the text reached, on return
    // and when the run raises alike (those are then unticked).
    // `ficheiroRecolha`: where the rows the text returns are gathered; empty: nowhere.
    void ExecutaInstrucoes(std::size_t& processadas, const QString& ficheiroRecolha = QString());
    // Shows the run's last company line in the progress label, cut to fit,
    // saying so when a stop waits for that company.
    void MostraLinhaProgresso();
    void ActualizaProgresso(const QString& texto, int16_t percentagem);
    // During a run: asks whether to stop after the current company, or, once
    // asked, whether to interrupt the text running now, or, once the engine
    // has not answered an interruption for a while, whether to leave the run.
    void PedeParagem();
    // After a run with failures: how many companies succeeded, failed and were not run.
    void MostraResumo(const tessaly::Relatorio& relatorio);

    // ---- Gathering the rows the text returns (page 6)
    void EscolheFicheiroRecolha();
    // Ticked, the file the rows go to, as an absolute path (a name alone is
    // in the home folder); empty when unticked. Ticked without a name, says
    // so and gives nothing.
    std::optional<QString> DaFicheiroRecolha();
    // Whether the run's log, its report beside it and the gathered rows'
    // file `recolha` (empty: none) can all be written, each at a name of its
    // own; the first that cannot is said, with its reason.
    bool SaidasAceites(const QString& recolha);

    // ---- Fields
    int16_t PassoActual = 0;
    std::array<QString, 5> TitulosPassos;
    std::array<QString, 5> DescricoesPassos;
    std::vector<int16_t> HistoricoPassos;
    int32_t VersaoSeleccionada = 0;
    tessaly::AdaptadoresVersao Versoes;
    QString NomeInstancia = QStringLiteral("DEFAULT");

    // ---- Controls (named as designed)
    std::array<QPushButton*, 3> Botao{};
    QWidget* Header = nullptr;
    QLabel* HeaderTitle = nullptr;
    QLabel* HeaderSubTitle = nullptr;
    QLabel* HeaderGraphic = nullptr;
    std::array<QFrame*, 4> Linha{};
    std::array<QWidget*, 4> PainelEstado{};
    QLabel* WelcomeWater = nullptr;
    QWidget* WelcomeBack = nullptr;
    QWidget* CompletionBack = nullptr;
    QTabWidget* TabWizard = nullptr;
    tessaly::BarraFerramentas* ABar = nullptr;
    QMenu* PopEmpresas = nullptr;
    QMenu* PopTXT = nullptr;

    QLabel* WelcomeMsg = nullptr;
    std::array<QLabel*, 2> Introd{};
    QLabel* lblVersao = nullptr;
    std::array<QLabel*, 4> Label1{};
    std::array<QGroupBox*, 2> Frame1{};
    QLabel* lblLinha = nullptr;
    QComboBox* cbVersao = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtInstancia = nullptr;
    std::array<QLabel*, 2> Label2{};
    QLineEdit* txtUtilizador = nullptr;
    QLineEdit* txtPassword = nullptr;
    QTreeWidget* lvEmpresas = nullptr;
    QPlainTextEdit* txtQuerySQL = nullptr;
    QToolButton* cmdOpers = nullptr;
    QLabel* CompletionMsg = nullptr;
    std::array<QLabel*, 4> Lbl{};  // indices 0 and 3 exist, as designed
    QGroupBox* fraProgresso = nullptr;
    QLabel* lblProgresso = nullptr;
    QProgressBar* pbarProgresso = nullptr;
    QCheckBox* chkRecolha = nullptr;
    QLineEdit* txtRecolha = nullptr;
    QToolButton* cmdRecolha = nullptr;

    // How a pop-up menu opens: at the mouse pointer. Tests replace it.
    std::function<void(QMenu*)> AbreMenu;

public slots:
    void done(int resultado) override;
    void reject() override;

protected:
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objecto, QEvent* evento) override;

private:
    // Runs an event's handler so that no failure escapes into the event loop:
    // what the handler did not report itself is shown as a warning.
    template <typename F>
    void Protegido(F&& accao);
    static void MostraFalhaInesperada();

    void Desenha();
    void DesenhaPagina1e6();
    void DesenhaPaginaVersoes();
    void DesenhaPaginaLogin();
    void DesenhaPaginaEmpresas();
    void DesenhaPaginaEditor();
    void DesenhaMenus();
    // The page checks of Next, one per page that has one.
    bool ValidaVersao();
    bool ValidaLogin();
    bool ValidaTextoSQL();
    QString Texto(int32_t numero) const;
    // For failure paths: the text, or the empty text when it cannot be had.
    QString TextoSeguro(int32_t numero) const;

    QString mTag = QStringLiteral("-1");
    QString mLinhaComando;
    bool mEmExecucao = false;
    // The run under way, while it can still be stopped; nullptr otherwise.
    tessaly::ConducaoRun* mConducao = nullptr;
    const tessaly::TextosParagemJanela* mTextosParagem = nullptr;  // while mConducao is set
    // The company list's sort state: on or off, key column, direction.
    bool mOrdenado = false;
    int mColunaOrdem = 0;
    bool mDescendente = false;
    // What the editor loaded, for the text that runs.
    tessaly::TextoEditor mTextoSQL;
    // The run's progress: the last company line it reported, whole, and the
    // text (8143) that says a stop waits for that company.
    QString mLinhaProgresso;
    QString mTextoAParar;
    // When the run last let the window repaint.
};

template <typename F>
void frmWizard2000::Protegido(F&& accao)
{
    try {
        accao();
    } catch (...) {
        MostraFalhaInesperada();
    }
}
