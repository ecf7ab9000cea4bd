// The open and save dialogs of the SQL editor, through one seam that tests
// replace, so that no test waits on a modal window.
#pragma once

#include <QString>
#include <functional>
#include <optional>

class QFileDialog;
class QWidget;

namespace tessaly {

enum class TipoDialogo { Abrir, Gravar };

struct DefinicoesDialogo {
    QString titulo;
    // Alternating labels and patterns separated by "|", as the editor keeps it.
    QString filtro;
    QString extensaoDefeito;
    QString nomeFicheiro;
};

// The chosen path, or nothing when the user cancelled. A failure of the
// dialog itself raises.
using MostradorDialogos = std::function<std::optional<QString>(QWidget* pai, TipoDialogo, const DefinicoesDialogo&)>;

std::optional<QString> MostraDialogoFicheiro(QWidget* pai, TipoDialogo tipo, const DefinicoesDialogo& definicoes);
// Replaces the dialogs (nullptr puts back the system's); returns the previous.
MostradorDialogos DefineMostradorDialogos(MostradorDialogos mostrador);

// Sets up the system's dialog as the settings ask.
void ConfiguraDialogoFicheiro(QFileDialog& dialogo, TipoDialogo tipo, const DefinicoesDialogo& definicoes);
// The filter in Qt's form: one "label (patterns)" per choice, the label as
// given and the patterns as Qt matches them.
QStringList FiltrosQt(const QString& filtro);
// The path with the default extension added when the name has none.
QString ComExtensaoDefeito(const QString& caminho, const QString& extensao);

}  // namespace tessaly
