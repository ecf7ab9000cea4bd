// What every part of Tessaly shares: the program's language, the two standard
// messages, the temporary folder and the user's name. The window's font is the
// window side's (tessaly/gui/common/TipoLetra.h).
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace basSubs {

// The language of every resource text: set once at start-up.
extern int32_t lngIdioma;

// The title of every message box.
inline const QString TituloAplicacao = QStringLiteral("ORVANTA Tessaly");

// Information box with the text.
void MostraMensagem(const QString& texto);
// Warning box: the text, then (unless `textoSo`) an empty line and the
// current error's number and description. The current error is not changed.
void MostraErro(const QString& texto, bool textoSo);
// The message MostraErro shows.
QString MensagemErro(const QString& texto, bool textoSo);

// The temporary folder with its trailing separator; empty when there is none.
QString DaPastaTemporaria();
// The name of the user running the program; empty when it cannot be had.
QString DaNomeUtilizador();

// The seam through which every message goes: a program with a window shows
// them as message boxes (UsaCaixasDoSistema), one without writes them to
// standard error (the default), and tests answer them without a modal
// window. An empty one puts back the default. Returns the one it replaces.
enum class TipoCaixa { Informacao, Aviso };
using MostradorCaixas = std::function<void(TipoCaixa tipo, const QString& titulo, const QString& texto)>;
MostradorCaixas DefineMostradorCaixas(MostradorCaixas mostrador);

}  // namespace basSubs
