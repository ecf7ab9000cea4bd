// The options of tessaly-run, read from its arguments in the usual style of
// command-line tools: long options, --help, --version, an error naming the
// bad argument.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tessaly {

// The program's exit codes.
namespace CodigoSaida {
constexpr int Sucesso = 0;         // every company succeeded (pre-flight: every one reachable)
constexpr int FalhaEmpresa = 1;    // at least one failed (or cannot be reached, or its rows had other columns) and the run went on
constexpr int RunParado = 2;       // the run stopped, or could not start: login, platform, instance; or its log or report was not written
constexpr int ParadoUtilizador = 3;
constexpr int Utilizacao = 64;     // the command line is wrong
constexpr int FicheiroRecusado = 65;  // an input file is refused
constexpr int SaidaRecusada = 73;     // an output cannot be written where it is named
}  // namespace CodigoSaida

struct OpcoesLinha {
    QString versao;                // --release
    std::optional<int32_t> linha;  // --line
    QString entrada;               // --entry
    QString instancia = QStringLiteral("DEFAULT");
    QString utilizador;            // --user; empty: the system user
    bool palavraChaveEntrada = false;  // --password-stdin
    QString ficheiroPasswordFonte;     // --source-password-file
    QStringList empresas;          // --company, repeated
    QString ficheiroEmpresas;      // --companies-file
    QString sql;                   // --sql FILE, "-" for standard input
    QString log;                   // --log
    bool abreLog = false;          // --open-log
    QString relatorio;             // --report
    QString soFalhadas;            // --only-failed
    QString recolha;               // --collect
    bool ensaio = false;           // --dry-run
    bool silencioso = false;       // --quiet
    bool ajuda = false, versaoPrograma = false;
};

// The options, or the error naming what is wrong, in the language of
// basSubs::lngIdioma (Qt's own, for an unknown option or a missing value, in
// that of Qt's translations); a resource text that cannot be had raises.
struct LeituraOpcoes {
    OpcoesLinha opcoes;
    QString erro;
};
LeituraOpcoes LeOpcoes(const QStringList& argumentos);

// --help's text: usage, every option, the exit codes.
QString TextoAjuda();

}  // namespace tessaly
