/*
 * Carries a run from its request to a written report, and turns repeated requests to stop into
 * stronger steps. The constructor hooks the report and the derived program's handlers into the
 * callbacks of the mass run. Corre does the work, sorts the ending into user's stop, error or
 * completion, then has the report written. Meanwhile another thread can pass ProximoPasso's answer
 * to Da; both sides share mParagem.
 */
#include "tessaly/core/orchestration/ConducaoRun.h"

#include "tessaly/core/orchestration/LogEnsaio.h"
#include "tessaly/core/report/AbandonoRun.h"

namespace tessaly {

orv::Erro ErroParagemUtilizador()
{
    return orv::Erro(kErroParagemUtilizador, QStringLiteral("Tessaly"), QStringLiteral("The run was stopped by the user"));
}

// `pedido.entrada` must not be null: it is dereferenced here already. The callbacks set below
// capture `this`, so the object must outlive their use.
ConducaoRun::ConducaoRun(const PedidoRun& pedido, const std::vector<EmpresaMarcada>& marcadas)
    : mPedido(pedido), mMarcadas(marcadas), mRelatorio(*pedido.entrada, pedido.instancia, pedido.ensaio, marcadas)
{
    mAcompanhamento.recolha = pedido.recolha;
    if (pedido.recolha) mRelatorio.DefineRecolha(*pedido.recolha);
    mParagem.Acompanha(mAcompanhamento);
    mAcompanhamento.desfecho = [this](const DesfechoEmpresa& d) {
        mRelatorio.Regista(d);
        Desfecho(d);
    };
    mAcompanhamento.caminhoLog = pedido.caminhoLog;
    mAcompanhamento.abreLog = pedido.abreLog;
    mAcompanhamento.pedePassword = pedido.pedePassword;
    mAcompanhamento.logEscrito = [this](const QString& caminho) {
        mCaminhoLog = caminho;
        LogEscrito(caminho);
    };
}

FimRun ConducaoRun::Corre(AdaptadoresVersao& versoes, const QString& texto)
{
    FimRun fim;
    const int32_t entrada = mPedido.entrada->entrada;
    const auto progresso = [this](const QString& t, int16_t p) { Progresso(t, p); };
    std::optional<orv::Erro> erro;
    try {
        // The work refers to locals of this function, so an Executa that uses another thread must
        // wait for its end and rethrow here what it threw; otherwise the catch below misses the
        // failure.
        Executa([&] {
            if (mPedido.ensaio)
                EnsaiaEmMassa(versoes, entrada, mMarcadas, progresso, mAcompanhamento);
            else
                ExecutaEmMassa(versoes, entrada, texto, mMarcadas, progresso, &fim.processadas, &mAcompanhamento);
        });
    } catch (...) {
        erro = orv::CapturaErro();
    }
    if (erro) {
        // Only a stop the user asked for is the user's: error 18 alone may
        // come from anywhere.
        fim.peloUtilizador = erro->Numero() == kErroParagemUtilizador && mParagem.Pedida();
        // `processadas` was handed over by pointer, so a count stored before the throw survives
        // it; in a pre-flight it stays 0.
        mRelatorio.RegistaParagem(*erro, fim.peloUtilizador, fim.processadas);
        if (!fim.peloUtilizador) fim.erro = erro;
    } else if (ParagemPorVer()) {
        // A stop that came when the run had nothing left to skip is still the user's.
        mRelatorio.RegistaParagem(ErroParagemUtilizador(), true, fim.processadas);
        fim.peloUtilizador = true;
    }
    // A pre-flight's log only where one is named; one that never reached
    // the platform, as a run's, leaves none.
    if (mPedido.ensaio && !mPedido.caminhoLog.isEmpty() &&
        (!erro || fim.peloUtilizador || EmpresasVistas(mRelatorio.Dados()) > 0)) {
        mCaminhoLog = GravaLogEnsaio(mRelatorio.Dados(), mMarcadas, mPedido.entrada->entrada == kEntradaTerceiraLinha,
                                     mPedido.caminhoLog, mPedido.abreLog);
        if (!mCaminhoLog.isEmpty()) LogEscrito(mCaminhoLog);
    }
    fim.caminhoLog = mCaminhoLog;
    GravaRelatorio(mRelatorio.Termina(), fim.caminhoLog);
    // Set last, so that nothing done while writing the log or report replaces the error that
    // stopped the run.
    if (fim.erro) orv::DefineErroActual(*fim.erro);
    return fim;
}

PassoParagem ConducaoRun::ProximoPasso() const
{
    // PodeAbandonar is tested ahead of TextoEmCurso: once leaving is allowed, a text still running
    // gives Abandonar, not another Interromper.
    if (!mParagem.Pedida()) return PassoParagem::Parar;
    if (mParagem.PodeAbandonar()) return PassoParagem::Abandonar;
    return mParagem.TextoEmCurso() ? PassoParagem::Interromper : PassoParagem::Nenhum;
}

bool ConducaoRun::Da(PassoParagem passo)
{
    switch (passo) {
    case PassoParagem::Nenhum:
        return false;
    case PassoParagem::Parar:
        mParagem.Pede();
        return true;
    case PassoParagem::Interromper:
        return mParagem.Interrompe();
    case PassoParagem::Abandonar:
        Abandona();
        return false;
    }
    return false;
}

void ConducaoRun::Abandona()
{
    const std::optional<RunAbandonado> abandonado = AbandonaRun(mParagem, mRelatorio);
    if (!abandonado) return;  // the run is finishing its record itself
    Abandonado(*abandonado, mRelatorio.Dados());
    // Written before the process ends, as Corre will not get to do it; the result helps
    // CodigoAbandono choose the exit code.
    const bool gravado = GravaRelatorio(mRelatorio.Termina(), abandonado->caminhoLog);
    TerminaProcesso(CodigoAbandono(*abandonado, gravado));
}

}  // namespace tessaly
