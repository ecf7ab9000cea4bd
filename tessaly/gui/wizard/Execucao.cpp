// Page 6's run: the window gathers the ticked rows and the text, runs them
// on a thread of its own, and shows the progress the run reports; Cancel,
// Esc or closing the window meanwhile asks to stop it.
#include "contract/Erro.h"
#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"
#include "tessaly/core/orchestration/ConducaoRun.h"
#include "tessaly/core/orchestration/ResumoRun.h"
#include "tessaly/core/run/RecolhaLinhas.h"
#include "tessaly/core/run/TabelaVersoes.h"
#include "tessaly/gui/wizard/ExecucaoFundo.h"
#include "tessaly/gui/wizard/Pergunta.h"
#include "tessaly/gui/wizard/PerguntaPassword.h"
#include "tessaly/gui/wizard/RelatorioJanela.h"
#include "tessaly/gui/wizard/frmWizard2000.h"

#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <exception>
#include <optional>

using namespace tessaly;

namespace {
// How often the window shows the run's latest figure: 10 times a second,
// as often as a name can be read and the bar still moves smoothly. Each
// showing wakes the window's thread, repaints the label and the bar and
// sends them to the display, about 0.8 ms on the processor the run shares
// with it: at 25 a second that was 2 % of a run over SQLite companies, at a
// screen's pace (15 ms) 3 %.
constexpr std::chrono::milliseconds kIntervaloProgresso{100};

// The window's face of a run: its progress left for the window's thread to
// take, the work on a thread of its own, its report beside its log.
class ConducaoJanela final : public ConducaoRun {
public:
    ConducaoJanela(const PedidoRun& pedido, const std::vector<EmpresaMarcada>& marcadas, ProgressoPendente& progresso,
                   std::function<void()> semMaisPerguntas)
        : ConducaoRun(pedido, marcadas), mProgresso(progresso), mSemMaisPerguntas(std::move(semMaisPerguntas))
    {
    }

protected:
    void Progresso(const QString& texto, int16_t percentagem) override { mProgresso.Actualiza(texto, percentagem); }
    void LogEscrito(const QString&) override { mSemMaisPerguntas(); }
    void Executa(const std::function<void()>& trabalho) override
    {
        ExecutaEmFundo([&] {
            const auto terminado = qScopeGuard(mSemMaisPerguntas);
            trabalho();
        });
    }
    // Written whenever the log is.
    bool GravaRelatorio(const Relatorio& relatorio, const QString& caminhoLog) override
    {
        if (!caminhoLog.isEmpty()) GravaRelatorioJanela(caminhoLog, relatorio);
        return true;
    }

private:
    ProgressoPendente& mProgresso;
    std::function<void()> mSemMaisPerguntas;
};
}  // namespace

void frmWizard2000::ExecutaInstrucoes(std::size_t& processadas, const QString& ficheiroRecolha)
{
    std::vector<EmpresaMarcada> marcadas;
    std::vector<QTreeWidgetItem*> linhas;
    for (int i = 0; i < lvEmpresas->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lvEmpresas->topLevelItem(i);
        if (item->checkState(0) != Qt::Checked) continue;
        marcadas.push_back({item->data(0, Qt::UserRole).toString(), item->text(1), item->text(2)});
        linhas.push_back(item);
    }
    // Held for the whole run: no room left over from their growth.
    marcadas.shrink_to_fit();
    linhas.shrink_to_fit();
    // When the run stops, the companies the text reached lose their tick, so
    // that Finish again runs it only where it has not run.
    const int excepcoes = std::uncaught_exceptions();
    const auto desmarca = qScopeGuard([&] {
        if (std::uncaught_exceptions() > excepcoes)
            for (std::size_t i = 0; i < processadas; ++i) linhas[i]->setCheckState(0, Qt::Unchecked);
    });
    PedidoRun pedido;
    pedido.entrada = EntradaDoNumero(VersaoSeleccionada);
    pedido.instancia = Versoes.Com(VersaoSeleccionada, [](auto& adaptador, auto) { return adaptador.Instancia(); });
    // The gathered rows' new file, beside its name, before anything runs.
    std::optional<RecolhaLinhas> recolha;
    if (!ficheiroRecolha.isEmpty()) recolha.emplace(ficheiroRecolha);
    pedido.recolha = recolha ? &*recolha : nullptr;
    const TextosParagemJanela textosParagem = TextosParagemJanela::DoIdioma();
    mTextoAParar = Texto(8143);
    // From the run's thread, once its log is written or its work is over:
    // nothing is left to stop, so a question still open is closed as No
    // before the log is opened, and none is asked from then on.
    const auto semMaisPerguntas = [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                mConducao = nullptr;
                mTextosParagem = nullptr;
                FechaPergunta();
            },
            Qt::BlockingQueuedConnection);
    };
    // Asked by the run's thread, shown by the window's, which the run waits
    // for; Cancel stops the run before its first company as a user's stop.
    const TextosPassword textosPassword = TextosPassword::DoIdioma();
    pedido.pedePassword = [this, &textosPassword](const QString& utilizador) {
        std::optional<QString> password;
        const auto pede = [&] {
            password = PedePasswordFonte(textosPassword, utilizador);
            if (!password && mConducao) mConducao->Da(PassoParagem::Parar);
        };
        if (QThread::currentThread() == thread())
            pede();
        else
            QMetaObject::invokeMethod(this, pede, Qt::BlockingQueuedConnection);
        return password ? std::move(*password) : QString();
    };
    ProgressoPendente progresso;
    ConducaoJanela conducao(pedido, marcadas, progresso, semMaisPerguntas);
    mConducao = &conducao;
    mTextosParagem = &textosParagem;
    const auto semParagem = qScopeGuard([this] {
        mConducao = nullptr;
        mTextosParagem = nullptr;
    });

    // The run goes on its own thread and only leaves its figures behind; the
    // window shows the latest at its own pace, never holding the run up,
    // and the last one when the run ends.
    const QString texto = DaTextoSQL();
    const auto mostra = [&] {
        if (const auto ultima = progresso.Toma()) ActualizaProgresso(ultima->first, ultima->second);
    };
    QTimer relogio;
    relogio.setInterval(kIntervaloProgresso);
    QObject::connect(&relogio, &QTimer::timeout, this, mostra);
    relogio.start();
    const auto fim = qScopeGuard(mostra);
    const FimRun terminado = conducao.Corre(Versoes, texto);
    processadas = terminado.processadas;
    // A stop the user asked for ends the run as a finished one; any other
    // stop goes on to the window's warning.
    if (terminado.erro) throw *terminado.erro;
    MostraResumo(conducao.Dados());
}

void frmWizard2000::MostraResumo(const Relatorio& relatorio)
{
    // Only a run with failures says its counts: one look, however long the log.
    if (const QString resumo = ResumoFalhas(relatorio); !resumo.isEmpty()) basSubs::MostraMensagem(resumo);
}

void frmWizard2000::PedeParagem()
{
    // The first request stops after the current company; once asked, a
    // request while a company's text runs offers to interrupt it, and once
    // its engine has not answered that, to leave the run. Nothing here looks
    // a text up or touches the current error: the run's thread owns both
    // meanwhile.
    if (!mConducao || !mTextosParagem) return;
    const TextosParagemJanela& t = *mTextosParagem;
    const PassoParagem passo = mConducao->ProximoPasso();
    const QString* pergunta = passo == PassoParagem::Parar         ? &t.depoisDaActual
                              : passo == PassoParagem::Interromper ? &t.interrompe
                              : passo == PassoParagem::Abandonar   ? &t.abandona
                                                                   : nullptr;
    // The run may have ended while the question was open (mConducao gone):
    // it is then let end.
    if (!pergunta || !PerguntaSimNao(*pergunta, t.sim, t.nao) || !mConducao) return;
    // The cancel is made on a thread of its own: an engine that never
    // answers it holds neither this thread nor the window. Leaving writes the
    // log and the report and ends the process.
    mConducao->Da(passo);
    if (passo == PassoParagem::Parar) MostraLinhaProgresso();
}

void frmWizard2000::ActualizaProgresso(const QString& texto, int16_t percentagem)
{
    // On the window's thread, with the latest figure the run reports: while
    // a company's text runs, that company and its figure are what shows.
    mLinhaProgresso = texto;
    MostraLinhaProgresso();
    pbarProgresso->setValue(percentagem);
}

void frmWizard2000::MostraLinhaProgresso()
{
    // While a stop waits for the current company, the label says so around
    // the company's line; a line too long for the label ends in "…", as the
    // company list shows it.
    QString antes, depois;
    if (mConducao && mConducao->ParagemPedida()) {
        const qsizetype lugar = mTextoAParar.indexOf(QLatin1String("@1@"));
        antes = lugar < 0 ? mTextoAParar + QLatin1Char(' ') : mTextoAParar.left(lugar);
        if (lugar >= 0) depois = mTextoAParar.mid(lugar + 3);
    }
    const QFontMetrics medida(lblProgresso->font());
    const int largura = lblProgresso->contentsRect().width() - medida.horizontalAdvance(antes + depois);
    lblProgresso->setText(antes + medida.elidedText(mLinhaProgresso, Qt::ElideRight, std::max(largura, 0)) + depois);
}
