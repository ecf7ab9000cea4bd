#include "tessaly/core/run/ExecucaoEmMassa.h"

#include "contract/Objecto.h"
#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"
#include "tessaly/core/log/clsLog.h"
#include "tessaly/core/run/ChaveEmpresa.h"
#include "tessaly/core/run/TabelaVersoes.h"
#include "tessaly/core/system/AbreFicheiro.h"

namespace {

QString Texto(int32_t numero)
{
    return StdGlobalizacao::DaTextoRecurso(QStringLiteral("ADM"), numero, basSubs::lngIdioma);
}

int16_t Percentagem(qint64 feitas, qint64 total)
{
    return static_cast<int16_t>(total > 0 ? feitas * 100 / total : 0);
}

}  // namespace

QString LinhaDaEmpresa(const EmpresaMarcada& empresa, const EmpresaDaChave& e)
{
    if (e.ano) return e.codigo + QString::number(*e.ano) + QStringLiteral(" - ") + empresa.sub2;
    return e.codigo + QStringLiteral(" - ") + empresa.sub1;
}

QString DaTextoErro(const orv::Variante& ligacao)
{
    if (ligacao.Tipo() == orv::TipoVariante::Objecto && ligacao.Objecto()) {
        orv::Variante erros = orv::Chama(ligacao, QStringLiteral("Errors"));
        const int32_t conta = orv::Chama(erros, QStringLiteral("Count")).ComoInteiro32();
        if (conta > 0) {
            QString texto;
            for (int32_t i = 0; i < conta; ++i) {
                orv::Variante item = orv::Chama(erros, QStringLiteral("Item"), i);
                texto += QStringLiteral("%1: %2\r\n")
                             .arg(orv::Chama(item, QStringLiteral("NativeError")).ComoInteiro32())
                             .arg(orv::Chama(item, QStringLiteral("Description")).ComoTexto());
            }
            return texto;
        }
    }
    const orv::EstadoErro& erro = orv::ErroActual();
    return QStringLiteral("%1 - %2").arg(erro.Numero).arg(erro.Descricao);
}

TextosResultado TextosResultado::DoIdioma()
{
    return {Texto(8118), Texto(8119)};
}

void ExecutaNaEmpresa(const orv::Variante& ligacao, const QString& texto, clsLog& log, const TextosResultado& textos)
{
    try {
        // The whole text as one command; no records-affected output; the
        // provider decides the command type (-1).
        orv::Chama(ligacao, QStringLiteral("Execute"), texto, orv::Variante(), int32_t(-1));
        log.AdicionaLinha(textos.sucesso);
    } catch (...) {
        orv::CapturaErro();
        const QString erro = DaTextoErro(ligacao);
        log.AdicionaLinha(textos.falha);
        log.AdicionaEspaco();
        log.AdicionaLinha(erro);
    }
}

void ExecutaEmMassa(AdaptadoresVersao& versoes, int32_t entrada, const QString& texto,
                    const std::vector<EmpresaMarcada>& marcadas, const MostraProgressoRun& progresso)
{
    const qint64 total = static_cast<qint64>(marcadas.size());
    const bool terceira = entrada == kEntradaTerceiraLinha;
    progresso(QString(), 0);

    clsLog log;
    log.Inicializa();
    const TextosResultado textos = TextosResultado::DoIdioma();

    orv::Variante servico = versoes.Com(entrada, [](auto& adaptador, auto linha) {
        if constexpr (std::is_same_v<decltype(linha), SemLinha>)
            return adaptador.AbrePlataforma();
        else
            return adaptador.AbrePlataforma(linha);
    });

    qint64 feitas = 0;
    for (const EmpresaMarcada& empresa : marcadas) {
        const EmpresaDaChave e = LeChaveEmpresa(empresa.chave, terceira);
        const QString linha = LinhaDaEmpresa(empresa, e);
        log.AdicionaEspaco();
        log.AdicionaSeparador();
        log.AdicionaLinha(linha);
        log.AdicionaSeparador();
        log.AdicionaEspaco();
        progresso(linha, Percentagem(feitas, total));

        const QString instancia = versoes.Com(entrada, [](auto& adaptador, auto) { return adaptador.Instancia(); });
        orv::Variante baseDados = orv::Chama(servico, QStringLiteral("BaseDados"));
        QString nomeBD;
        if (terceira) {
            nomeBD = QStringLiteral("QVX") + e.codigo + QString::number(*e.ano);
        } else {
            orv::Variante codigo(e.codigo);
            nomeBD = orv::Chama(baseDados, QStringLiteral("DaNomeBDdaEmpresa"), orv::Variante::Referencia(codigo)).ComoTexto();
        }
        orv::Variante ligacao = orv::Chama(baseDados, QStringLiteral("AbreBaseDadosADO"), instancia, nomeBD);
        ExecutaNaEmpresa(ligacao, texto, log, textos);
        orv::Chama(ligacao, QStringLiteral("Close"));
        ligacao = orv::Variante();

        ++feitas;
        progresso(linha, Percentagem(feitas, total));
    }

    orv::Chama(servico, QStringLiteral("FechaPlataforma"));
    servico = orv::Variante();

    const QString caminho = log.GeraFicheiroLog();
    if (caminho.isEmpty()) {
        basSubs::MostraMensagem(Texto(8120));
        return;
    }
    QString razao;
    if (!tessaly::AbreFicheiroParaUtilizador(caminho, &razao)) {
        // The run is done and its log written: say where it is, and why it
        // could not be shown.
        try {
            orv::Levanta(orv::CodigoErro::ErroAcessoFicheiro, QStringLiteral("Tessaly"), razao);
        } catch (...) {
            orv::CapturaErro();
            basSubs::MostraErro(caminho, false);
        }
    }
}
