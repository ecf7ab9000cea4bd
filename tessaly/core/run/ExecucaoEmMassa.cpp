#include "tessaly/core/run/ExecucaoEmMassa.h"

#include "contract/Objecto.h"
#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"
#include "tessaly/core/log/clsLog.h"
#include "tessaly/core/run/ChaveEmpresa.h"
#include "tessaly/core/run/TabelaVersoes.h"
#include "tessaly/core/system/AbreFicheiro.h"

#include <optional>

namespace {

QString Texto(int32_t numero)
{
    return StdGlobalizacao::DaTextoRecurso(QStringLiteral("ADM"), numero, basSubs::lngIdioma);
}

int16_t Percentagem(qint64 feitas, qint64 total)
{
    return static_cast<int16_t>(total > 0 ? feitas * 100 / total : 0);
}

// A heading of the log: an empty line, the separator, the text, the
// separator, an empty line.
void AdicionaTitulo(clsLog& log, const QString& texto)
{
    log.AdicionaEspaco();
    log.AdicionaSeparador();
    log.AdicionaLinha(texto);
    log.AdicionaSeparador();
    log.AdicionaEspaco();
}

// The texts of a stopped run's record, fetched with the others at the start,
// so that recording a stop never needs the platform.
struct TextosParagem {
    QString naEmpresa;     // 8131: "@1@" is the company line
    QString aoFechar;      // 8132: after the last company, closing the platform
    QString naoExecutadas; // 8133
    static TextosParagem DoIdioma() { return {Texto(8131), Texto(8132), Texto(8133)}; }
};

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
        const orv::EstadoErro falha = orv::ErroActual();
        QString erro;
        try {
            erro = DaTextoErro(ligacao);
        } catch (...) {
            // The connection cannot list its errors: the text's own failure
            // is still what the log says.
            orv::ErroActual() = falha;
            erro = DaTextoErro(orv::Variante());
        }
        log.AdicionaLinha(textos.falha);
        log.AdicionaEspaco();
        log.AdicionaLinha(erro);
    }
}

namespace {

// The line that names a company in a stopped run's record, which must not
// fail: a key that cannot be read is shown as it stands.
QString LinhaSegura(const EmpresaMarcada& empresa, bool terceira)
{
    try {
        return LinhaDaEmpresa(empresa, LeChaveEmpresa(empresa.chave, terceira));
    } catch (...) {
        return empresa.chave.mid(1) + QStringLiteral(" - ") + (terceira ? empresa.sub2 : empresa.sub1);
    }
}

// The end of a stopped run's log, with its error current: where the run
// stopped (at company `emCurso`, or closing the platform after the last) and
// on what error, then the companies from `feitas` on, which the text never
// reached.
void RegistaParagem(clsLog& log, const TextosParagem& textos, const std::vector<EmpresaMarcada>& marcadas,
                    bool terceira, std::optional<std::size_t> emCurso, std::size_t feitas)
{
    if (emCurso) {
        const orv::Variante empresa[] = {LinhaSegura(marcadas[*emCurso], terceira)};
        AdicionaTitulo(log, StdGlobalizacao::FormataTexto(textos.naEmpresa, empresa));
    } else {
        AdicionaTitulo(log, textos.aoFechar);
    }
    log.AdicionaLinha(DaTextoErro(orv::Variante()));
    if (feitas == marcadas.size()) return;
    AdicionaTitulo(log, textos.naoExecutadas);
    for (std::size_t i = feitas; i < marcadas.size(); ++i) log.AdicionaLinha(LinhaSegura(marcadas[i], terceira));
}

// Writes the log and shows it. At the end of a finished run, a log that could
// not be written is said so; a stopped run's warning follows anyway.
void EntregaLog(clsLog& log, bool terminada)
{
    const QString caminho = log.GeraFicheiroLog();
    if (caminho.isEmpty()) {
        if (terminada) basSubs::MostraMensagem(Texto(8120));
        return;
    }
    QString razao;
    if (!tessaly::AbreFicheiroParaUtilizador(caminho, &razao)) {
        // The log is written: say where it is, and why it could not be shown.
        try {
            orv::Levanta(orv::CodigoErro::ErroAcessoFicheiro, QStringLiteral("Tessaly"), razao);
        } catch (...) {
            orv::CapturaErro();
            basSubs::MostraErro(caminho, false);
        }
    }
}

}  // namespace

void ExecutaEmMassa(AdaptadoresVersao& versoes, int32_t entrada, const QString& texto,
                    const std::vector<EmpresaMarcada>& marcadas, const MostraProgressoRun& progresso,
                    std::size_t* processadas)
{
    std::size_t semContagem = 0;
    // The companies the text has reached, from the first: counted just before
    // it is sent, so a failure after it (closing the connection) still
    // counts the company as changed.
    std::size_t& feitas = processadas ? *processadas : semContagem;
    feitas = 0;
    const qint64 total = static_cast<qint64>(marcadas.size());
    const bool terceira = entrada == kEntradaTerceiraLinha;
    progresso(QString(), 0);

    clsLog log;
    log.Inicializa();
    const TextosResultado textos = TextosResultado::DoIdioma();
    const TextosParagem paragem = TextosParagem::DoIdioma();

    // Nothing has run when the platform cannot be opened: the error goes on.
    orv::Variante servico = versoes.Com(entrada, [](auto& adaptador, auto linha) {
        if constexpr (std::is_same_v<decltype(linha), SemLinha>)
            return adaptador.AbrePlataforma();
        else
            return adaptador.AbrePlataforma(linha);
    });

    std::optional<std::size_t> emCurso;  // the company being processed
    try {
        for (std::size_t i = 0; i < marcadas.size(); ++i) {
            emCurso = i;
            const EmpresaMarcada& empresa = marcadas[i];
            const EmpresaDaChave e = LeChaveEmpresa(empresa.chave, terceira);
            const QString linha = LinhaDaEmpresa(empresa, e);
            progresso(linha, Percentagem(static_cast<qint64>(feitas), total));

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
            AdicionaTitulo(log, linha);
            ++feitas;
            ExecutaNaEmpresa(ligacao, texto, log, textos);
            orv::Chama(ligacao, QStringLiteral("Close"));
            ligacao = orv::Variante();

            progresso(linha, Percentagem(static_cast<qint64>(feitas), total));
        }
        emCurso.reset();
        orv::Chama(servico, QStringLiteral("FechaPlataforma"));
    } catch (...) {
        const orv::Erro erro = orv::CapturaErro();
        servico = orv::Variante();
        if (feitas == 0) throw erro;  // nothing changed, nothing to record
        RegistaParagem(log, paragem, marcadas, terceira, emCurso, feitas);
        EntregaLog(log, false);
        throw erro;
    }
    servico = orv::Variante();
    EntregaLog(log, true);
}
