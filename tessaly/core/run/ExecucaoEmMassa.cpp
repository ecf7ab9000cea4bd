#include "tessaly/core/run/ExecucaoEmMassa.h"

#include "contract/Objecto.h"
#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"
#include "tessaly/core/log/clsLog.h"
#include "tessaly/core/run/ChaveEmpresa.h"
#include "tessaly/core/run/RecolhaLinhas.h"
#include "tessaly/core/run/RegistoLog.h"
#include "tessaly/core/run/RegistoPartilhado.h"
#include "tessaly/core/run/TabelaVersoes.h"
#include "tessaly/core/system/AbreFicheiro.h"

#include <QElapsedTimer>
#include <QStringBuilder>
#include <optional>

namespace tessaly {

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
    QString peloUtilizador; // 8138: the user's stop, over the companies not run
    QString naUltima;       // 8162: the user's stop asked during the last company
    static TextosParagem DoIdioma()
    {
        return {Texto(8131), Texto(8132), Texto(8133), Texto(8138), Texto(8162)};
    }
};

// The texts of gathering rows, fetched at the start as the others.
struct TextosRecolha {
    QString outrasColunas;  // 8146: "@1@" the company's columns
    QString ficheiro;       // 8145: "@1@" the file
    QString falhou;         // 8149: "@1@" the file
    QString semColunas;     // 8161: "@1@" the file, which no company's result reached
    QString paragem;        // 8160: "@1@" the company whose rows were coming, "@2@" the file
    static TextosRecolha DoIdioma() { return {Texto(8146), Texto(8145), Texto(8149), Texto(8161), Texto(8160)}; }
};

template <typename... T>
QString Formata(const QString& texto, const T&... valor)
{
    const orv::Variante valores[] = {orv::Variante(valor)...};
    return StdGlobalizacao::FormataTexto(texto, valores);
}

}  // namespace

DesfechoEmpresa DesfechoPorExecutar(const EmpresaMarcada& empresa, bool terceira, std::size_t indice)
{
    DesfechoEmpresa d;
    d.indice = indice;
    try {
        const EmpresaDaChave chave = LeChaveEmpresa(empresa.chave, terceira);
        d.codigo = chave.codigo;
        d.ano = chave.ano;
    } catch (...) {
        d.codigo = empresa.chave.mid(1);
    }
    d.nome = terceira ? empresa.sub2 : empresa.sub1;
    return d;
}

QString LinhaDaEmpresa(const EmpresaMarcada& empresa, const EmpresaDaChave& e)
{
    // Built in one piece: a run builds one for every company.
    if (e.ano) return e.codigo % QString::number(*e.ano) % QStringLiteral(" - ") % empresa.sub2;
    return e.codigo % QStringLiteral(" - ") % empresa.sub1;
}

namespace {

// The connection's errors in order; none without a connection.
std::vector<ErroEmpresa> ErrosDaLigacao(const orv::Variante& ligacao)
{
    std::vector<ErroEmpresa> lista;
    if (ligacao.Tipo() != orv::TipoVariante::Objecto || !ligacao.Objecto()) return lista;
    orv::Variante erros = orv::Chama(ligacao, QStringLiteral("Errors"));
    const int32_t conta = orv::Chama(erros, QStringLiteral("Count")).ComoInteiro32();
    for (int32_t i = 0; i < conta; ++i) {
        orv::Variante item = orv::Chama(erros, QStringLiteral("Item"), i);
        const orv::Variante linha = orv::Chama(item, QStringLiteral("Line"));
        lista.emplace_back(orv::Chama(item, QStringLiteral("NativeError")).ComoInteiro32(),
                           orv::Chama(item, QStringLiteral("Description")).ComoTexto(),
                           orv::Chama(item, QStringLiteral("SQLState")).ComoTexto(),
                           orv::Chama(item, QStringLiteral("Severity")).ComoTexto(),
                           linha.Tipo() == orv::TipoVariante::Vazio ? std::nullopt
                                                                     : std::optional<int>(linha.ComoInteiro32()));
    }
    return lista;
}

}  // namespace

QString TextoDosErros(const std::vector<ErroEmpresa>& erros)
{
    QString texto;
    for (const ErroEmpresa& e : erros) texto += QString::number(e.nativo) % QStringLiteral(": ") % orv::TextoDoItem(e) % QStringLiteral("\r\n");
    return texto;
}

namespace {

ErroEmpresa ErroCorrente()
{
    const orv::EstadoErro& erro = orv::ErroActual();
    return ErroEmpresa(erro.Numero, erro.Descricao);
}

// The connection's errors after a text; none when it cannot list them, the
// current error as it was: the text's own outcome is still what the log says.
std::vector<ErroEmpresa> ErrosSeLidos(const orv::Variante& ligacao)
{
    const orv::EstadoErro antes = orv::ErroActual();
    try {
        return ErrosDaLigacao(ligacao);
    } catch (...) {
        orv::ErroActual() = antes;
        return {};
    }
}

}  // namespace

QString DaTextoErro(const orv::Variante& ligacao)
{
    const std::vector<ErroEmpresa> erros = ErrosDaLigacao(ligacao);
    if (!erros.empty()) return TextoDosErros(erros);
    const orv::EstadoErro& erro = orv::ErroActual();
    return QStringLiteral("%1 - %2").arg(erro.Numero).arg(erro.Descricao);
}

TextosResultado TextosResultado::DoIdioma()
{
    return {clsLog::LinhaFixa(Texto(8118)), clsLog::LinhaFixa(Texto(8119))};
}

bool ExecutaNaEmpresa(const orv::Variante& ligacao, const QString& texto, clsLog& log, const TextosResultado& textos,
                      std::vector<ErroEmpresa>* erros, const orv::Variante* receptor, RegistoPartilhado* registo)
{
    try {
        // The whole text as one command; no records-affected output; the
        // provider decides the command type (-1). Run alike with a receiver
        // of its rows.
        if (receptor)
            orv::Chama(ligacao, QStringLiteral("ExecuteRows"), texto, *receptor);
        else
            orv::Chama(ligacao, QStringLiteral("Execute"), texto, orv::Variante(), int32_t(-1));
        // A text that completed keeps its notices and warnings.
        std::vector<ErroEmpresa> avisos = ErrosSeLidos(ligacao);
        const RegistoPartilhado::Escrita escrita(registo);
        log.AdicionaLinha(textos.sucesso);
        if (!avisos.empty()) {
            log.AdicionaEspaco();
            log.AdicionaLinha(TextoDosErros(avisos));
        }
        if (registo) registo->TextoTerminado(true, avisos);
        if (erros) *erros = std::move(avisos);
        return true;
    } catch (...) {
        orv::CapturaErro();
        std::vector<ErroEmpresa> lista = ErrosSeLidos(ligacao);
        QString erro;
        if (lista.empty()) {
            erro = DaTextoErro(orv::Variante());
            lista.push_back(ErroCorrente());
        } else {
            erro = TextoDosErros(lista);
        }
        const RegistoPartilhado::Escrita escrita(registo);
        log.AdicionaLinha(textos.falha);
        log.AdicionaEspaco();
        log.AdicionaLinha(erro);
        if (registo) registo->TextoTerminado(false, lista);
        if (erros) *erros = std::move(lista);
        return false;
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

}  // namespace

void RegistaNaoExecutadas(clsLog& log, const QString& titulo, const std::vector<EmpresaMarcada>& marcadas,
                          bool terceira, std::size_t feitas)
{
    if (feitas == marcadas.size()) return;
    AdicionaTitulo(log, titulo);
    for (std::size_t i = feitas; i < marcadas.size(); ++i) log.AdicionaLinha(LinhaSegura(marcadas[i], terceira));
}

namespace {

// The end of a stopped run's log, with its error current: where the run
// stopped (at company `emCurso`, or closing the platform after the last) and
// on what error, then the companies from `feitas` on, which the text never
// reached. The user's stop says only that, over the companies not run, or,
// asked during the last company, that none was left.
void RegistaParagem(clsLog& log, const TextosParagem& textos, const std::vector<EmpresaMarcada>& marcadas,
                    bool terceira, std::optional<std::size_t> emCurso, std::size_t feitas, bool peloUtilizador)
{
    if (peloUtilizador) {
        if (feitas == marcadas.size())
            AdicionaTitulo(log, textos.naUltima);
        else
            RegistaNaoExecutadas(log, textos.peloUtilizador, marcadas, terceira, feitas);
        return;
    }
    if (emCurso) {
        const orv::Variante empresa[] = {LinhaSegura(marcadas[*emCurso], terceira)};
        AdicionaTitulo(log, StdGlobalizacao::FormataTexto(textos.naEmpresa, empresa));
    } else {
        AdicionaTitulo(log, textos.aoFechar);
    }
    log.AdicionaLinha(DaTextoErro(orv::Variante()));
    RegistaNaoExecutadas(log, textos.naoExecutadas, marcadas, terceira, feitas);
}

}  // namespace

QString EntregaLog(clsLog& log, bool terminada, const AcompanhamentoRun* acompanhamento)
{
    const QString caminho = log.GeraFicheiroLog(acompanhamento ? acompanhamento->caminhoLog : QString());
    if (caminho.isEmpty()) {
        if (terminada) basSubs::MostraMensagem(Texto(8120));
        return caminho;
    }
    if (acompanhamento && acompanhamento->logEscrito) acompanhamento->logEscrito(caminho);
    if (acompanhamento && !acompanhamento->abreLog) return caminho;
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
    return caminho;
}

namespace {

orv::Variante AbrePlataformaDaEntrada(AdaptadoresVersao& versoes, int32_t entrada)
{
    return versoes.Com(entrada, [](auto& adaptador, auto linha) {
        if constexpr (std::is_same_v<decltype(linha), SemLinha>)
            return adaptador.AbrePlataforma();
        else
            return adaptador.AbrePlataforma(linha);
    });
}

QString InstanciaDaEntrada(AdaptadoresVersao& versoes, int32_t entrada)
{
    return versoes.Com(entrada, [](auto& adaptador, auto) { return adaptador.Instancia(); });
}

// The company's database name, from its key (third line) or from the
// platform, into `nomeBD`, and a connection open to it.
orv::Variante AbreLigacaoEmpresa(AdaptadoresVersao& versoes, int32_t entrada, const orv::Variante& servico,
                                 const EmpresaDaChave& e, bool terceira, QString& nomeBD)
{
    const QString instancia = InstanciaDaEntrada(versoes, entrada);
    orv::Variante baseDados = orv::Chama(servico, QStringLiteral("BaseDados"));
    if (terceira) {
        nomeBD = QStringLiteral("QVX") + e.codigo + QString::number(*e.ano);
    } else {
        orv::Variante codigo(e.codigo);
        nomeBD = orv::Chama(baseDados, QStringLiteral("DaNomeBDdaEmpresa"), orv::Variante::Referencia(codigo)).ComoTexto();
    }
    return orv::Chama(baseDados, QStringLiteral("AbreBaseDadosADO"), instancia, nomeBD);
}

// Asks for the instance's password and hands it to the platform.
void PedeEDaPassword(const orv::Variante& baseDados, const QString& instancia, const AcompanhamentoRun& acompanhamento)
{
    const orv::Variante utilizador = orv::Chama(baseDados, QStringLiteral("UtilizadorLigacao"), instancia);
    QString password = acompanhamento.pedePassword(utilizador.Tipo() == orv::TipoVariante::Texto ? utilizador.Texto()
                                                                                               : QString());
    {
        // Its copies (the argument's) share the buffer and are gone before it is wiped.
        const orv::Variante valor(password);
        orv::Chama(baseDados, QStringLiteral("DefinePassword"), instancia, valor);
    }
    password.fill(u'\0');
}

// When the instance's login wants a password given at run time, asks for it
// once and hands it to the platform, before any company is opened; save
// where the platform asks for it only when a server wants one.
void DaPasswordDaFonte(AdaptadoresVersao& versoes, int32_t entrada, const orv::Variante& servico,
                       const AcompanhamentoRun* acompanhamento)
{
    if (!acompanhamento || !acompanhamento->pedePassword) return;
    const QString instancia = InstanciaDaEntrada(versoes, entrada);
    const orv::Variante baseDados = orv::Chama(servico, QStringLiteral("BaseDados"));
    if (!orv::Chama(baseDados, QStringLiteral("PedePassword"), instancia).ComoBooleano()) return;
    if (orv::Chama(baseDados, QStringLiteral("PasswordQuandoPedida"), instancia).ComoBooleano()) return;
    PedeEDaPassword(baseDados, instancia, *acompanhamento);
}

bool PedidaParagem(const AcompanhamentoRun* acompanhamento)
{
    return acompanhamento && acompanhamento->pedidaParagem && acompanhamento->pedidaParagem();
}

[[noreturn]] void LevantaParagemUtilizador()
{
    orv::Levanta(kErroParagemUtilizador, QStringLiteral("Tessaly"), QStringLiteral("The run was stopped by the user"));
}

// The company's connection; when its server wants a password none gave and
// the instance lets one be asked for, it is asked once in the run (`pedida`)
// and the connection opened again.
orv::Variante AbreLigacaoPedindo(AdaptadoresVersao& versoes, int32_t entrada, const orv::Variante& servico,
                                 const EmpresaDaChave& e, bool terceira, QString& nomeBD,
                                 const AcompanhamentoRun* acompanhamento, bool& pedida)
{
    try {
        return AbreLigacaoEmpresa(versoes, entrada, servico, e, terceira, nomeBD);
    } catch (...) {
        const orv::Erro erro = orv::CapturaErro();
        if (pedida || erro.Numero() != orv::CodigoErro::PasswordEmFalta || !acompanhamento ||
            !acompanhamento->pedePassword)
            throw erro;
        const QString instancia = InstanciaDaEntrada(versoes, entrada);
        const orv::Variante baseDados = orv::Chama(servico, QStringLiteral("BaseDados"));
        if (!orv::Chama(baseDados, QStringLiteral("PedePassword"), instancia).ComoBooleano()) throw erro;
        pedida = true;
        PedeEDaPassword(baseDados, instancia, *acompanhamento);
    }
    // Asked for the password, the user chose to stop (the window's Cancel):
    // the company is not opened.
    if (PedidaParagem(acompanhamento)) LevantaParagemUtilizador();
    return AbreLigacaoEmpresa(versoes, entrada, servico, e, terceira, nomeBD);
}

// The end of a run stopped by its gathering, with the write failure
// current: after which company and why the rows could not be written, then
// the companies not run.
void RegistaFalhaRecolha(clsLog& log, const TextosRecolha& textos, const TextosParagem& paragem,
                         const RecolhaLinhas& recolha, const std::vector<EmpresaMarcada>& marcadas, bool terceira,
                         std::size_t emCurso, std::size_t feitas)
{
    AdicionaTitulo(log, Formata(textos.paragem, LinhaSegura(marcadas[emCurso], terceira), recolha.Caminho()));
    log.AdicionaLinha(DaTextoErro(orv::Variante()));
    RegistaNaoExecutadas(log, paragem.naoExecutadas, marcadas, terceira, feitas);
}

// Puts the gathered rows' file in place and ends the log with the line
// naming it (or saying that no company's result reached it), or with why it
// could not be written; the failure is returned.
std::optional<orv::Erro> ConcluiRecolha(RecolhaLinhas& recolha, clsLog& log, const TextosRecolha& textos)
{
    try {
        recolha.Conclui();
        log.AdicionaEspaco();
        log.AdicionaLinha(Formata(recolha.TemColunas() ? textos.ficheiro : textos.semColunas, recolha.Caminho()));
        return std::nullopt;
    } catch (...) {
        const orv::Erro erro = orv::CapturaErro();
        AdicionaTitulo(log, Formata(textos.falhou, recolha.Caminho()));
        log.AdicionaLinha(DaTextoErro(orv::Variante()));
        return erro;
    }
}

// Tells the program without a window which connection is running a text.
class LigacaoEmCurso {
public:
    LigacaoEmCurso(const AcompanhamentoRun* acompanhamento, const orv::Variante& ligacao)
        : mAviso(acompanhamento && acompanhamento->ligacaoEmCurso ? &acompanhamento->ligacaoEmCurso : nullptr)
    {
        if (mAviso) (*mAviso)(&ligacao);
    }
    ~LigacaoEmCurso()
    {
        if (mAviso) (*mAviso)(nullptr);
    }
    LigacaoEmCurso(const LigacaoEmCurso&) = delete;
    LigacaoEmCurso& operator=(const LigacaoEmCurso&) = delete;

private:
    const std::function<void(const orv::Variante*)>* mAviso;
};

}  // namespace

void ExecutaEmMassa(AdaptadoresVersao& versoes, int32_t entrada, const QString& texto,
                    const std::vector<EmpresaMarcada>& marcadas, const MostraProgressoRun& progresso,
                    std::size_t* processadas, const AcompanhamentoRun* acompanhamento)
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
    RecolhaLinhas* const recolha = acompanhamento ? acompanhamento->recolha : nullptr;
    const TextosRecolha textosRecolha = recolha ? TextosRecolha::DoIdioma() : TextosRecolha{};

    // From here the record may be taken by a thread leaving the run.
    RegistoPartilhado* const registo = acompanhamento ? acompanhamento->registo : nullptr;
    RegistoPartilhado::Vinculo vinculo(registo, log, marcadas, terceira, acompanhamento);

    // Nothing has run when the platform cannot be opened: the error goes on.
    orv::Variante servico = AbrePlataformaDaEntrada(versoes, entrada);
    DaPasswordDaFonte(versoes, entrada, servico, acompanhamento);

    std::optional<std::size_t> emCurso;  // the company being processed
    bool paradaPedida = false;
    bool passwordPedida = false;
    // A login refused fails the company it was opened for: every company
    // would be refused alike, and the run stops there.
    bool loginRecusado = false;
    try {
        for (std::size_t i = 0; i < marcadas.size(); ++i) {
            emCurso = i;
            if (PedidaParagem(acompanhamento)) {
                // A stop between companies: the platform is closed as at the end.
                paradaPedida = true;
                orv::Chama(servico, QStringLiteral("FechaPlataforma"));
                LevantaParagemUtilizador();
            }
            const EmpresaMarcada& empresa = marcadas[i];
            const EmpresaDaChave e = LeChaveEmpresa(empresa.chave, terceira);
            const QString linha = LinhaDaEmpresa(empresa, e);
            progresso(linha, Percentagem(static_cast<qint64>(feitas), total));

            QElapsedTimer relogio;
            relogio.start();
            DesfechoEmpresa desfecho = DesfechoPorExecutar(empresa, terceira, i);
            const auto conta = [&] {
                desfecho.milissegundos = relogio.elapsed();
                const RegistoPartilhado::Escrita escrita(registo);
                if (acompanhamento && acompanhamento->desfecho) acompanhamento->desfecho(desfecho);
                if (registo) registo->DesfechoDito();
            };
            orv::Variante ligacao;
            try {
                ligacao = AbreLigacaoPedindo(versoes, entrada, servico, e, terceira, desfecho.baseDados, acompanhamento,
                                             passwordPedida);
            } catch (...) {
                // The run stops here, before the text: the company is told
                // with the database it was given and the error.
                const orv::Erro erro = orv::CapturaErro();
                if (erro.Numero() == kErroParagemUtilizador && PedidaParagem(acompanhamento)) {
                    paradaPedida = true;
                    throw erro;
                }
                desfecho.erros = {ErroCorrente()};
                loginRecusado = erro.Numero() == orv::CodigoErro::AutenticacaoRecusada;
                if (loginRecusado) desfecho.desfecho = Desfecho::Falha;
                conta();
                throw erro;
            }
            {
                const RegistoPartilhado::Escrita escrita(registo);
                AdicionaTitulo(log, linha);
                ++feitas;
                if (registo) registo->Comeca(desfecho);
            }
            {
                const LigacaoEmCurso vigiada(acompanhamento, ligacao);
                const orv::Variante receptor =
                    recolha ? recolha->ComecaEmpresa(e.codigo, e.ano, terceira ? empresa.sub2 : empresa.sub1)
                            : orv::Variante();
                desfecho.desfecho =
                    ExecutaNaEmpresa(ligacao, texto, log, textos, &desfecho.erros, recolha ? &receptor : nullptr, registo)
                        ? Desfecho::Sucesso
                        : Desfecho::Falha;
            }
            // The text has ended, and its outcome is the company's whatever
            // follows: a failure gathering its rows or closing its connection
            // stops the run once the company is told.
            std::optional<orv::Erro> paraDepois;
            if (recolha) {
                try {
                    desfecho.outrasColunas = recolha->TerminaEmpresa(desfecho.desfecho == Desfecho::Sucesso).outrasColunas;
                } catch (...) {
                    paraDepois = orv::CapturaErro();
                }
                const RegistoPartilhado::Escrita escrita(registo);
                if (desfecho.outrasColunas)
                    log.AdicionaLinha(Formata(textosRecolha.outrasColunas, desfecho.outrasColunas->join(QStringLiteral(", "))));
            }
            try {
                orv::Chama(ligacao, QStringLiteral("Close"));
            } catch (...) {
                const orv::Erro erro = orv::CapturaErro();
                if (!paraDepois) paraDepois = erro;
            }
            ligacao = orv::Variante();
            conta();
            if (paraDepois) throw *paraDepois;

            progresso(linha, Percentagem(static_cast<qint64>(feitas), total));
        }
        emCurso.reset();
        // A stop asked while the last company ran had nothing left to skip,
        // but it was asked: the run ends as the user's stop.
        paradaPedida = PedidaParagem(acompanhamento);
        orv::Chama(servico, QStringLiteral("FechaPlataforma"));
        if (paradaPedida) LevantaParagemUtilizador();
    } catch (...) {
        const orv::Erro erro = orv::CapturaErro();
        vinculo.Conclui();
        servico = orv::Variante();
        // Recorded however early it stopped, with the companies it left out;
        // the user's stop is delivered as a finished run's.
        const bool peloUtilizador = paradaPedida && erro.Numero() == kErroParagemUtilizador;
        const bool falhouRecolha = recolha && recolha->Falha() && emCurso && !peloUtilizador;
        if (falhouRecolha)
            RegistaFalhaRecolha(log, textosRecolha, paragem, *recolha, marcadas, terceira, *emCurso, feitas);
        else
            RegistaParagem(log, paragem, marcadas, terceira, emCurso, loginRecusado ? feitas + 1 : feitas, peloUtilizador);
        // The companies the run finished keep their rows; a run that reached
        // none, or whose rows could not be written, leaves the file as it was.
        if (recolha && feitas > 0 && !falhouRecolha) ConcluiRecolha(*recolha, log, textosRecolha);
        EntregaLog(log, peloUtilizador, acompanhamento);
        throw erro;
    }
    vinculo.Conclui();
    servico = orv::Variante();
    const std::optional<orv::Erro> falhaRecolha =
        recolha ? ConcluiRecolha(*recolha, log, textosRecolha) : std::nullopt;
    EntregaLog(log, true, acompanhamento);
    if (falhaRecolha) throw *falhaRecolha;
}

void EnsaiaEmMassa(AdaptadoresVersao& versoes, int32_t entrada, const std::vector<EmpresaMarcada>& marcadas,
                   const MostraProgressoRun& progresso, const AcompanhamentoRun& acompanhamento)
{
    const qint64 total = static_cast<qint64>(marcadas.size());
    const bool terceira = entrada == kEntradaTerceiraLinha;
    progresso(QString(), 0);
    orv::Variante servico = AbrePlataformaDaEntrada(versoes, entrada);
    DaPasswordDaFonte(versoes, entrada, servico, &acompanhamento);
    bool passwordPedida = false;
    for (std::size_t i = 0; i < marcadas.size(); ++i) {
        if (PedidaParagem(&acompanhamento)) {
            orv::Chama(servico, QStringLiteral("FechaPlataforma"));
            LevantaParagemUtilizador();
        }
        const EmpresaMarcada& empresa = marcadas[i];
        QElapsedTimer relogio;
        relogio.start();
        DesfechoEmpresa desfecho = DesfechoPorExecutar(empresa, terceira, i);
        desfecho.desfecho = Desfecho::Inalcancavel;
        QString linha = LinhaSegura(empresa, terceira);
        progresso(linha, Percentagem(static_cast<qint64>(i), total));
        try {
            const EmpresaDaChave e = LeChaveEmpresa(empresa.chave, terceira);
            orv::Variante ligacao = AbreLigacaoPedindo(versoes, entrada, servico, e, terceira, desfecho.baseDados,
                                                       &acompanhamento, passwordPedida);
            orv::Chama(ligacao, QStringLiteral("Close"));
            desfecho.desfecho = Desfecho::Alcancavel;
        } catch (...) {
            orv::CapturaErro();
            desfecho.erros = {ErroCorrente()};
        }
        desfecho.milissegundos = relogio.elapsed();
        if (acompanhamento.desfecho) acompanhamento.desfecho(desfecho);
        progresso(linha, Percentagem(static_cast<qint64>(i + 1), total));
    }
    const bool pedida = PedidaParagem(&acompanhamento);
    orv::Chama(servico, QStringLiteral("FechaPlataforma"));
    if (pedida) LevantaParagemUtilizador();
}

}  // namespace tessaly
