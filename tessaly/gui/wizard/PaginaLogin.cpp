// Page 3: only an administrator of the instance goes on. The password lives
// in its box alone: it is passed to the adapter and kept nowhere else.
#include "tessaly/core/common/basSubs.h"
#include "tessaly/gui/wizard/frmWizard2000.h"

#include <QLineEdit>

bool frmWizard2000::ValidaLogin()
{
    if (txtUtilizador->text().isEmpty()) {
        basSubs::MostraMensagem(Texto(8106));
        txtUtilizador->setFocus();
        return false;
    }
    // ValidaLogin shows its own message for every refusal and never raises.
    const bool aceite = Versoes.Com(VersaoSeleccionada, [this](auto& adaptador, auto) {
        return adaptador.ValidaLogin(txtUtilizador->text(), txtPassword->text());
    });
    if (aceite) return true;
    txtUtilizador->setFocus();
    return false;
}
