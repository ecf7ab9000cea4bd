// The commands of orvanta-admin: each a name ("instance add"), its options,
// a one-line summary and the work it does. Parsing, --help and the reporting
// of errors are the same for all of them.
#pragma once

#include "platform/catalog/Catalogo.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace orv::admin {

// A mistake in the command line: reported with a pointer to --help, exit 2.
struct ErroUso {
    QString mensagem;
};

struct Opcao {
    QString nome;       // long name, without the dashes
    QString valor;      // name of its value; empty for a flag
    QString descricao;
};

struct Comando {
    QString nome;
    QString argumentos;  // positional arguments, as the usage line shows them
    QString resumo;
    QString pormenor;    // more of what it does, for --help; may be empty
    std::vector<Opcao> opcoes;
    std::function<int(const QCommandLineParser& p)> corre;
};

// Every command, in the order the overall help lists them.
const std::vector<Comando>& Comandos();

// The commands of each concern.
std::vector<Comando> ComandosInstalacao();  // create, install, remove, releases
std::vector<Comando> ComandosInstancias();  // instances, users, companies, fiscal years
Comando ComandoDemo();
Comando ComandoImportaEmpresas();  // company import

// --create-database, as the commands that add companies and years take it.
extern const Opcao kCriaBase;
// --release, --line, --instance and the options given after them.
std::vector<Opcao> Mais(std::vector<Opcao> opcoes);

// Runs the command line (without the program name). Returns the exit code:
// 0 done, 1 the work failed, 2 the command line is wrong.
int CorreLinha(const QStringList& argumentos);
// The same from the program's own argv, refusing (exit 2, nothing done) an
// argument that is not UTF-8 text.
int CorreArgumentos(int argc, const char* const* argv);

// Helpers for the commands' work.
QString Exige(const QCommandLineParser& p, const QString& opcao);
int Inteiro(const QCommandLineParser& p, const QString& opcao, int defeito);
void Diz(const QString& texto);  // to standard output, with a newline

// The installation of $ORVANTA_HOME, open for writing unless told; when there
// is none the error says how to make one. Tells, on standard error, of any
// file it made its owner's alone.
std::shared_ptr<Catalogo> AbreInstalacao(Catalogo::Modo modo = Catalogo::Modo::Escrita);

// The release of a code the user typed; ErroUso, listing the codes, when none.
const Versao& VersaoDe(const QString& codigo);

// --keys FILE, and the key file it names (else the one shipped with the program).
Opcao OpcaoChaves();
QString FicheiroChaves(const QCommandLineParser& p);

// --release, --line (the release's first line when absent) and --instance.
std::vector<Opcao> OpcoesInstancia();
Instancia InstanciaDe(Catalogo& catalogo, const QCommandLineParser& p);

}  // namespace orv::admin
