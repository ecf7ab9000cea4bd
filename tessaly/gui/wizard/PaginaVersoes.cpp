// Page 2: the release entry and the instance name; Next binds the entry's own
// adapter to the instance and asks whether the login page is needed.
#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/run/TabelaVersoes.h"
#include "tessaly/gui/wizard/frmWizard2000.h"

#include <QComboBox>
#include <QLineEdit>

using namespace tessaly;

void frmWizard2000::CarregaVersoes()
{
    cbVersao->clear();
    for (const EntradaVersao& e : kEntradasVersao) cbVersao->addItem(Texto(e.textoLista));
    cbVersao->setCurrentIndex(0);
}

int32_t frmWizard2000::DaVersaoSeleccionada()
{
    const EntradaVersao* e = EntradaDaPosicao(cbVersao->currentIndex());
    return e ? e->entrada : -1;
}

bool frmWizard2000::ValidaVersao()
{
    if (cbVersao->currentIndex() < 0) {
        basSubs::MostraMensagem(Texto(8104));
        return false;
    }
    // Only an empty box is refused: a name of spaces is a name.
    if (txtInstancia->text().isEmpty()) {
        basSubs::MostraMensagem(Texto(8105));
        return false;
    }
    NomeInstancia = txtInstancia->text();
    return InicializaVersao(DaVersaoSeleccionada());
}

bool frmWizard2000::InicializaVersao(int32_t entrada)
{
    VersaoSeleccionada = entrada;
    try {
        Versoes.Com(entrada, [this](auto& adaptador, auto linha) {
            if constexpr (std::is_same_v<decltype(linha), SemLinha>)
                adaptador.Inicializa(NomeInstancia);
            else
                adaptador.Inicializa(NomeInstancia, linha);
        });
        return true;
    } catch (...) {
        const orv::Erro erro = orv::CapturaErro();
        const QString texto = TextoSeguro(EntradaDoNumero(entrada)->textoFalha);
        // An uninstalled release is told by its text alone, when there is one.
        basSubs::MostraErro(texto, erro.Numero() == orv::CodigoErro::ComponenteNaoCria && !texto.isEmpty());
        return false;
    }
}

int16_t frmWizard2000::ProximoPasso(int16_t passo)
{
    if (passo != 2) return static_cast<int16_t>(passo + 1);
    try {
        const bool comUtilizadores =
            Versoes.Com(VersaoSeleccionada, [](auto& adaptador, auto) { return adaptador.ExistemUtilizadores(); });
        return comUtilizadores ? 3 : 4;
    } catch (...) {
        // The question failed (the engine went away, the catalog broke): tell
        // the user as for a failed initialisation and stay on the page.
        orv::CapturaErro();
        basSubs::MostraErro(TextoSeguro(EntradaDoNumero(VersaoSeleccionada)->textoFalha), false);
        return 0;
    }
}
