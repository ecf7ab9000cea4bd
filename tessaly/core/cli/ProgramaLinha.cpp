#include "tessaly/core/cli/ProgramaLinha.h"

#include "contract/Erro.h"
#include "contract/Objecto.h"
#include "tessaly/core/cli/EntradaPadrao.h"
#include "tessaly/core/cli/OpcoesLinha.h"
#include "tessaly/core/cli/PalavraChave.h"
#include "tessaly/core/cli/PasswordFonte.h"
#include "tessaly/core/cli/ProgressoErro.h"
#include "tessaly/core/cli/VigiaSinais.h"
#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"
#include "tessaly/core/globalisation/TraducoesQt.h"
#include "tessaly/core/log/clsLog.h"
#include "tessaly/core/orchestration/ConducaoRun.h"
#include "tessaly/core/orchestration/RelatorioDoLog.h"
#include "tessaly/core/orchestration/ResumoRun.h"
#include "tessaly/core/orchestration/TextoSaidas.h"
#include "tessaly/core/report/RelatorioDoRun.h"
#include "tessaly/core/report/RelatorioJson.h"
#include "tessaly/core/run/AdaptadoresVersao.h"
#include "tessaly/core/run/ChaveEmpresa.h"
#include "tessaly/core/run/ExecucaoEmMassa.h"
#include "tessaly/core/run/FicheirosTexto.h"
#include "tessaly/core/run/RecolhaLinhas.h"
#include "tessaly/core/run/TabelaVersoes.h"
#include "tessaly/core/system/DestinoEscrita.h"

#include <QHash>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <utility>

namespace tessaly {

namespace {

QString Texto(int32_t numero)
{
    return StdGlobalizacao::DaTextoRecurso(QStringLiteral("ADM"), numero, basSubs::lngIdioma);
}

// A resource text that may be missing: the message is still shown.
QString TextoSeguro(int32_t numero)
{
    // A failed lookup would replace the current error, which MostraErro appends to its message.
    // The copy is put back so that the user sees the original failure and not the missing text.
    const orv::EstadoErro antes = orv::ErroActual();
    try {
        return Texto(numero);
    } catch (...) {
        orv::ErroActual() = antes;
        return QString();
    }
}

void Escreve(const QString& texto)
{
    const QString linhas = QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    std::fputs((QStringLiteral("tessaly-run: ") + linhas + u'\n').toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

// A resource text with its values in place.
QString Formata(int32_t numero, std::initializer_list<orv::Variante> valores)
{
    const std::vector<orv::Variante> lista(valores);
    return StdGlobalizacao::FormataTexto(Texto(numero), lista);
}

// A company as tessaly-run names it: "CODE", "CODE/YEAR" in the third line.
QString NomeChave(const EmpresaDaChave& c)
{
    return c.ano ? QStringLiteral("%1/%2").arg(c.codigo).arg(*c.ano) : c.codigo;
}

// The texts said from the thread that watches for signals (a stop, a leave and
// the report it writes), fetched before the run: meanwhile the run's thread
// owns the lookup and the current error.
struct TextosVigia {
    QString parar;         // 8185
    QString interromper;   // 8186: @1@ the seconds
    QString abandono;      // 8189
    QString desconhecido;  // 8188: @1@ the company
    QString relatorioPerdido;  // 8190: @1@ the error
    static TextosVigia DoIdioma()
    {
        return {TextoSeguro(8185), TextoSeguro(8186), TextoSeguro(8189), TextoSeguro(8188), TextoSeguro(8190)};
    }
};

// @N@ of a text fetched beforehand, with no lookup.
QString Substitui(QString texto, const QString& valor)
{
    return texto.replace(QLatin1String("@1@"), valor);
}

// What stops the program before the run, with its exit code and, for the
// report, what stopped it when no message box said it.
struct Saida {
    explicit Saida(int c, QString m = QString(), int32_t n = 0) : codigo(c), motivo(std::move(m)), numero(n) {}
    int codigo;
    QString motivo;
    int32_t numero;
};

[[noreturn]] void Sai(int codigo, const QString& mensagem = QString())
{
    if (!mensagem.isEmpty()) Escreve(mensagem);
    throw Saida{codigo, mensagem};
}

// A stop signal that came before the run began: nothing runs.
void ParaSeSinal()
{
    if (SinaisRecebidos() > 0)
        Sai(CodigoSaida::ParadoUtilizador, Texto(8187));
}

// Lists the entries in the form the user can type back, one per line. An entry whose text is
// missing is still listed, with an empty name between the quotes.
QString DescreveEntradas()
{
    QString lista;
    for (const EntradaVersao& e : kEntradasVersao) {
        lista += QStringLiteral("\n  --release %1").arg(CodigoVersao(e));
        if (e.linha) lista += QStringLiteral(" --line %1").arg(*e.linha);
        lista += QStringLiteral("   --entry \"%1\"").arg(TextoSeguro(e.textoLista));
    }
    return lista;
}

const EntradaVersao& EscolheEntrada(const OpcoesLinha& o)
{
    for (const EntradaVersao& e : kEntradasVersao) {
        if (!o.entrada.isEmpty()) {
            if (TextoSeguro(e.textoLista).compare(o.entrada, Qt::CaseInsensitive) == 0) return e;
            continue;
        }
        if (CodigoVersao(e).compare(o.versao, Qt::CaseInsensitive) != 0) continue;
        if (!e.linha && !o.linha) return e;
        if (e.linha && *e.linha == o.linha.value_or(0)) return e;
    }
    const QString pedida = o.entrada.isEmpty()
                               ? QStringLiteral("--release %1%2").arg(o.versao, o.linha ? QStringLiteral(" --line %1").arg(*o.linha) : QString())
                               : QStringLiteral("--entry \"%1\"").arg(o.entrada);
    Sai(CodigoSaida::Utilizacao, Formata(8260, {pedida, DescreveEntradas()}));
}

// An input file's text by the editor's rules; refused with 65.
QString LeTexto(const QString& caminho)
{
    try {
        if (caminho == QLatin1String("-")) {
            const EntradaLida entrada = LeEntradaPadrao(kTamanhoMaximoScript + 1, false);
            ParaSeSinal();
            if (entrada.falhou) Sai(CodigoSaida::FicheiroRecusado, Texto(8198));
            return LeDadosTexto(entrada.dados, QStringLiteral("standard input")).texto;
        }
        return LeFicheiroTexto(caminho).texto;
    } catch (const orv::Erro&) {
        const orv::Erro erro = orv::CapturaErro();
        Sai(CodigoSaida::FicheiroRecusado, QStringLiteral("%1 - %2").arg(erro.Numero()).arg(erro.Descricao()));
    }
}

// A company asked for: "CODE", or "CODE/YEAR" in the third line.
EmpresaDaChave LeEmpresaPedida(const QString& texto, bool terceira)
{
    const QString limpo = texto.trimmed();
    const qsizetype barra = limpo.indexOf(u'/');
    if (barra < 0 || !terceira) return {limpo, std::nullopt};
    bool ok = false;
    const int ano = limpo.mid(barra + 1).toInt(&ok);
    if (!ok || ano < INT16_MIN || ano > INT16_MAX)
        Sai(CodigoSaida::Utilizacao, Formata(8261, {texto}));
    return {limpo.left(barra), static_cast<int16_t>(ano)};
}

struct Empresas {
    std::vector<EmpresaMarcada> marcadas;
};

// The companies of the list, in list order, that `pedidas` names (all when
// none are given); a name that matches none stops the program before anything runs.
Empresas EscolheEmpresas(const std::vector<LinhaEmpresa>& linhas, bool terceira,
                         const std::optional<std::vector<EmpresaDaChave>>& pedidas, const QStringList& textos)
{
    std::vector<bool> escolhida(linhas.size(), !pedidas);
    std::vector<EmpresaDaChave> chaves;
    chaves.reserve(linhas.size());
    // The list's rows by code: each company asked for is found in one look-up.
    QHash<QString, std::vector<std::size_t>> porCodigo;
    for (const LinhaEmpresa& l : linhas) {
        chaves.push_back(LeChaveEmpresa(l.chave, terceira));
        if (pedidas) porCodigo[chaves.back().codigo].push_back(chaves.size() - 1);
    }
    if (pedidas) {
        for (std::size_t p = 0; p < pedidas->size(); ++p) {
            const EmpresaDaChave& pedida = (*pedidas)[p];
            bool achada = false;
            if (const auto linhasDoCodigo = porCodigo.constFind(pedida.codigo); linhasDoCodigo != porCodigo.cend())
                for (const std::size_t i : *linhasDoCodigo)
                    if (NomeiaEmpresa(pedida, chaves[i])) escolhida[i] = achada = true;
            if (!achada)
                Sai(CodigoSaida::Utilizacao, Formata(8195, {p < static_cast<std::size_t>(textos.size())
                                                                ? textos[static_cast<qsizetype>(p)]
                                                                : pedida.codigo}));
        }
    }
    Empresas e;
    for (std::size_t i = 0; i < linhas.size(); ++i)
        if (escolhida[i]) e.marcadas.push_back({linhas[i].chave, linhas[i].sub1, linhas[i].sub2});
    return e;
}

// While it lives, every message box's text is handed to `antes` first.
class AntesDasCaixas {
public:
    explicit AntesDasCaixas(std::function<void(const QString& texto)> antes)
        : mAnterior(basSubs::DefineMostradorCaixas({}))
    {
        basSubs::DefineMostradorCaixas([this, antes = std::move(antes)](basSubs::TipoCaixa tipo, const QString& titulo, const QString& t) {
            antes(t);
            mAnterior(tipo, titulo, t);
        });
    }
    ~AntesDasCaixas() { basSubs::DefineMostradorCaixas(mAnterior); }
    AntesDasCaixas(const AntesDasCaixas&) = delete;
    AntesDasCaixas& operator=(const AntesDasCaixas&) = delete;

private:
    basSubs::MostradorCaixas mAnterior;
};

class Programa {
public:
    Programa(OpcoesLinha opcoes, QString versao) : o(std::move(opcoes)), mVersao(std::move(versao)) {}
    ~Programa()
    {
        if (mPalavraChave) mPalavraChave->fill(u'\0');
    }
    Programa(const Programa&) = delete;
    Programa& operator=(const Programa&) = delete;
    int Executa();
    // The report of a run that ended before its companies ran, once it got
    // past its options and inputs; the exit code, 2 when it cannot be written.
    int TerminaSemRun(const Saida& saida);

private:
    friend class ConducaoLinha;
    int Corre(const EntradaVersao& entrada, const Empresas& empresas, const QString& texto);
    void Inicializa(const EntradaVersao& entrada);
    void Autentica(const EntradaVersao& entrada);
    std::vector<LinhaEmpresa> ListaEmpresas(const EntradaVersao& entrada);
    // The report where it was asked (--report) and, for a run whose log is
    // the default one, beside that log; false when one was lost (said).
    bool GravaRelatorios(const Relatorio& relatorio, const QString& caminhoLog);
    void VerificaSaidas();

    OpcoesLinha o;
    QString mVersao;
    // --password-stdin: the first line of standard input, read before
    // anything else there (the text with --sql -); wiped once used.
    std::optional<QString> mPalavraChave;
    AdaptadoresVersao mVersoes;
    std::unique_ptr<RecolhaLinhas> mRecolha;  // --collect
    const EntradaVersao* mEntrada = nullptr;
    // The companies the run was asked for (none: all), for a report of a run
    // that ends before its companies are listed; set once every input is read.
    std::optional<std::vector<EmpresaDaChave>> mPedidasRelatorio;
    bool mRunComecou = false;  // the run writes its own report
    QString mUltimaMensagem;   // the last message shown in a box
    // The report beside the default log, as the window keeps it; empty when
    // the run writes none there (a log named, a pre-flight, or --report
    // naming that very file).
    QString mRelatorioDoLog;
    TextosVigia mTextos;
};

void Programa::Inicializa(const EntradaVersao& entrada)
{
    try {
        mVersoes.Com(entrada.entrada, [this](auto& adaptador, auto linha) {
            if constexpr (std::is_same_v<decltype(linha), SemLinha>)
                adaptador.Inicializa(o.instancia);
            else
                adaptador.Inicializa(o.instancia, linha);
        });
    } catch (...) {
        const orv::Erro erro = orv::CapturaErro();
        const QString texto = TextoSeguro(entrada.textoFalha);
        // As the window says it: an uninstalled release by its text alone.
        basSubs::MostraErro(texto, erro.Numero() == orv::CodigoErro::ComponenteNaoCria && !texto.isEmpty());
        throw Saida{CodigoSaida::RunParado, QString(), erro.Numero()};
    }
}

void Programa::Autentica(const EntradaVersao& entrada)
{
    bool comUtilizadores = false;
    try {
        comUtilizadores = mVersoes.Com(entrada.entrada, [](auto& a, auto) { return a.ExistemUtilizadores(); });
    } catch (...) {
        const orv::Erro erro = orv::CapturaErro();
        basSubs::MostraErro(TextoSeguro(entrada.textoFalha), false);
        throw Saida{CodigoSaida::RunParado, QString(), erro.Numero()};
    }
    if (!comUtilizadores) return;
    const QString utilizador = o.utilizador.isEmpty() ? basSubs::DaNomeUtilizador() : o.utilizador;
    if (utilizador.isEmpty()) {
        basSubs::MostraMensagem(Texto(8106));
        throw Saida{CodigoSaida::RunParado};
    }
    std::optional<QString> palavraChave;
    if (o.palavraChaveEntrada) {
        palavraChave = std::exchange(mPalavraChave, std::nullopt);
    } else {
        PalavraChaveLida lida = LePalavraChaveTerminal(Formata(8197, {utilizador}));
        ParaSeSinal();
        if (lida.estado == PalavraChaveLida::Longa)
            Sai(CodigoSaida::FicheiroRecusado, Formata(8199, {int32_t(kTamanhoMaximoPalavraChave)}));
        if (lida.estado == PalavraChaveLida::Lida) palavraChave = std::move(lida.texto);
    }
    if (!palavraChave)
        Sai(CodigoSaida::Utilizacao, o.palavraChaveEntrada
                                         ? Texto(8262)
                                         : Texto(8196));
    // ValidaLogin tells every refusal itself, with the window's texts.
    const bool aceite = mVersoes.Com(entrada.entrada, [&](auto& a, auto) { return a.ValidaLogin(utilizador, *palavraChave); });
    palavraChave->fill(u'\0');
    if (!aceite) throw Saida{CodigoSaida::RunParado};
}

std::vector<LinhaEmpresa> Programa::ListaEmpresas(const EntradaVersao& entrada)
{
    std::vector<LinhaEmpresa> linhas;
    try {
        const orv::Variante colecao = mVersoes.Com(entrada.entrada, [](auto& a, auto) { return a.ListaEmpresas(); });
        LeEmpresas(colecao, entrada.entrada == kEntradaTerceiraLinha, [&](LinhaEmpresa&& l) { linhas.push_back(std::move(l)); });
    } catch (...) {
        const orv::Erro erro = orv::CapturaErro();
        basSubs::MostraErro(TextoSeguro(8117), false);
        throw Saida{CodigoSaida::RunParado, QString(), erro.Numero()};
    }
    return linhas;
}

// A log or report that could not be written at the end: the exit code is
// then 2 whatever else happened, a user's stop included.
bool gRegistoPerdido = false;

bool Programa::GravaRelatorios(const Relatorio& relatorio, const QString& caminhoLog)
{
    bool gravados = true;
    const auto grava = [&](const QString& caminho) {
        try {
            GravaRelatorio(caminho, relatorio);
        } catch (...) {
            const orv::Erro erro = orv::CapturaErro();
            Escreve(Substitui(mTextos.relatorioPerdido, QStringLiteral("%1 - %2").arg(erro.Numero()).arg(erro.Descricao())));
            gRegistoPerdido = true;
            gravados = false;
        }
    };
    if (!o.relatorio.isEmpty()) grava(o.relatorio);
    if (!mRelatorioDoLog.isEmpty() && !caminhoLog.isEmpty()) grava(mRelatorioDoLog);
    return gravados;
}

// Every file the run writes, checked before anything runs: one that cannot
// be written there is refused (73), two outputs on one file are a usage error.
void Programa::VerificaSaidas()
{
    if (ESaidaPadrao(o.log))
        Sai(CodigoSaida::Utilizacao, Texto(8264));
    std::vector<SaidaRun> saidas;
    const QString log = clsLog::CaminhoFicheiroLog(o.log);
    if (!log.isEmpty() && (!o.ensaio || !o.log.isEmpty()))
        saidas.push_back({o.log.isEmpty() ? Texto(8265) : QStringLiteral("--log"), log});
    if (!o.relatorio.isEmpty()) saidas.push_back({QStringLiteral("--report"), o.relatorio});
    // The window's record of the last run, beside the default log: --report
    // naming that very file is one write, not two.
    if (!o.ensaio && o.log.isEmpty() && !log.isEmpty()) {
        mRelatorioDoLog = CaminhoRelatorioDoLog(log);
        const std::optional<RecusaSaidas> mesmo =
            o.relatorio.isEmpty() ? std::nullopt
                                  : tessaly::VerificaSaidas({{QString(), o.relatorio}, {QString(), mRelatorioDoLog}});
        if (mesmo && mesmo->tipo == RecusaSaidas::Tipo::MesmoFicheiro)
            mRelatorioDoLog.clear();
        else
            saidas.push_back({Texto(8266), mRelatorioDoLog});
    }
    if (!o.recolha.isEmpty()) saidas.push_back({QStringLiteral("--collect"), o.recolha});
    if (const std::optional<RecusaSaidas> recusa = tessaly::VerificaSaidas(saidas))
        Sai(recusa->tipo == RecusaSaidas::Tipo::MesmoFicheiro ? CodigoSaida::Utilizacao : CodigoSaida::SaidaRecusada,
            TextoRecusaSaidas(saidas, *recusa));
}

int Programa::TerminaSemRun(const Saida& saida)
{
    if (o.relatorio.isEmpty() || !mEntrada || !mPedidasRelatorio || mRunComecou) return saida.codigo;
    RelatorioDoRun relatorio(*mEntrada, o.instancia, o.ensaio, *mPedidasRelatorio);
    if (saida.codigo == CodigoSaida::ParadoUtilizador || SinaisRecebidos() > 0)
        relatorio.RegistaParagem(ErroParagemUtilizador(), true, 0);
    else if (saida.codigo != CodigoSaida::Sucesso)
        relatorio.RegistaParagem(orv::Erro(saida.numero, QStringLiteral("Tessaly"), saida.motivo.isEmpty() ? mUltimaMensagem : saida.motivo),
                                 false, 0);
    if (!GravaRelatorios(relatorio.Termina(), QString()))
        return saida.codigo == CodigoSaida::Sucesso ? CodigoSaida::RunParado : saida.codigo;
    return saida.codigo;
}

int Programa::Executa()
{
    mTextos = TextosVigia::DoIdioma();
    const AntesDasCaixas guardaMensagem([this](const QString& t) { mUltimaMensagem = t; });
    if (o.palavraChaveEntrada) {
        PalavraChaveLida lida = LePalavraChaveEntrada();
        ParaSeSinal();
        if (lida.estado == PalavraChaveLida::Longa)
            Sai(CodigoSaida::FicheiroRecusado,
                Formata(8263, {int32_t(kTamanhoMaximoPalavraChave)}));
        if (lida.estado == PalavraChaveLida::Lida) mPalavraChave = std::move(lida.texto);
    }
    const EntradaVersao& entrada = EscolheEntrada(o);
    mEntrada = &entrada;
    const bool terceira = entrada.entrada == kEntradaTerceiraLinha;

    // Every input is read and checked before anything reaches the platform.
    const QString texto = o.ensaio && o.sql.isEmpty() ? QString() : LeTexto(o.sql);
    if (!o.ensaio && texto.trimmed().isEmpty()) {
        basSubs::MostraMensagem(Texto(8107));
        throw Saida{CodigoSaida::FicheiroRecusado};
    }
    std::optional<std::vector<EmpresaDaChave>> pedidas;
    QStringList textosPedidos = o.empresas;
    if (!o.ficheiroEmpresas.isEmpty())
        for (const QString& l : LeTexto(o.ficheiroEmpresas).split(u'\n'))
            if (!l.trimmed().isEmpty()) textosPedidos.append(l.trimmed());
    if (!o.empresas.isEmpty() || !o.ficheiroEmpresas.isEmpty()) {
        pedidas.emplace();
        for (const QString& t : textosPedidos) pedidas->push_back(LeEmpresaPedida(t, terceira));
    }
    VerificaSaidas();
    if (!o.soFalhadas.isEmpty()) {
        RelatorioLido anterior;
        try {
            anterior = LeRelatorio(o.soFalhadas);
        } catch (const orv::Erro&) {
            const orv::Erro erro = orv::CapturaErro();
            Sai(CodigoSaida::FicheiroRecusado, QStringLiteral("--only-failed: %1").arg(erro.Descricao()));
        }
        if (!RelatorioDaInstancia(anterior, entrada, o.instancia))
            Sai(CodigoSaida::FicheiroRecusado,
                Formata(8193, {o.soFalhadas,
                               anterior.versao + (anterior.linha ? QStringLiteral(" --line %1").arg(*anterior.linha) : QString()),
                               anterior.instancia}));
        // A company whose outcome cannot be known may have completed its text.
        for (const EmpresaDaChave& c : anterior.desconhecidas)
            Escreve(Formata(8191, {NomeChave(c)}));
        if (anterior.paradoSemEmpresas)
            Sai(CodigoSaida::FicheiroRecusado, Formata(8194, {o.soFalhadas}));
        if (anterior.porExecutar.empty()) {
            Escreve(Formata(8192, {o.soFalhadas}));
            mPedidasRelatorio.emplace();
            throw Saida{CodigoSaida::Sucesso};
        }
        pedidas = anterior.porExecutar;
        textosPedidos.clear();
        for (const EmpresaDaChave& c : anterior.porExecutar) textosPedidos.append(NomeChave(c));
    }
    // From here every ending writes the report.
    mPedidasRelatorio = pedidas ? *pedidas : std::vector<EmpresaDaChave>{};
    ParaSeSinal();

    // The gathered rows' new file, beside its name, before anything runs.
    if (!o.recolha.isEmpty()) {
        try {
            mRecolha = std::make_unique<RecolhaLinhas>(o.recolha);
        } catch (const orv::Erro&) {
            const orv::Erro erro = orv::CapturaErro();
            Sai(CodigoSaida::SaidaRecusada, QStringLiteral("--collect: %1 - %2").arg(erro.Numero()).arg(erro.Descricao()));
        }
    }

    mVersoes.Cria();
    Inicializa(entrada);
    ParaSeSinal();
    Autentica(entrada);
    ParaSeSinal();
    const Empresas empresas = EscolheEmpresas(ListaEmpresas(entrada), terceira, pedidas, textosPedidos);
    if (empresas.marcadas.empty()) {
        basSubs::MostraMensagem(Texto(3143));
        throw Saida{CodigoSaida::RunParado};
    }
    ParaSeSinal();
    const int codigo = Corre(entrada, empresas, texto);
    mVersoes.Liberta();
    return codigo;
}

// tessaly-run's face of a run: progress and messages on standard error, the
// reports it was asked for, the exit code of a run left from a signal.
class ConducaoLinha final : public ConducaoRun {
public:
    ConducaoLinha(Programa& programa, const PedidoRun& pedido, const std::vector<EmpresaMarcada>& marcadas,
                  ProgressoErro& progresso)
        : ConducaoRun(pedido, marcadas), mPrograma(programa), mProgresso(progresso)
    {
    }

protected:
    void Progresso(const QString& texto, int16_t percentagem) override { mProgresso.Mostra(texto, percentagem); }
    void Desfecho(const DesfechoEmpresa& d) override
    {
        if (!d.outrasColunas) return;
        // As the log says it, after the company's code and name.
        mProgresso.TerminaLinha();
        const orv::Variante colunas[] = {d.outrasColunas->join(QStringLiteral(", "))};
        Escreve(QStringLiteral("%1: %2").arg(NomeEmpresaResumo(d), StdGlobalizacao::FormataTexto(TextoSeguro(8146), colunas)));
    }
    // A signal the watcher may not have passed on yet.
    bool ParagemPorVer() const override { return SinaisRecebidos() > 0; }
    bool GravaRelatorio(const Relatorio& relatorio, const QString& caminhoLog) override
    {
        return mPrograma.GravaRelatorios(relatorio, caminhoLog);
    }
    // On the watching thread: only texts fetched before the run.
    void Abandonado(const RunAbandonado& abandonado, const Relatorio& relatorio) override
    {
        if (abandonado.emCurso && abandonado.desconhecido)
            Escreve(Substitui(mPrograma.mTextos.desconhecido, NomeEmpresaResumo(relatorio.empresas.at(abandonado.emCurso->indice))));
        else
            Escreve(mPrograma.mTextos.abandono);
    }
    // As at any end: a record lost is never the user's stop alone.
    int CodigoAbandono(const RunAbandonado& abandonado, bool relatorioGravado) override
    {
        static_assert(kSaidaRunAbandonado == CodigoSaida::ParadoUtilizador);
        return abandonado.caminhoLog.isEmpty() || !relatorioGravado ? CodigoSaida::RunParado : kSaidaRunAbandonado;
    }

private:
    Programa& mPrograma;
    ProgressoErro& mProgresso;
};

int Programa::Corre(const EntradaVersao& entrada, const Empresas& empresas, const QString& texto)
{
    mRunComecou = true;
    ProgressoErro progresso(empresas.marcadas.size(), o.silencioso, isatty(STDERR_FILENO) != 0);
    // Messages start on a line of their own, below the progress.
    const AntesDasCaixas abaixo([&](const QString&) { progresso.TerminaLinha(); });

    PedidoRun pedido;
    pedido.entrada = &entrada;
    pedido.instancia = mVersoes.Com(entrada.entrada, [](auto& a, auto) { return a.Instancia(); });
    pedido.ensaio = o.ensaio;
    pedido.caminhoLog = o.log;
    pedido.abreLog = o.abreLog;
    pedido.recolha = mRecolha.get();
    // A refused file runs nothing; its password is read only if the instance asks.
    if (!o.ficheiroPasswordFonte.isEmpty())
        if (const QString problema = ProblemaFicheiroPassword(o.ficheiroPasswordFonte); !problema.isEmpty())
            Sai(CodigoSaida::FicheiroRecusado,
                QStringLiteral("--source-password-file %1 %2").arg(o.ficheiroPasswordFonte, problema));
    pedido.pedePassword = [this](const QString& utilizador) { return LePasswordFonte(o.ficheiroPasswordFonte, utilizador); };
    ConducaoLinha conducao(*this, pedido, empresas.marcadas, progresso);
    // The first signal stops after the current company, the second cancels
    // its text; once the engine has not answered that for a while, the next
    // leaves the run, on the watching thread, whatever the run's is stuck in.
    VigiaSinais sinais(
        [&] {
            conducao.Da(PassoParagem::Parar);
            Escreve(mTextos.parar);
        },
        [&] {
            const PassoParagem passo = conducao.ProximoPasso();
            if (conducao.Da(passo) && passo == PassoParagem::Interromper)
                Escreve(Substitui(mTextos.interromper, QString::number(kEsperaAbandono.count())));
        });
    // A signal since the last look: the watcher tells it too, maybe after the run's first question.
    if (SinaisRecebidos() > 0) conducao.Da(PassoParagem::Parar);

    const FimRun fim = conducao.Corre(mVersoes, texto);
    progresso.TerminaLinha();
    int codigo = CodigoSaida::Sucesso;
    if (fim.peloUtilizador) {
        codigo = CodigoSaida::ParadoUtilizador;
    } else if (fim.erro) {
        // 8181 when the text reached some company, naming how to run it only
        // where it has not completed; 8121 when it reached none.
        basSubs::MostraErro(TextoSeguro(fim.processadas > 0 ? 8181 : 8121), false);
        codigo = CodigoSaida::RunParado;
    } else {
        for (const DesfechoEmpresa& e : conducao.Dados().empresas)
            if ((e.desfecho != Desfecho::Sucesso && e.desfecho != Desfecho::Alcancavel) || e.outrasColunas)
                codigo = CodigoSaida::FalhaEmpresa;
    }
    // A run whose log was lost never ends as if its record were there (the
    // reason has been said); a pre-flight has one only where it is named.
    if ((!o.ensaio || !o.log.isEmpty()) && codigo != CodigoSaida::RunParado && fim.caminhoLog.isEmpty()) {
        gRegistoPerdido = true;
        codigo = CodigoSaida::RunParado;
    }
    // One summary ends the run; quiet, only a run with failures gives it.
    const Relatorio& dados = conducao.Dados();
    const int falhas = ContaDesfecho(dados, o.ensaio ? Desfecho::Inalcancavel : Desfecho::Falha);
    if (!o.silencioso || falhas > 0) Escreve(ResumoCompleto(dados));
    return codigo;
}

// The platform's texts themselves are missing or damaged.
int NaoComeca()
{
    orv::CapturaErro();
    basSubs::MostraErro(QStringLiteral("tessaly-run cannot start."), false);
    return CodigoSaida::RunParado;
}

int ExecutaOpcoes(const QStringList& argumentos, const QString& versaoPrograma)
{
    // One language for the whole run, its usage errors and Qt's own texts too.
    basSubs::lngIdioma = StdGlobalizacao::DaIdiomaUtilizador();
    CarregaTraducoesQt(basSubs::lngIdioma);
    LeituraOpcoes leitura;
    try {
        leitura = LeOpcoes(argumentos);
        if (!leitura.erro.isEmpty()) {
            Escreve(leitura.erro + u'\n' + Texto(8259));
            return CodigoSaida::Utilizacao;
        }
    } catch (...) {
        return NaoComeca();
    }
    if (leitura.opcoes.ajuda) {
        // English whole, Qt's headings too.
        constexpr int32_t kIngles = 1033;
        CarregaTraducoesQt(kIngles);
        std::fputs(TextoAjuda().toLocal8Bit().constData(), stdout);
        return CodigoSaida::Sucesso;
    }
    if (leitura.opcoes.versaoPrograma) {
        std::printf("tessaly-run %s\n", versaoPrograma.toLocal8Bit().constData());
        return CodigoSaida::Sucesso;
    }
    try {
        Programa programa(leitura.opcoes, versaoPrograma);
        try {
            return programa.Executa();
        } catch (const Saida& s) {
            return programa.TerminaSemRun(s);
        }
    } catch (const Saida& s) {
        return s.codigo;
    } catch (...) {
        return NaoComeca();
    }
}

}  // namespace

int ExecutaLinha(const QStringList& argumentos, const QString& versaoPrograma)
{
    GuardaSinaisPrograma();
    // A stop signal, whenever it came, is the user's stop, unless the run's
    // record was lost.
    const int codigo = ExecutaOpcoes(argumentos, versaoPrograma);
    if (gRegistoPerdido) return CodigoSaida::RunParado;
    return SinaisRecebidos() > 0 ? CodigoSaida::ParadoUtilizador : codigo;
}

}  // namespace tessaly
