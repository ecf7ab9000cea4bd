// Load: branding, language, captions, the placing of the pages, translation,
// fonts, the release list, the adapters and the command line, in that order.
#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"
#include "tessaly/core/run/LinhaComando.h"
#include "tessaly/gui/common/TipoLetra.h"
#include "tessaly/gui/common/TraducaoForm.h"
#include "tessaly/gui/wizard/Twips.h"
#include "tessaly/gui/wizard/frmWizard2000.h"

#include "contract/Imagem.h"
#include "contract/Objecto.h"
#include "contract/Registo.h"

#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>

using namespace tessaly;

namespace {

// A branding picture, or a null pixmap when the component gives none.
QPixmap PixmapDaMarca(const orv::Variante& imagens, int16_t tipo, int16_t indice)
{
    try {
        orv::Variante imagem = orv::Chama(imagens, QStringLiteral("DaImagemAssistente"), tipo, indice, false);
        if (imagem.Tipo() != orv::TipoVariante::Objecto) return QPixmap();
        auto* figura = dynamic_cast<const orv::Imagem*>(imagem.Objecto().get());
        return figura ? QPixmap::fromImage(figura->Figura()) : QPixmap();
    } catch (...) {
        orv::CapturaErro();
        return QPixmap();
    }
}

}  // namespace

void frmWizard2000::PreparaAssistente()
{
    // Branding is decoration: without the component, or without a picture,
    // the pages simply show none.
    {
        orv::Variante marca;
        try {
            marca = orv::Variante(orv::CriaObjecto(QStringLiteral("LumarisA6.clsBranding")));
            orv::Variante imagens = orv::Chama(marca, QStringLiteral("Imagens"));
            const QPixmap agua = PixmapDaMarca(imagens, 0, 0);
            const QPixmap grafico = PixmapDaMarca(imagens, 1, 4);
            if (!agua.isNull()) {
                // The picture's size, but never reaching below the pages into
                // the row of buttons: a taller one shows its top part.
                const QSize tamanho = agua.deviceIndependentSize().toSize();
                WelcomeWater->setPixmap(agua);
                WelcomeWater->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                WelcomeWater->resize(tamanho.width(), std::min(tamanho.height(), Linha[2]->y()));
            }
            if (!grafico.isNull()) {
                HeaderGraphic->setPixmap(grafico);
                HeaderGraphic->resize(grafico.deviceIndependentSize().toSize());
            }
        } catch (...) {
            orv::CapturaErro();
        }
    }

    basSubs::lngIdioma = StdGlobalizacao::DaIdiomaUtilizador();
    const QString titulo = Texto(8094);
    CarregaTitulos();
    setWindowTitle(titulo);
    const orv::Variante valores[] = {titulo};
    WelcomeMsg->setText(StdGlobalizacao::FormataTexto(Texto(7966), valores));
    CompletionMsg->setText(StdGlobalizacao::FormataTexto(Texto(7967), valores));

    // The outer size as designed, 7485 x 5745 twips, less the frame and the
    // title bar the system draws around the client area: the inside is as
    // wide as the header and the white panels.
    setFixedSize(Twips::Px(7485 - 105), Twips::Px(5745 - 435));

    Botao[0]->setEnabled(false);
    Botao[1]->setDefault(true);

    for (QWidget* painel : PainelEstado) {
        TabWizard->removeTab(TabWizard->indexOf(painel));
        painel->setParent(this);
        painel->move(0, Twips::Px(900));
        painel->hide();
    }
    HeaderGraphic->setParent(Header);
    HeaderGraphic->move(Twips::Px(6575), Twips::Px(45));
    // The row of buttons and its etched line stay above every page.
    for (QWidget* w : {static_cast<QWidget*>(Linha[2]), static_cast<QWidget*>(Linha[3])}) w->raise();
    for (QPushButton* botao : Botao) botao->raise();

    HistoricoPassos.assign(1, 0);
}

void frmWizard2000::CarregaTitulos()
{
    const int32_t titulos[] = {8086, 3902, 1916, 8087};
    const int32_t descricoes[] = {8088, 8089, 8090, 8091};
    for (int i = 0; i < 4; ++i) {
        TitulosPassos[i + 1] = Texto(titulos[i]);
        DescricoesPassos[i + 1] = Texto(descricoes[i]);
    }
}

void frmWizard2000::ConfiguraAssistente()
{
    StdGlobalizacao::TraduzForm(this, QStringLiteral("ADM"), basSubs::lngIdioma);
    basSubs::AplicaTipoLetra(this);

    // One font set a control: each setFont resolves the font again for the
    // control and everything below it.
    auto tamanho = [](QWidget* w, qreal pontos, bool negrito) {
        QFont f = w->font();
        f.setPointSizeF(pontos);
        if (negrito) f.setBold(true);
        w->setFont(f);
    };
    for (QLabel* titulo : {WelcomeMsg, CompletionMsg}) tamanho(titulo, 10, true);
    tamanho(lblVersao, 7, false);

    const orv::Variante versao[] = {int32_t(TESSALY_VERSAO_MAIOR), int32_t(TESSALY_VERSAO_MENOR)};
    lblVersao->setText(StdGlobalizacao::FormataTexto(Texto(7005), versao));
    lblVersao->hide();

    QFont fixa = txtQuerySQL->font();
    fixa.setFamily(QStringLiteral("Courier New"));
    fixa.setStyleHint(QFont::Monospace);
    txtQuerySQL->setFont(fixa);

    CarregaVersoes();
    Versoes.Cria();
    LeLinhaComando();
}

void frmWizard2000::LeLinhaComando()
{
    NomeInstancia = NomeInstanciaDaLinhaComando(mLinhaComando);
}
