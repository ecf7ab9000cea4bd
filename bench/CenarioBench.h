// What every benchmark stands on: an offscreen application, a throwaway
// installation with one instance of many companies, the log in a temporary
// folder of its own, message boxes and the log viewer answered here, and
// the window driven to a page over that instance.
#pragma once

#include "CapturaCaixas.h"
#include "InstalacaoTeste.h"
#include "tessaly/core/system/AbreFicheiro.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class frmWizard2000;

class CenarioBench {
public:
    CenarioBench();
    ~CenarioBench();
    CenarioBench(const CenarioBench&) = delete;
    CenarioBench& operator=(const CenarioBench&) = delete;

    InstalacaoTeste& Instalacao() { return *mInstalacao; }
    // The folder the run writes its log into (TMPDIR while this lives).
    QString PastaLog() const { return mTemporaria.path(); }

    // Adds `n` companies to the instance in one transaction: codes E00001
    // up, names in no particular order (so that sorting by name moves rows),
    // databases named by `baseDados(i)`, or "ORV" + code.
    std::vector<orv::Empresa> AdicionaEmpresas(const orv::Instancia& instancia, int n,
                                               const std::function<QString(int)>& baseDados = {});

    // The window, shown offscreen, driven from page 1 to page `passo` with
    // release list position `posicao` and, past page 5, the text `sql`.
    // Exits with a message when it stays.
    frmWizard2000& Janela(int posicao, int16_t passo, const QString& sql = QString());

    // How many times the log viewer was asked for; what the boxes said.
    int Lancamentos() const { return mLancamentos; }
    const CapturaCaixas& Caixas() const { return *mCaixas; }
    // Exits with a message when a box was shown: a figure with a failure
    // in it measures something else.
    void ExigeSemCaixas(const char* onde) const;

private:
    QTemporaryDir mTemporaria;
    QByteArray mTmpdirAnterior;
    std::unique_ptr<InstalacaoTeste> mInstalacao;
    std::unique_ptr<CapturaCaixas> mCaixas;
    tessaly::LancadorFicheiros mLancadorAnterior;
    int mLancamentos = 0;
    std::unique_ptr<frmWizard2000> mJanela;
};

// What stops a benchmark: its main prints it and ends with status 1, after
// everything it set up (databases on a server too) has been taken down.
class FalhaBench : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
[[noreturn]] void Aborta(const QString& mensagem);

// Where the installation, the company databases and the log go:
// TESSALY_BENCH_DIR when set, else /dev/shm where there is one.
QString PastaBase();

// Shows `janela` and drives it from page 1 to page `passo`, as
// CenarioBench::Janela does; stops with a message when it stays.
void ConduzJanela(frmWizard2000& janela, int posicao, int16_t passo, const QString& sql = QString());

// Sets QT_QPA_PLATFORM to offscreen unless the caller chose a platform.
void PlataformaOffscreen();
// The window on the X display DISPLAY names when it is set (painting there
// costs several times more), else offscreen; a platform the caller chose
// stays.
void PlataformaDoEcra();
// The company table every run benchmark writes in, and the statement each
// sends: it sets the one row's name to `valor`.
extern const char* const kEsquemaClientes;
QString ActualizacaoClientes(const QString& valor);
// Reads every SQLite file back, untimed: stops the benchmark unless each
// holds `valor` in that row, naming `figura` as what left it otherwise.
void ExigeValorSqlite(const std::vector<QByteArray>& ficheiros, const QString& valor, const QString& figura);

// What the window is shown on, for the figures: "X display" or "offscreen"
// (or the platform the caller chose). Asked once the application exists.
QString NomeDoEcra();
