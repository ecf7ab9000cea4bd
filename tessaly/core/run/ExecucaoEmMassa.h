// The bulk run: the whole SQL text, unchanged, in the database of every
// ticked company, over one opening of the platform, one connection at a time,
// with a log of every company's outcome. Needs no widget: the window hands it
// the ticked rows and shows the progress it reports.
#pragma once

#include "contract/ItemErro.h"
#include "contract/Variante.h"
#include "tessaly/core/log/clsLog.h"
#include "tessaly/core/run/AdaptadoresVersao.h"
#include "tessaly/core/run/ChaveEmpresa.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace tessaly {

class RecolhaLinhas;
class RegistoPartilhado;

// A ticked row of the company list: its key and sub-item texts.
struct EmpresaMarcada {
    QString chave;
    QString sub1;
    QString sub2;
};

using MostraProgressoRun = std::function<void(const QString& texto, int16_t percentagem)>;

// One message of a company's outcome, as fields: an item of its connection's
// Errors (a notice or warning the engine sent, or an error), or, when the
// connection had none, the error that stopped the company (its number and
// description alone). Each face formats it (orv::TextoDoItem); none parses it
// back.
using ErroEmpresa = orv::ItemErro;

// What a company's entry says of it.
// Desconhecido: the run was left while the company's text ran; it may have
// completed, so it is never run again on the report's word.
enum class Desfecho { Sucesso, Falha, NaoExecutada, Alcancavel, Inalcancavel, Desconhecido };

// A company's outcome: one record that the run fills as the company ends
// (once its text has ended, also when the run stops right after, on closing
// its connection or on gathering its rows; or when the run stops at it
// before its text is sent) and that the log, the report and the summary read.
struct DesfechoEmpresa {
    std::size_t indice = 0;  // in the ticked companies
    QString codigo;
    std::optional<int16_t> ano;
    QString nome;
    QString baseDados;       // empty when it could not be had
    // NaoExecutada: the run stopped at this company before sending it the
    // text (its connection could not be opened), `erros` holds what stopped
    // it; Sucesso or Falha once its text ended; in a pre-flight, Alcancavel
    // or Inalcancavel.
    Desfecho desfecho = Desfecho::NaoExecutada;
    // Everything the engine said, in order (a success keeps its notices and
    // warnings), or what stopped the company.
    std::vector<ErroEmpresa> erros;
    qint64 milissegundos = 0;  // from naming the database to closing the connection
    // Gathering rows: the columns of its last result when they were not the
    // first company's, so that its rows were left out.
    std::optional<QStringList> outrasColunas;
};

// A ticked row's outcome before it is run: its company (a key that cannot be
// read is its code as it stands) and name, not run.
DesfechoEmpresa DesfechoPorExecutar(const EmpresaMarcada& empresa, bool terceira, std::size_t indice);

// What a program adds to a run to follow it and stop it.
struct AcompanhamentoRun {
    // Asked before each company and once after the last: true stops the run
    // there, as a user's stop (error 18), after closing the platform; the log
    // is written all the same, ending with the companies not run (after the
    // last, a line saying none was left).
    std::function<bool()> pedidaParagem;
    // The open connection while the text runs in it, then nullptr before it
    // is closed: another thread may call its Cancel between the two.
    std::function<void(const orv::Variante* ligacao)> ligacaoEmCurso;
    std::function<void(const DesfechoEmpresa&)> desfecho;
    QString caminhoLog;    // empty: Tessaly.txt in the temporary folder
    bool abreLog = true;   // opened for the user once written
    // Where the rows the text returns are gathered; none: they are dropped.
    RecolhaLinhas* recolha = nullptr;
    // The log's path once it is written, before it is opened.
    std::function<void(const QString& caminho)> logEscrito;
    // The record another thread may take to leave the run (ParagemRun).
    RegistoPartilhado* registo = nullptr;
    // Asked once, after the platform is opened and before the first company,
    // when the instance's login wants its password given at run time: given
    // the user name its connection names (empty when none), it gives the
    // password, which the run wipes once handed to the platform, or raises
    // to end the run before any company; or it asks the user's stop
    // (pedidaParagem) and gives none, and the run stops at the first
    // company's turn, before opening it. None: no password is given.
    std::function<QString(const QString& utilizador)> pedePassword;
};

// The error number of a run the user stopped.
inline constexpr int32_t kErroParagemUtilizador = 18;

// Runs the text in each company in order, writes the log file and opens it
// for the user. Returns normally when the run finished (with or without a log
// file). Any failure other than the text's own stops the run and is raised
// again, after releasing the data service and the connection as they are
// (without FechaPlataforma or Close). Once the platform is open, the log is
// still written and opened first: every company the text reached with its
// outcome, where the run stopped and on what error, and the companies it
// never reached; only a platform that cannot be opened leaves no log. With a
// gathering of rows (`acompanhamento->recolha`), its file is put in place at
// the end (a stopped run's too, with the companies it finished) and the log
// ends with a line naming it. A failure to write it is the gathering's, never
// a company's: the company whose rows were coming keeps its text's outcome,
// the run stops before the next one (raising that failure), the file is left
// out and the target stays as it was. `processadas`, when given, holds on
// return and when the run raises alike how many of `marcadas`, from the
// first, the text reached.
void ExecutaEmMassa(AdaptadoresVersao& versoes, int32_t entrada, const QString& texto,
                    const std::vector<EmpresaMarcada>& marcadas, const MostraProgressoRun& progresso,
                    std::size_t* processadas = nullptr, const AcompanhamentoRun* acompanhamento = nullptr);

// The pre-flight: opens the platform, names each company's database, opens
// and closes its connection, runs nothing and writes no log. A company that
// cannot be reached is told with its error and the walk goes on; any other
// failure (opening or closing the platform) is raised. `pedidaParagem` and
// `desfecho` of `acompanhamento` are used as by the run (a stop asked during
// the last company is raised too).
void EnsaiaEmMassa(AdaptadoresVersao& versoes, int32_t entrada, const std::vector<EmpresaMarcada>& marcadas,
                   const MostraProgressoRun& progresso, const AcompanhamentoRun& acompanhamento);

// The log's success and failure texts, fetched once for a whole run.
struct TextosResultado {
    clsLog::LinhaFixa sucesso;  // 8118
    clsLog::LinhaFixa falha;    // 8119
    static TextosResultado DoIdioma();
};

// Executes the text on one open connection and appends the outcome to the
// log; a failure of the text never leaves it. True when the text completed;
// `erros`, when given, receives what the engine said (a success's notices
// and warnings too), or on a failure without them the current error. With
// `receptor`, the rows of the text's results go to it (ExecuteRows). With
// `registo`, the outcome goes into the log under it.
bool ExecutaNaEmpresa(const orv::Variante& ligacao, const QString& texto, clsLog& log,
                      const TextosResultado& textos = TextosResultado::DoIdioma(),
                      std::vector<ErroEmpresa>* erros = nullptr, const orv::Variante* receptor = nullptr,
                      RegistoPartilhado* registo = nullptr);

// The connection's errors, one "native: " and orv::TextoDoItem line each
// ending in CR LF; without a connection or without errors, the current error's
// "number - description".
QString DaTextoErro(const orv::Variante& ligacao);

// The line that names a company in the progress and the log, from its row
// and the company its key holds.
QString LinhaDaEmpresa(const EmpresaMarcada& empresa, const EmpresaDaChave& chave);

}  // namespace tessaly
