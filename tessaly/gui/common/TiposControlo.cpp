// What kind of control an object is for the translation, and the translation
// ids of the design data.
#include "tessaly/gui/common/TraducaoForm.h"

#include "tessaly/core/globalisation/StdGlobalizacao.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVariant>
#include <array>

namespace StdGlobalizacao {

namespace {

struct EntradaTipo {
    const char* nome;
    int32_t tipo;
};

// The type names the translation knows, in the order they are compared.
constexpr std::array kTipos{
    EntradaTipo{"LABEL", Tipo::Label},
    EntradaTipo{"TEXTBOX", Tipo::TextBox},
    EntradaTipo{"COMMANDBUTTON", Tipo::CommandButton},
    EntradaTipo{"FRAME", Tipo::Frame},
    EntradaTipo{"CHECKBOX", Tipo::CheckBox},
    EntradaTipo{"OPTION", Tipo::Option},
    EntradaTipo{"OPTIONBUTTON", Tipo::Option},
    EntradaTipo{"DGTMASKDATE", Tipo::DateEntry},
    EntradaTipo{"IACTIVEBAR2", Tipo::ActiveBar},
    EntradaTipo{"ACTIVEBAR2", Tipo::ActiveBar},
    EntradaTipo{"IRICHTEXT", Tipo::RichText},
    EntradaTipo{"ISSFRCTRL", Tipo::SSFrame},
    EntradaTipo{"ISSPNCTRL", Tipo::SSPanel},
    EntradaTipo{"SSPANEL", Tipo::SSPanel},
    EntradaTipo{"ISSPBCTRL", Tipo::SSPushButton},
    EntradaTipo{"DYEAR", Tipo::DYear},
    EntradaTipo{"ISSRBCTRL", Tipo::SSRibbon},
    EntradaTipo{"ISSTABCONTROL", Tipo::SSTab},
    EntradaTipo{"IPVTASKPAD", Tipo::TaskPad},
    EntradaTipo{"IPVCALENDAR", Tipo::Calendar},
    EntradaTipo{"ISSHOTLINKCONTROL", Tipo::HotLink},
    EntradaTipo{"SSHOTLINK", Tipo::HotLink},
};

}  // namespace

// The one place where Qt classes stand for the translation's type names:
//
//   QLabel                          "Label"          caption = text
//   QLineEdit                       "TextBox"        text
//   QCheckBox                       "CheckBox"       caption = text
//   QRadioButton                    "OptionButton"   caption = text
//   QPushButton, QToolButton        "CommandButton"  caption = text
//   QGroupBox                       "Frame"          caption = title
//   QPlainTextEdit, QTextEdit       "IRichText"      text = plainText
//
// Every other class has no name and is not translated: plain widgets and
// frames (picture boxes, lines, images), combo boxes, item views, progress
// bars, menus and actions (translated through their toolbar holder), and tab
// widgets, which as containers of pages are left as designed. A control that
// stands for anything else of the table (the toolbar holder "IActiveBar2", a
// tab control "ISSTabControl", a date entry "DGTMaskDate", a calendar
// "IPVCalendar", …) declares its name in a "TypeName" property, static or
// dynamic, which wins over its class.
QString NomeTipoControlo(const QObject* controlo)
{
    if (!controlo) return QString();
    const QVariant declarado = controlo->property("TypeName");
    if (declarado.isValid()) return declarado.toString();

    if (qobject_cast<const QLabel*>(controlo)) return QStringLiteral("Label");
    if (qobject_cast<const QLineEdit*>(controlo)) return QStringLiteral("TextBox");
    if (qobject_cast<const QCheckBox*>(controlo)) return QStringLiteral("CheckBox");
    if (qobject_cast<const QRadioButton*>(controlo)) return QStringLiteral("OptionButton");
    if (qobject_cast<const QPushButton*>(controlo) || qobject_cast<const QToolButton*>(controlo))
        return QStringLiteral("CommandButton");
    if (qobject_cast<const QGroupBox*>(controlo)) return QStringLiteral("Frame");
    if (qobject_cast<const QPlainTextEdit*>(controlo) || qobject_cast<const QTextEdit*>(controlo))
        return QStringLiteral("IRichText");
    return QString();
}

int32_t DaTipoControlo(const QObject* controlo)
{
    try {
        QString nome = NomeTipoControlo(controlo);
        // "_Name" matches as "Name"; no entry of the table starts with "_".
        if (nome.startsWith(QLatin1Char('_'))) nome.remove(0, 1);
        for (const EntradaTipo& entrada : kTipos)
            if (nome.compare(QLatin1String(entrada.nome), Qt::CaseInsensitive) == 0) return entrada.tipo;
    } catch (...) {
    }
    return Tipo::Nenhum;
}

int32_t DaNumeroRecurso(const QString& texto)
{
    try {
        return orv::Variante(texto).ComoInteiro32();
    } catch (...) {
        return 0;
    }
}

}  // namespace StdGlobalizacao
