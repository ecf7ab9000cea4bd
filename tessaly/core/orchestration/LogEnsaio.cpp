/*
 * Turns a pre-flight's report into a log: a block for each company looked at, then, if the run
 * stopped, the reason and the companies it did not reach. The report and `marcadas` are walked
 * with one index, so both must hold the same companies in the same order. Lines are gathered in a
 * clsLog first, and only a complete one goes to EntregaLog with its path.
 */
#include "tessaly/core/orchestration/LogEnsaio.h"

#include "contract/Erro.h"
#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"
#include "tessaly/core/log/clsLog.h"
#include "tessaly/core/run/RegistoLog.h"

namespace tessaly {

namespace {

QString Texto(int32_t numero)
{
    return StdGlobalizacao::DaTextoRecurso(QStringLiteral("ADM"), numero, basSubs::lngIdioma);
}

}  // namespace

std::size_t EmpresasVistas(const Relatorio& relatorio)
{
    // Counts leading entries only: reachable, unreachable, not run gives 2, the index of the first
    // company not run.
    std::size_t vistas = 0;
    while (vistas < relatorio.empresas.size() && relatorio.empresas[vistas].desfecho != Desfecho::NaoExecutada) ++vistas;
    return vistas;
}

QString GravaLogEnsaio(const Relatorio& relatorio, const std::vector<EmpresaMarcada>& marcadas, bool terceira,
                       const QString& caminho, bool abre)
{
    clsLog log;
    try {
        log.Inicializa();
        const clsLog::LinhaFixa alcancavel(Texto(8183));
        const QString inalcancavel = Texto(8184);
        const std::size_t vistas = EmpresasVistas(relatorio);
        for (std::size_t i = 0; i < vistas; ++i) {
            const DesfechoEmpresa& e = relatorio.empresas[i];
            // at() throws when `marcadas` is shorter than the report; the catch below then shows
            // the error and an empty path is returned.
            log.AdicionaLinha(LinhaDaEmpresa(marcadas.at(i), {e.codigo, e.ano}));
            if (e.desfecho == Desfecho::Alcancavel) {
                log.AdicionaLinha(alcancavel);
            } else {
                log.AdicionaLinha(inalcancavel);
                log.AdicionaEspaco();
                log.AdicionaLinha(TextoDosErros(e.erros));
            }
            log.AdicionaSeparador();
        }
        if (relatorio.paragem) {
            // A user's stop gets no error text, only its own heading number.
            if (!relatorio.paradaUtilizador) {
                log.AdicionaEspaco();
                log.AdicionaLinha(TextoDosErros({*relatorio.paragem}));
            }
            RegistaNaoExecutadas(log, Texto(relatorio.paradaUtilizador ? 8138 : 8133), marcadas, terceira, vistas);
        }
    } catch (...) {
        // Without its texts there is no log to write: said as any other.
        orv::CapturaErro();
        basSubs::MostraErro(QString(), false);
        return QString();
    }
    AcompanhamentoRun entrega;
    entrega.caminhoLog = caminho;
    entrega.abreLog = abre;
    return EntregaLog(log, true, &entrega);
}

}  // namespace tessaly
