// Page 6's choice of gathering the rows the text returns into one file.
#include "tessaly/core/common/basSubs.h"
#include "tessaly/gui/wizard/DialogosFicheiro.h"
#include "tessaly/gui/wizard/frmWizard2000.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>

using namespace tessaly;

namespace {

const QString kFiltroRecolha = QStringLiteral("CSV (*.csv)|*.csv|JSON lines (*.jsonl)|*.jsonl");

}  // namespace

void frmWizard2000::EscolheFicheiroRecolha()
{
    // The box's current text goes in as the file name, so choosing again starts from the earlier
    // choice.
    const DefinicoesDialogo definicoes{Texto(8147), kFiltroRecolha, QStringLiteral("csv"), txtRecolha->text()};
    const std::optional<QString> escolhido = MostraDialogoFicheiro(this, TipoDialogo::Gravar, definicoes);
    if (!escolhido) return;
    txtRecolha->setText(QDir::toNativeSeparators(ComExtensaoDefeito(*escolhido, definicoes.extensaoDefeito)));
    txtRecolha->setFocus();
}

// Finaliza tells three answers apart: an empty string runs without gathering, no value keeps the
// user on the page, and a path is gathered into.
std::optional<QString> frmWizard2000::DaFicheiroRecolha()
{
    if (!chkRecolha->isChecked()) return QString();
    const QString nome = txtRecolha->text().trimmed();
    if (nome.isEmpty()) {
        basSubs::MostraMensagem(Texto(8148));
        txtRecolha->setFocus();
        return std::nullopt;
    }
    // A relative name is taken from the home folder, not the working directory: "a/../b.csv" gives
    // b.csv there. An absolute path keeps its place.
    return QDir::cleanPath(QDir::home().absoluteFilePath(QDir::fromNativeSeparators(nome)));
}
