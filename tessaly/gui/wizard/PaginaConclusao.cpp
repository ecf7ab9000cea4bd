// Page 6's choice of gathering the rows the text returns into one file.
#include "contract/Erro.h"
#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"
#include "tessaly/core/log/clsLog.h"
#include "tessaly/core/orchestration/RelatorioDoLog.h"
#include "tessaly/core/orchestration/TextoSaidas.h"
#include "tessaly/core/system/DestinoEscrita.h"
#include "tessaly/gui/wizard/RelatorioJanela.h"
#include "tessaly/gui/wizard/DialogosFicheiro.h"
#include "tessaly/gui/wizard/frmWizard2000.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>

using namespace tessaly;

namespace {

// Turns the name typed or picked for the gathered rows into a full path, and checks the run's
// outputs before anything runs. Finaliza calls DaFicheiroRecolha first and hands its path to
// SaidasAceites; a refusal from either shows a message and keeps the window on page 6. The picker
// only fills the text box, so a picked name is read back like a typed one.
const QString kFiltroRecolha = QStringLiteral("CSV (*.csv)|*.csv|JSON lines (*.jsonl)|*.jsonl");

}  // namespace

void frmWizard2000::EscolheFicheiroRecolha()
{
    const DefinicoesDialogo definicoes{Texto(8147), kFiltroRecolha, QStringLiteral("csv"), txtRecolha->text()};
    const std::optional<QString> escolhido = MostraDialogoFicheiro(this, TipoDialogo::Gravar, definicoes);
    if (!escolhido) return;
    txtRecolha->setText(QDir::toNativeSeparators(ComExtensaoDefeito(*escolhido, definicoes.extensaoDefeito)));
    txtRecolha->setFocus();
}

// An empty string means the box is unticked and nothing is gathered; nullopt means it is ticked
// with a blank name, which stops Finish.
std::optional<QString> frmWizard2000::DaFicheiroRecolha()
{
    if (!chkRecolha->isChecked()) return QString();
    const QString nome = txtRecolha->text().trimmed();
    if (nome.isEmpty()) {
        basSubs::MostraMensagem(Texto(8148));
        txtRecolha->setFocus();
        return std::nullopt;
    }
    // A relative name counts from the home folder, not the working folder: "a/../b.csv" becomes
    // b.csv directly in home.
    return QDir::cleanPath(QDir::home().absoluteFilePath(QDir::fromNativeSeparators(nome)));
}

bool frmWizard2000::SaidasAceites(const QString& recolha)
{
    const QString log = clsLog::CaminhoFicheiroLog(QString());
    // Without a temporary folder the run goes on, and its end says no log was written.
    if (log.isEmpty() && recolha.isEmpty()) return true;
    // Both lists must grow in step, since the refusal's index picks its message from `textos`: the
    // gathered file is entry 2 after the log and report, but entry 0 without a log.
    std::vector<SaidaRun> saidas;
    std::vector<QString> textos;
    if (!log.isEmpty()) {
        saidas.push_back({TextoSeguro(8265), log});
        textos.push_back(TextoSeguro(8128));
        saidas.push_back({TextoSeguro(8267), CaminhoRelatorioDoLog(log)});
        textos.push_back(TextoSeguro(8142));
    }
    if (!recolha.isEmpty()) {
        saidas.push_back({TextoSeguro(8268), recolha});
        const orv::Variante nome[] = {QDir::toNativeSeparators(recolha)};
        textos.push_back(StdGlobalizacao::FormataTexto(TextoSeguro(8149), nome));
    }
    const std::optional<RecusaSaidas> recusa = VerificaSaidas(saidas);
    if (!recusa) return true;
    try {
        // Raised only to be caught just below, so that the refusal is captured and shown like any
        // other error.
        orv::Levanta(orv::CodigoErro::ErroAcessoFicheiro, QStringLiteral("Tessaly"), TextoRecusaSaidas(saidas, *recusa));
    } catch (...) {
        orv::CapturaErro();
        basSubs::MostraErro(textos[recusa->indice], false);
    }
    if (!recolha.isEmpty()) txtRecolha->setFocus();
    return false;
}
