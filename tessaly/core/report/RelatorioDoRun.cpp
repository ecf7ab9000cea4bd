/*
 * Keeps a Relatorio current through a run. The constructors list the companies up front, Regista
 * replaces an entry when its outcome is told, RegistaParagem and RegistaAbandono record why the
 * run ended early, and Termina adds the end time and the gathering's result. An entry's position
 * must equal its `indice`, since outcomes find their place by it.
 */
#include "tessaly/core/report/RelatorioDoRun.h"

#include "contract/Erro.h"
#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"
#include "tessaly/core/run/RecolhaLinhas.h"

namespace tessaly {

namespace {

// The entry's name in the release list; empty when the text cannot be had,
// the current error as it was.
QString NomeEntrada(const EntradaVersao& entrada)
{
    const orv::EstadoErro antes = orv::ErroActual();
    try {
        return StdGlobalizacao::DaTextoRecurso(QStringLiteral("ADM"), entrada.textoLista, basSubs::lngIdioma);
    } catch (...) {
        orv::ErroActual() = antes;
        return QString();
    }
}

}  // namespace

QString CodigoVersao(const EntradaVersao& entrada)
{
    // The first three characters are dropped unchecked: "clsA6" gives "A6".
    return QString::fromLatin1(entrada.classe).mid(3);
}

bool RelatorioDaInstancia(const RelatorioLido& lido, const EntradaVersao& entrada, const QString& instancia)
{
    return lido.versao.compare(CodigoVersao(entrada), Qt::CaseInsensitive) == 0 && lido.linha == entrada.linha &&
           lido.instancia.compare(instancia, Qt::CaseInsensitive) == 0;
}

bool NomeiaEmpresa(const EmpresaDaChave& pedida, const EmpresaDaChave& empresa)
{
    // Code "A" asked for without a year matches "A" of 2019 and of 2020. Letter case counts here,
    // unlike in RelatorioDaInstancia.
    return empresa.codigo == pedida.codigo && (!pedida.ano || empresa.ano == pedida.ano);
}

RelatorioDoRun::RelatorioDoRun(const EntradaVersao& entrada, const QString& instancia, bool ensaio,
                               const std::vector<EmpresaMarcada>& marcadas)
{
    const bool terceira = entrada.entrada == kEntradaTerceiraLinha;
    mRelatorio.versao = CodigoVersao(entrada);
    mRelatorio.linha = entrada.linha;
    mRelatorio.entrada = NomeEntrada(entrada);
    mRelatorio.instancia = instancia;
    mRelatorio.ensaio = ensaio;
    mRelatorio.empresas.reserve(marcadas.size());
    for (std::size_t i = 0; i < marcadas.size(); ++i)
        mRelatorio.empresas.push_back(DesfechoPorExecutar(marcadas[i], terceira, i));
    mRelatorio.inicio = QDateTime::currentDateTime();
}

RelatorioDoRun::RelatorioDoRun(const EntradaVersao& entrada, const QString& instancia, bool ensaio,
                               const std::vector<EmpresaDaChave>& pedidas)
    : RelatorioDoRun(entrada, instancia, ensaio, std::vector<EmpresaMarcada>{})
{
    mRelatorio.empresas.reserve(pedidas.size());
    for (const EmpresaDaChave& p : pedidas) {
        DesfechoEmpresa e;
        // The delegated constructor got no companies, so the size before each push gives the
        // indices 0, 1, 2 and so on.
        e.indice = mRelatorio.empresas.size();
        e.codigo = p.codigo;
        e.ano = p.ano;
        mRelatorio.empresas.push_back(std::move(e));
    }
}

void RelatorioDoRun::Regista(const DesfechoEmpresa& d)
{
    // The whole entry is replaced, so `d` must be complete; at() throws on an index outside the
    // list.
    mRelatorio.empresas.at(d.indice) = d;
}

void RelatorioDoRun::RegistaParagem(const orv::Erro& erro, bool peloUtilizador, std::size_t processadas)
{
    mRelatorio.paragem = ErroEmpresa(erro.Numero(), erro.Descricao());
    mRelatorio.paradaUtilizador = peloUtilizador;
    // The stop is already recorded by now; with no company reached, or a count beyond the list,
    // there is no entry to mark.
    if (processadas == 0 || processadas > mRelatorio.empresas.size()) return;
    // `processadas` is a count: 3 means the last company reached is at index 2.
    DesfechoEmpresa& ultima = mRelatorio.empresas[processadas - 1];
    // An outcome already told is kept, even though the run stopped afterwards.
    if (ultima.desfecho != Desfecho::NaoExecutada) return;
    ultima.desfecho = Desfecho::Falha;
    ultima.erros = {*mRelatorio.paragem};
}

void RelatorioDoRun::RegistaAbandono(const RunAbandonado& a)
{
    mRelatorio.paragem = ErroEmpresa(
        kErroParagemUtilizador, QStringLiteral("The run was left by the user: the engine did not answer the interruption"));
    mRelatorio.paradaUtilizador = true;
    // Without a company in progress, or with an index outside the list, only the stop itself is
    // recorded.
    if (!a.emCurso || a.emCurso->indice >= mRelatorio.empresas.size()) return;
    // When the outcome is known it is recorded as it stands, and the marking below is skipped.
    if (!a.desconhecido) return Regista(*a.emCurso);
    DesfechoEmpresa& e = mRelatorio.empresas[a.emCurso->indice];
    e = *a.emCurso;
    // Set after the copy, which would otherwise overwrite it.
    e.desfecho = Desfecho::Desconhecido;
}

void RelatorioDoRun::DefineRecolha(const RecolhaLinhas& recolha)
{
    // Only the path is taken now; the result is read through the pointer in Termina.
    mRecolha = &recolha;
    mRelatorio.recolha = recolha.Caminho();
}

const Relatorio& RelatorioDoRun::Termina()
{
    mRelatorio.fim = QDateTime::currentDateTime();
    if (mRecolha) {
        mRelatorio.recolhaEscrita = mRecolha->Colocada();
        mRelatorio.colunasAlteradas = mRecolha->Alteradas();
        // Cleared first, so that a repeated Termina does not keep an earlier failure.
        mRelatorio.falhaRecolha.reset();
        if (const std::optional<orv::Erro>& falha = mRecolha->Falha())
            mRelatorio.falhaRecolha = ErroEmpresa(falha->Numero(), falha->Descricao());
    }
    return mRelatorio;
}

}  // namespace tessaly
