/*
 * Builds, shows and reads a small modal password dialog behind a replaceable function.
 * PedePasswordFonte calls the function in place. By default that one creates the dialog, runs it
 * and then takes the password out of its field. Building and reading are separate steps, linked
 * only by the field's object name and the dialog's result.
 */
#include "tessaly/gui/wizard/PerguntaPassword.h"

#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessaly {

namespace {

std::optional<QString> DialogoDoSistema(const TextosPassword& textos, const QString& utilizador)
{
    const std::unique_ptr<QDialog> dialogo = CriaDialogoPassword(textos, utilizador, QApplication::activeWindow());
    // The return value is not needed: PasswordDoDialogo reads the same outcome from the dialog's
    // result().
    dialogo->exec();
    return PasswordDoDialogo(*dialogo);
}

PedidorPassword& Actual()
{
    static PedidorPassword pedidor = DialogoDoSistema;
    return pedidor;
}

}  // namespace

std::unique_ptr<QDialog> CriaDialogoPassword(const TextosPassword& textos, const QString& utilizador, QWidget* pai)
{
    auto dialogo = std::make_unique<QDialog>(pai);
    dialogo->setWindowTitle(textos.titulo);
    auto* disposicao = new QVBoxLayout(dialogo.get());
    auto* pergunta = new QLabel(textos.Pergunta(utilizador), dialogo.get());
    // Markup in a user name, such as <b>, is shown as typed instead of being rendered.
    pergunta->setTextFormat(Qt::PlainText);
    pergunta->setWordWrap(true);
    auto* campo = new QLineEdit(dialogo.get());
    campo->setEchoMode(QLineEdit::Password);
    // PasswordDoDialogo finds the field by this name and uses it without a null check, so both
    // places must change together.
    campo->setObjectName(QStringLiteral("txtPassword"));
    pergunta->setBuddy(campo);
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialogo.get());
    QPushButton* ok = botoes->button(QDialogButtonBox::Ok);
    ok->setText(textos.ok);
    botoes->button(QDialogButtonBox::Cancel)->setText(textos.cancelar);
    // textChanged fires only on a change, so the state for the initially empty field has to be set
    // by hand.
    ok->setEnabled(false);
    QObject::connect(campo, &QLineEdit::textChanged, ok, [ok](const QString& t) { ok->setEnabled(!t.isEmpty()); });
    QObject::connect(botoes, &QDialogButtonBox::accepted, dialogo.get(), &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, dialogo.get(), &QDialog::reject);
    disposicao->addWidget(pergunta);
    disposicao->addWidget(campo);
    disposicao->addWidget(botoes);
    // Wide enough for the longest title of the six languages in its title bar.
    dialogo->setMinimumWidth(dialogo->fontMetrics().averageCharWidth() * 56);
    return dialogo;
}

std::optional<QString> PasswordDoDialogo(QDialog& dialogo)
{
    QLineEdit* campo = dialogo.findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    // Esc and the title bar's close button leave the result at Rejected, just as Cancel does.
    const bool aceite = dialogo.result() == QDialog::Accepted;
    // The field's text left alone in the returned string, which the run wipes.
    QString password = aceite ? campo->text() : QString();
    campo->clear();
    // An empty password counts as none even after OK, so a returned value is never empty.
    if (!aceite || password.isEmpty()) return std::nullopt;
    return password;
}

TextosPassword TextosPassword::DoIdioma()
{
    const auto texto = [](int32_t numero) {
        return StdGlobalizacao::DaTextoRecurso(QStringLiteral("ADM"), numero, basSubs::lngIdioma);
    };
    // The order must follow the fields' declaration, since they are filled by position.
    return {texto(8380), texto(8381), texto(8382), texto(8383), texto(8384)};
}

QString TextosPassword::Pergunta(const QString& utilizador) const
{
    // replace() changes its string in place, so it works on a copy and the template stays intact:
    // "Password of @1@" with "ana" gives "Password of ana".
    return utilizador.isEmpty() ? pergunta : QString(perguntaUtilizador).replace(QLatin1String("@1@"), utilizador);
}

std::optional<QString> PedePasswordFonte(const TextosPassword& textos, const QString& utilizador)
{
    return Actual()(textos, utilizador);
}

PedidorPassword DefinePedidorPassword(PedidorPassword pedidor)
{
    PedidorPassword anterior = std::move(Actual());
    Actual() = pedidor ? std::move(pedidor) : PedidorPassword(DialogoDoSistema);
    return anterior;
}

}  // namespace tessaly
