/*
 * Shows the open and save dialogs through a replaceable function and turns filter text into Qt's
 * form. MostraDialogoFicheiro calls whatever Mostrador holds, at first the Qt dialog;
 * DefineMostradorDialogos swaps it and returns the previous one, so that a caller can put it back.
 */
#include "DialogosFicheiro.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

std::optional<QString> DialogoDoSistema(QWidget* pai, TipoDialogo tipo, const DefinicoesDialogo& d)
{
    QFileDialog dialogo(pai, d.titulo);
    dialogo.setAcceptMode(tipo == TipoDialogo::Abrir ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialogo.setFileMode(tipo == TipoDialogo::Abrir ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // No read-only check box and no question before an existing file is replaced.
    dialogo.setOptions(QFileDialog::DontConfirmOverwrite);
    dialogo.setNameFilters(FiltrosQt(d.filtro));
    dialogo.setDefaultSuffix(d.extensaoDefeito);
    if (!d.nomeFicheiro.isEmpty()) dialogo.selectFile(d.nomeFicheiro);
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
    // An empty function brings the Qt dialog back, so there is always something to call.
    Mostrador() = mostrador ? std::move(mostrador) : MostradorDialogos(DialogoDoSistema);
    return anterior;
}

QStringList FiltrosQt(const QString& filtro)
{
    const QStringList partes = filtro.split(u'|');
    QStringList filtros;
    // Labels and patterns alternate: "SQL|*.sql;*.txt" gives "SQL (*.sql *.txt)", while a label
    // that already has a parenthesis stays as it is. A last label without a pattern is dropped.
    for (qsizetype i = 0; i + 1 < partes.size(); i += 2) {
        const QString padroes = QString(partes[i + 1]).replace(u';', u' ');
        // Qt reads the patterns from the parentheses of the label.
        filtros << (partes[i].contains(u'(') ? partes[i] : QStringLiteral("%1 (%2)").arg(partes[i], padroes));
    }
    return filtros;
}

QString ComExtensaoDefeito(const QString& caminho, const QString& extensao)
{
    // Only the file name's suffix counts: with "sql", "v1.2/notas" becomes "v1.2/notas.sql".
    if (extensao.isEmpty() || !QFileInfo(caminho).suffix().isEmpty()) return caminho;
    return caminho + QLatin1Char('.') + extensao;
}
