/*
 * Writes a run's report beside its log and later reads back from it the companies left to run.
 * Neither direction lets a report failure out: a failed write is shown to the user, a failed read
 * just gives no list.
 */
#include "tessaly/gui/wizard/RelatorioJanela.h"

#include "contract/Erro.h"
#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"
#include "tessaly/core/orchestration/RelatorioDoLog.h"
#include "tessaly/core/report/RelatorioDoRun.h"

#include <QDir>

namespace tessaly {

void GravaRelatorioJanela(const QString& caminhoLog, const Relatorio& relatorio)
{
    try {
        GravaRelatorio(CaminhoRelatorioDoLog(caminhoLog), relatorio);
    } catch (...) {
        // Captured before the text lookup, whose own failure would replace it as the current
        // error.
        const orv::Erro erro = orv::CapturaErro();
        QString texto;
        try {
            texto = StdGlobalizacao::DaTextoRecurso(QStringLiteral("ADM"), 8142, basSubs::lngIdioma);
        } catch (...) {
            // Without its text the reason is still shown.
            orv::DefineErroActual(erro);
        }
        basSubs::MostraErro(texto, false);
    }
}

std::optional<std::vector<EmpresaDaChave>> PorExecutarUltimoRun(const EntradaVersao& entrada, const QString& instancia)
{
    const QString pasta = basSubs::DaPastaTemporaria();
    // An empty folder would make the path relative, and a report in the working directory would be
    // read.
    if (pasta.isEmpty()) return std::nullopt;
    try {
        RelatorioLido lido = LeRelatorio(QDir(pasta).filePath(QLatin1String(kNomeRelatorioDoLog)));
        if (!RelatorioDaInstancia(lido, entrada, instancia)) return std::nullopt;
        return std::move(lido.porExecutar);
    } catch (...) {
        // No report of a run here: the command stays greyed.
        return std::nullopt;
    }
}

}  // namespace tessaly
