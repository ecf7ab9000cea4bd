// Page 4: the companies of the instance, each with its tick, in the layout of
// the selected entry; sorting, and the commands of both pop-up menus.
#include "contract/Objecto.h"
#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/run/ChaveEmpresa.h"
#include "tessaly/core/run/OrdemTexto.h"
#include "tessaly/core/report/RelatorioDoRun.h"
#include "tessaly/core/run/TabelaVersoes.h"
#include "tessaly/gui/wizard/Icones.h"
#include "tessaly/gui/wizard/RelatorioJanela.h"
#include "tessaly/gui/wizard/Twips.h"
#include "tessaly/gui/wizard/frmWizard2000.h"

#include <QCollator>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

using namespace tessaly;

namespace {

// A row of the company list. It sorts by its rank in each column, given to
// every row at once the first time that column is sorted: comparing two ranks
// is one integer comparison on the row itself, where collating the texts, or
// following each row's collation key to its bytes, at every comparison costs
// many times more on a long list.
class LinhaLista : public QTreeWidgetItem {
public:
    LinhaLista() : QTreeWidgetItem(UserType) {}

    // False for a row of this kind not yet ranked by `coluna`.
    static bool Classificada(const QTreeWidgetItem* item, int coluna)
    {
        return item->type() != UserType || static_cast<const LinhaLista*>(item)->Posto(coluna) >= 0;
    }
    int32_t Posto(int coluna) const
    {
        return coluna >= 0 && coluna < static_cast<int>(mPostos.size()) ? mPostos[static_cast<size_t>(coluna)] : -1;
    }
    void DefinePosto(int coluna, int32_t posto)
    {
        if (coluna >= 0 && coluna < static_cast<int>(mPostos.size())) mPostos[static_cast<size_t>(coluna)] = posto;
    }

    bool operator<(const QTreeWidgetItem& outra) const override
    {
        const int coluna = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (outra.type() == UserType) {
            const int32_t a = Posto(coluna), b = static_cast<const LinhaLista&>(outra).Posto(coluna);
            if (a >= 0 && b >= 0) return a < b;
        }
        return QTreeWidgetItem::operator<(outra);
    }

private:
    std::array<int32_t, 3> mPostos{-1, -1, -1};  // by column; -1 until it is ranked
};

// Ranks every row of the list by one column in the collation `ordem`: equal
// texts share a rank, so a stable sort keeps their order as before. All rows
// are ranked in one pass, so that every two ranks compare.
void Classifica(QTreeWidget* lista, int coluna, const QCollator& ordem)
{
    struct Chave {
        QCollatorSortKey chave;
        LinhaLista* linha;
    };
    std::vector<Chave> chaves;
    chaves.reserve(static_cast<size_t>(lista->topLevelItemCount()));
    for (int i = 0; i < lista->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lista->topLevelItem(i);
        if (item->type() == QTreeWidgetItem::UserType)
            chaves.push_back({ordem.sortKey(item->text(coluna)), static_cast<LinhaLista*>(item)});
    }
    std::sort(chaves.begin(), chaves.end(), [](const Chave& a, const Chave& b) { return a.chave.compare(b.chave) < 0; });
    int32_t posto = 0;
    for (size_t i = 0; i < chaves.size(); ++i) {
        if (i > 0 && chaves[i - 1].chave.compare(chaves[i].chave) < 0) ++posto;
        chaves[i].linha->DefinePosto(coluna, posto);
    }
}

// Sorts the list by one column in the order of the program's language.
void OrdenaLista(QTreeWidget* lista, int coluna, bool descendente)
{
    if (coluna >= 0 && coluna < lista->columnCount()) {
        bool classificada = true;
        for (int i = 0; classificada && i < lista->topLevelItemCount(); ++i)
            classificada = LinhaLista::Classificada(lista->topLevelItem(i), coluna);
        if (!classificada) Classifica(lista, coluna, OrdemDoIdioma(basSubs::lngIdioma));
    }
    lista->sortItems(coluna, descendente ? Qt::DescendingOrder : Qt::AscendingOrder);
}

}  // namespace

void frmWizard2000::CarregaEmpresas()
{
    // Display: report rows with check boxes, whole-row highlight that stays
    // visible without the focus, no editing, the company picture.
    lvEmpresas->setRootIsDecorated(false);
    lvEmpresas->setUniformRowHeights(true);
    lvEmpresas->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvEmpresas->setSelectionMode(QAbstractItemView::SingleSelection);
    lvEmpresas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The list sorts itself only when a heading is clicked; Qt's own sorting
    // would also make headings unclickable when turned off.
    lvEmpresas->header()->setSectionsClickable(true);
    QPalette paleta = lvEmpresas->palette();
    for (auto papel : {QPalette::Highlight, QPalette::HighlightedText})
        paleta.setColor(QPalette::Inactive, papel, paleta.color(QPalette::Active, papel));
    lvEmpresas->setPalette(paleta);

    lvEmpresas->clear();
    const bool terceira = VersaoSeleccionada == kEntradaTerceiraLinha;
    struct Coluna {
        int32_t texto;
        int largura;
    };
    const std::vector<Coluna> colunas = terceira ? std::vector<Coluna>{{1962, 1200}, {255, 600}, {376, 3700}}
                                                 : std::vector<Coluna>{{1962, 1500}, {376, 4000}};
    QStringList legendas;
    for (const Coluna& c : colunas) legendas << Texto(c.texto);
    lvEmpresas->setColumnCount(static_cast<int>(colunas.size()));
    lvEmpresas->setHeaderLabels(legendas);
    for (size_t i = 0; i < colunas.size(); ++i) lvEmpresas->setColumnWidth(static_cast<int>(i), Twips::Px(colunas[i].largura));

    // Rows are gathered and added in one go: one insertion for the whole list.
    QList<QTreeWidgetItem*> linhas;
    const QIcon icone = Icones::Empresa();
    auto junta = [&] {
        lvEmpresas->addTopLevelItems(linhas);
        linhas.clear();
        if (mOrdenado) OrdenaLista(lvEmpresas, mColunaOrdem, mDescendente);
    };
    try {
        orv::Variante colecao =
            Versoes.Com(VersaoSeleccionada, [](auto& adaptador, auto) { return adaptador.ListaEmpresas(); });
        linhas.reserve(orv::ComoColecao(colecao).Conta());
        LeEmpresas(colecao, terceira, [&](LinhaEmpresa&& l) {
            // As many texts as the layout has columns, no empty third.
            auto* item = new LinhaLista;
            item->setText(0, l.texto);
            item->setText(1, l.sub1);
            if (terceira) item->setText(2, l.sub2);
            item->setData(0, Qt::UserRole, l.chave);
            item->setIcon(0, icone);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Checked);
            linhas.append(item);
        });
        junta();
    } catch (...) {
        junta();
        orv::CapturaErro();
        basSubs::MostraErro(TextoSeguro(8117), false);
    }
}

void frmWizard2000::SeleccionaTodasEmpresas()
{
    for (int i = 0; i < lvEmpresas->topLevelItemCount(); ++i) lvEmpresas->topLevelItem(i)->setCheckState(0, Qt::Checked);
}

void frmWizard2000::InverteSeleccaoEmpresas()
{
    for (int i = 0; i < lvEmpresas->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lvEmpresas->topLevelItem(i);
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

namespace {

// What the last run of the window's entry and instance left undone.
std::optional<std::vector<EmpresaDaChave>> PorExecutarDaJanela(frmWizard2000& janela)
{
    const EntradaVersao* entrada = EntradaDoNumero(janela.VersaoSeleccionada);
    if (!entrada) return std::nullopt;
    try {
        const QString instancia =
            janela.Versoes.Com(janela.VersaoSeleccionada, [](auto& adaptador, auto) { return adaptador.Instancia(); });
        return PorExecutarUltimoRun(*entrada, instancia);
    } catch (...) {
        // No adapter to name the instance: nothing to pick up.
        return std::nullopt;
    }
}

}  // namespace

void frmWizard2000::MarcaFalhadasUltimoRun()
{
    const auto porExecutar = PorExecutarDaJanela(*this);
    if (!porExecutar) return;
    const bool terceira = VersaoSeleccionada == kEntradaTerceiraLinha;
    for (int i = 0; i < lvEmpresas->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lvEmpresas->topLevelItem(i);
        const EmpresaDaChave empresa = LeChaveEmpresa(item->data(0, Qt::UserRole).toString(), terceira);
        const bool marcar = std::any_of(porExecutar->begin(), porExecutar->end(),
                                        [&](const EmpresaDaChave& pedida) { return NomeiaEmpresa(pedida, empresa); });
        item->setCheckState(0, marcar ? Qt::Checked : Qt::Unchecked);
    }
}

void frmWizard2000::ActualizaMenuEmpresas()
{
    if (QAction* comando = PopEmpresas->findChild<QAction*>(QStringLiteral("mnuSelectFailed")))
        comando->setEnabled(PorExecutarDaJanela(*this).has_value());
}

int16_t frmWizard2000::ContaEmpresasSeleccionadas()
{
    int conta = 0;
    for (int i = 0; i < lvEmpresas->topLevelItemCount(); ++i)
        if (lvEmpresas->topLevelItem(i)->checkState(0) == Qt::Checked) ++conta;
    return static_cast<int16_t>(std::min(conta, int(INT16_MAX)));
}

void frmWizard2000::lvEmpresas_ColumnClick(int coluna)
{
    // One direction for the whole list: a click on any heading flips it.
    mOrdenado = true;
    mColunaOrdem = coluna - 1;
    mDescendente = !mDescendente;
    OrdenaLista(lvEmpresas, mColunaOrdem, mDescendente);
}

void frmWizard2000::ABar_ToolClick(const QString& nome)
{
    // Tool names are compared exactly, letter case included.
    if (nome == QLatin1String("mnuSelectAll")) SeleccionaTodasEmpresas();
    else if (nome == QLatin1String("mnuInvert")) InverteSeleccaoEmpresas();
    else if (nome == QLatin1String("mnuSelectFailed")) MarcaFalhadasUltimoRun();
    else if (nome == QLatin1String("mnuTXTAbrir")) AbreFicheiroSQL();
    else if (nome == QLatin1String("mnuTXTGravar")) GravaFicheiroSQL();
    else if (nome == QLatin1String("mnuTXTCortar")) ExecutaEdicao(0);
    else if (nome == QLatin1String("mnuTXTCopiar")) ExecutaEdicao(1);
    else if (nome == QLatin1String("mnuTXTColar")) ExecutaEdicao(2);
    else if (nome == QLatin1String("mnuTXTSelectAll")) ExecutaEdicao(3);
    else if (nome == QLatin1String("mnuTXTLimpar")) ExecutaEdicao(4);
}
