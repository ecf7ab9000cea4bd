// Tessaly: the wizard window is the program; it ends when the window closes.
// The only code that links the platform: it registers the platform's
// components, then hands over to the window, whose messages are boxes.
#include "platform/components/Componentes.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"
#include "tessaly/core/globalisation/TraducoesQt.h"
#include "tessaly/core/system/MemoriaProcesso.h"
#include "tessaly/gui/common/CaixasMensagem.h"
#include "tessaly/gui/wizard/Programa.h"

#include <QCoreApplication>

using namespace tessaly;

namespace {

// As the application starts: Qt's own dialogs speak the language the window
// chooses for its texts, by the same rule.
void TraduzQt()
{
    CarregaTraducoesQt(StdGlobalizacao::DaIdiomaUtilizador());
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(TraduzQt)

int main(int argc, char** argv)
{
    UmSoMonteDeMemoria();
    orv::RegistaComponentes();
    basSubs::UsaCaixasDoSistema();
    return ExecutaPrograma(argc, argv, QStringLiteral(TESSALY_VERSAO));
}
