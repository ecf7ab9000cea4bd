#include "tessaly/gui/wizard/DialogosFicheiro.h"

#include <QFileDialog>
#include <QFileInfo>

namespace tessaly {

namespace {

std::optional<QString> DialogoDoSistema(QWidget* pai, TipoDialogo tipo, const DefinicoesDialogo& d)
{
    QFileDialog dialogo(pai);
    ConfiguraDialogoFicheiro(dialogo, tipo, d);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return std::nullopt;
    return dialogo.selectedFiles().first();
}

MostradorDialogos& Mostrador()
{
    static MostradorDialogos mostrador = DialogoDoSistema;
    return mostrador;
}

}  // namespace

std::optional<QString> MostraDialogoFicheiro(QWidget* pai, TipoDialogo tipo, const DefinicoesDialogo& definicoes)
{
    return Mostrador()(pai, tipo, definicoes);
}

MostradorDialogos DefineMostradorDialogos(MostradorDialogos mostrador)
{
    MostradorDialogos anterior = std::move(Mostrador());
    Mostrador() = mostrador ? std::move(mostrador) : MostradorDialogos(DialogoDoSistema);
    return anterior;
}

void ConfiguraDialogoFicheiro(QFileDialog& dialogo, TipoDialogo tipo, const DefinicoesDialogo& d)
{
    dialogo.setWindowTitle(d.titulo);
    dialogo.setAcceptMode(tipo == TipoDialogo::Abrir ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialogo.setFileMode(tipo == TipoDialogo::Abrir ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // No read-only check box and no question before an existing file is
    // replaced; the list of types shows the labels alone, as they are given.
    dialogo.setOptions(QFileDialog::DontConfirmOverwrite | QFileDialog::HideNameFilterDetails);
    dialogo.setNameFilters(FiltrosQt(d.filtro));
    dialogo.setDefaultSuffix(d.extensaoDefeito);
    if (!d.nomeFicheiro.isEmpty()) dialogo.selectFile(d.nomeFicheiro);
}

QStringList FiltrosQt(const QString& filtro)
{
    const QStringList partes = filtro.split(u'|');
    QStringList filtros;
    for (qsizetype i = 0; i + 1 < partes.size(); i += 2) {
        QStringList padroes = partes[i + 1].split(u';', Qt::SkipEmptyParts);
        // "*.*" means every file, those without an extension too; Qt's
        // pattern for that is "*".
        for (QString& padrao : padroes)
            if (padrao.trimmed() == QLatin1String("*.*")) padrao = QStringLiteral("*");
        // Qt reads the patterns from the last parentheses; the label before
        // them is what the list shows.
        filtros << QStringLiteral("%1 (%2)").arg(partes[i], padroes.join(u' '));
    }
    return filtros;
}

QString ComExtensaoDefeito(const QString& caminho, const QString& extensao)
{
    if (extensao.isEmpty() || !QFileInfo(caminho).suffix().isEmpty()) return caminho;
    return caminho + QLatin1Char('.') + extensao;
}

}  // namespace tessaly
