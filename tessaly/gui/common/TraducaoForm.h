// Globalisation, the window side: the translation of a window's captions
// from resource texts, by the kind of each control.
#pragma once

#include <QString>
#include <cstdint>

class QObject;
class QWidget;

namespace StdGlobalizacao {

// ---- Window translation ----------------------------------------------------

// Translation kinds of controls.
namespace Tipo {
constexpr int32_t Label = 0, CommandButton = 1, Frame = 2, CheckBox = 3, Option = 4, TextBox = 5,
                  DateEntry = 6, ActiveBar = 7, RichText = 8, SSFrame = 9, SSPanel = 10, SSPushButton = 11,
                  DYear = 12, SSRibbon = 13, SSTab = 14, TaskPad = 15, Calendar = 16, HotLink = 17,
                  Janela = 500, Nenhum = 1000;
}

// The type name of a control as the translation table knows it: an object's
// own "TypeName" property when it declares one, else the name that stands
// for its Qt class; empty when there is none.
QString NomeTipoControlo(const QObject* controlo);

void TraduzForm(QWidget* janela, const QString& modulo, int32_t idioma);
void TraduzControlo(QObject* elemento, int32_t tipo, const QString& modulo, int32_t idioma);
int32_t DaTipoControlo(const QObject* controlo);
int32_t DaNumeroRecurso(const QString& texto);
void TraduzBarra(QObject* controlo, const QString& modulo, int32_t idioma);
void TraduzSeparadores(QObject* controlo, const QString& modulo, int32_t idioma);
void TraduzDiasSemana(QObject* controlo, int32_t idioma);
void TraduzCalendario(QObject* controlo, int32_t idioma);

}  // namespace StdGlobalizacao
