// The data source's password, asked once per run in a small dialog in the
// program's language, through one seam that tests replace, so that no test
// waits on a modal window.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QWidget;

namespace tessaly {

// The dialog's texts, fetched before the run starts: while it lasts the
// window's thread looks no text up.
struct TextosPassword {
    QString titulo;              // 8380
    QString pergunta;            // 8381, when the connection names no user
    QString perguntaUtilizador;  // 8382, @1@ the user name
    QString ok;                  // 8383
    QString cancelar;            // 8384
    static TextosPassword DoIdioma();
    // What the dialog asks, naming `utilizador` when it is not empty.
    QString Pergunta(const QString& utilizador) const;
};

// The password typed; none when the user cancels. Its caller wipes it.
using PedidorPassword = std::function<std::optional<QString>(const TextosPassword& textos, const QString& utilizador)>;

// The system's: a modal dialog over the active window, its field hiding what
// is typed, OK only once something is. On the window's thread.
std::optional<QString> PedePasswordFonte(const TextosPassword& textos, const QString& utilizador);

// That dialog built, not yet shown; and once it is closed, the password it
// was given on OK (none on Cancel), its field left empty.
std::unique_ptr<QDialog> CriaDialogoPassword(const TextosPassword& textos, const QString& utilizador, QWidget* pai);
std::optional<QString> PasswordDoDialogo(QDialog& dialogo);

// Replaces the dialog (an empty one puts back the system's); returns the previous.
PedidorPassword DefinePedidorPassword(PedidorPassword pedidor);

}  // namespace tessaly
