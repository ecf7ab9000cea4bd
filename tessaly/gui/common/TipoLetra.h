// The window's font: basSubs' routine that walks a window's controls.
#pragma once

class QWidget;

namespace basSubs {

// Gives every control of the window whose tag is not "-1" the face "Tahoma";
// a control tagged "-1" keeps its font, in its inner parts too.
void AplicaTipoLetra(QWidget* janela);

}  // namespace basSubs
