// Globalisation: resource texts of the platform, the translation of a window's
// captions, the user's language and date format, and numbered placeholders.
#pragma once

#include "Objecto.h"

#include <QString>
#include <cstdint>
#include <span>

class QObject;
class QWidget;

namespace StdGlobalizacao {

// ---- Resource texts --------------------------------------------------------

// The text `numero` of module `modulo` in language `idioma`, possibly empty.
// A successful lookup leaves the caller's current error exactly as it was; a
// failed one raises, and then the current error is the lookup's.
QString DaTextoRecurso(const QString& modulo, int32_t numero, int32_t idioma);
// As DaTextoRecurso, but `defeito` when the text is empty.
QString DaTextoOuDefeito(const QString& modulo, int32_t numero, int32_t idioma, const QString& defeito);
// A new global-functions object of the platform (429 when not installed).
orv::RefObjecto CriaFuncoesGlobais();

// A global-functions object shared between lookups. Tessaly itself never
// starts one, so every lookup creates and releases its own object.
void IniciaFuncoesGlobais();
void TerminaFuncoesGlobais();
void DefineEmTestes(bool valor);
QString DaValorExtenso(double valor, const QString& texto1, const QString& texto2, int32_t numero);

// ---- Regional settings and placeholders ------------------------------------

// One of 1033, 1036, 1046, 2057, 2070, 3082, from the user's locale.
int32_t DaIdiomaUtilizador();
// The language code for a Windows locale identifier (sort-order bits ignored).
int32_t IdiomaDoLocale(uint32_t lcid);
// The user's short date format picture, or "dd-MM-yyyy".
QString DaFormatoData();
// Replaces each "@n@" (n of one or two digits) by element n-1 of `valores`;
// a number written with a sign, a space or a decimal point is no placeholder
// and stays as it is. Raises for one or two characters between "@" that are
// no number (or none), the number 0, a missing element, or an element that
// has no text form.
QString FormataTexto(const QString& texto, std::span<const orv::Variante> valores);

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
