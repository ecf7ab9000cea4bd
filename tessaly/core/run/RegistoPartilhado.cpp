#include "tessaly/core/run/RegistoPartilhado.h"

#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"
#include "tessaly/core/run/RecolhaLinhas.h"
#include "tessaly/core/run/RegistoLog.h"

namespace tessaly {

namespace {

QString Texto(int32_t numero)
{
    return StdGlobalizacao::DaTextoRecurso(QStringLiteral("ADM"), numero, basSubs::lngIdioma);
}

}  // namespace

RegistoPartilhado::Escrita::Escrita(RegistoPartilhado* registo)
{
    if (registo) mFecho = std::unique_lock(registo->mFecho);
}

RegistoPartilhado::Vinculo::Vinculo(RegistoPartilhado* registo, clsLog& log, const std::vector<EmpresaMarcada>& marcadas,
                                    bool terceira, const AcompanhamentoRun* acompanhamento)
    : mRegisto(registo)
{
    if (!mRegisto) return;
    RegistoPartilhado& r = *mRegisto;
    QString desconhecido = Texto(8170), naoExecutadas = Texto(8138);
    const std::lock_guard fecho(r.mFecho);
    r.mLog = &log;
    r.mMarcadas = &marcadas;
    r.mTerceira = terceira;
    r.mAcompanhamento = acompanhamento;
    r.mTextoDesconhecido = std::move(desconhecido);
    r.mTextoNaoExecutadas = std::move(naoExecutadas);
    r.mFeitas = r.mDitos = 0;
    r.mEmCurso.reset();
    r.mTextoTerminado = false;
    r.mEstado = Estado::Aberto;
}

void RegistoPartilhado::Vinculo::Conclui()
{
    if (!mRegisto) return;
    // Blocks for good when a leave holds the record.
    const std::lock_guard fecho(mRegisto->mFecho);
    mRegisto->mEstado = Estado::Concluido;
    mRegisto->mLog = nullptr;
    mRegisto = nullptr;
}

void RegistoPartilhado::Comeca(const DesfechoEmpresa& desfecho)
{
    mFeitas = desfecho.indice + 1;
    mEmCurso = desfecho;
    mTextoTerminado = false;
}

void RegistoPartilhado::TextoTerminado(bool sucesso, const std::vector<ErroEmpresa>& erros)
{
    mTextoTerminado = true;
    if (!mEmCurso) return;
    mEmCurso->desfecho = sucesso ? Desfecho::Sucesso : Desfecho::Falha;
    mEmCurso->erros = erros;
}

void RegistoPartilhado::DesfechoDito()
{
    mDitos = mFeitas;
    mEmCurso.reset();
}

std::optional<RunAbandonado> RegistoPartilhado::Abandona()
{
    // Taken for good: the run's thread, if it ever wakes up, waits here.
    std::unique_lock fecho(mFecho);
    if (mEstado.load() != Estado::Aberto || !mLog) return std::nullopt;
    mEstado = Estado::Abandonado;
    fecho.release();

    RunAbandonado abandonado;
    abandonado.feitas = mFeitas;
    if (mFeitas > mDitos && mEmCurso) {
        abandonado.emCurso = mEmCurso;
        abandonado.desconhecido = !mTextoTerminado;
        // Under the company's heading, where its outcome would have been.
        if (abandonado.desconhecido) mLog->AdicionaLinha(mTextoDesconhecido);
    }
    RegistaNaoExecutadas(*mLog, mTextoNaoExecutadas, *mMarcadas, mTerceira, mFeitas);
    // The gathered rows never take the target's place: their new file goes.
    if (mAcompanhamento && mAcompanhamento->recolha) mAcompanhamento->recolha->Descarta();
    // Written and opened as the run would; its path is told by the return,
    // on this thread, not through the run's own hook.
    AcompanhamentoRun entrega;
    if (mAcompanhamento) {
        entrega.caminhoLog = mAcompanhamento->caminhoLog;
        entrega.abreLog = mAcompanhamento->abreLog;
    }
    abandonado.caminhoLog = EntregaLog(*mLog, false, &entrega);
    return abandonado;
}

}  // namespace tessaly
