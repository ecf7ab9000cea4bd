// The installation's catalog: one SQLite file, catalog.db, in the installation
// folder ($ORVANTA_HOME, by default ~/.local/share/orvanta). It holds the class
// identifiers installed, the access keys each data service accepts (hashed),
// the instances of each release and product line with where their company
// databases live, their users, companies and, in the third line, fiscal years.
//
// The components open it read-only, orvanta-admin read-write. Every query is
// parameterised; names typed by people are only ever bound as values. Every
// row read is held to the checks made on writing it: a row edited by hand
// that writing would refuse raises CatalogoInvalido, naming the file, the row
// and the value, where it is read.
#pragma once

#include "platform/base/Sqlite.h"
#include "platform/catalog/BasesEmpresas.h"
#include "platform/catalog/Versoes.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace orv {

struct Instancia {
    enum class Tipo { Sqlite, Postgres, Odbc };

    int64_t id = 0;
    QString versao;  // release code
    int32_t linha = 0;
    QString nome;
    Tipo tipo = Tipo::Sqlite;
    QString pasta;         // SQLite: the folder of the companies' database files
    QString servidor;      // PostgreSQL: host
    int32_t porta = 5432;  // PostgreSQL: port
    QString utilizadorBd;  // PostgreSQL: the role to log in as
    QString ligacaoOdbc;   // ODBC: the connection string, without the database
    // PostgreSQL and ODBC: the login's password is asked for at run time,
    // once per run. Only this flag is stored, never a password.
    bool pedePassword = false;

    // SQLite: the file of one of the instance's databases. The name must
    // have been checked to be a plain name.
    QString FicheiroBaseDados(const QString& baseDados) const;
    // The same file's name in UTF-8, as SQLite opens it, from the folder's
    // UTF-8 form (PastaUtf8, converted once for many files).
    QByteArray PastaUtf8() const { return pasta.toUtf8(); }
    static QByteArray CaminhoBaseDados(QByteArrayView pastaUtf8, QStringView baseDados);
};

struct Utilizador {
    QString nome;
    bool administrador = false;
    bool activo = true;
};

// One company, or in the third line one company in one fiscal year (ano > 0).
struct Empresa {
    QString codigo;
    QString nome;
    QString baseDados;
    int64_t ano = 0;  // as the catalog holds it
};

enum class ResultadoLogin : int32_t { Aceite = 0, UtilizadorDesconhecido = 1, PasswordErrada = 2, Inactivo = 3 };

class Catalogo {
public:
    enum class Modo { Leitura, Escrita };

    // The schema version this program writes. It reads versions 1 and 2
    // too, and brings them up to this one on opening for writing.
    static constexpr int kVersaoEsquema = 3;

    // $ORVANTA_HOME when set, else ~/.local/share/orvanta (XDG_DATA_HOME
    // honoured). Raises CatalogoInacessivel when ORVANTA_HOME is not UTF-8.
    static QString PastaInstalacao();
    static QString FicheiroCatalogo(const QString& pasta);

    // Opens the catalog of an installation folder. Raises CatalogoInacessivel
    // when there is none or it cannot be read, CatalogoInvalido when the file
    // is not a catalog or has a schema of another version (its header and
    // schema table, read on every opening at a cost that does not grow with
    // the catalog). Opening for reading, as the components do before a run
    // leans on the catalog, also reads every page (quick_check) and refuses a
    // damaged file, once for each state of the file (a write, or another file
    // at the name, is a new state); opening for writing does not, so that
    // adding one row costs the same in a catalog of any size: a damaged page
    // met by a write is refused where it is met, and VerificaTudo() reads the
    // whole file. Opening for writing first makes the file (and any journal
    // of it) its owner's alone when others could read it; Apertados() says
    // what changed. It also adds the index a run reads through to an older
    // catalog that lacks it.
    static std::shared_ptr<Catalogo> Abre(const QString& pasta, Modo modo);

    // Creates an empty catalog in `pasta` (made if missing), readable and
    // writable by its owner only whatever the umask. Refuses, with JaExiste,
    // when catalog.db is already there.
    static std::shared_ptr<Catalogo> Cria(const QString& pasta);

    // Makes the installation folder, its owner's alone (mode 0700), when it is
    // missing (the folders above it as usual). True when it made it.
    static bool CriaPastaInstalacao(const QString& pasta);

    QString Ficheiro() const { return mBd.Ficheiro(); }
    // The files whose permissions opening for writing took away from group
    // and others, each with its mode before and after: "…/catalog.db (mode 0644, now 0600)".
    const QStringList& Apertados() const { return mApertados; }

    // --- installed components and access keys
    bool ClasseInstalada(const QString& classId);
    QStringList ClassesInstaladas();
    bool VersaoInstalada(const Versao& versao);
    // Registers the release's two class identifiers and the keys its data
    // service accepts (replacing any keys registered before).
    void InstalaVersao(const Versao& versao, const QStringList& chaves);
    void RemoveVersao(const Versao& versao);
    // True when `chave` is one of the keys registered for the data service.
    bool ChaveAceite(const QString& classeServico, const QString& chave);

    // --- instances
    // The instance of that name (without regard to case) in the release and line.
    std::optional<Instancia> ProcuraInstancia(const QString& versao, int32_t linha, const QString& nome);
    // The same, or InstanciaDesconhecida naming it, raised from `origem`.
    Instancia ExigeInstancia(const QString& versao, int32_t linha, const QString& nome, const QString& origem);
    std::vector<Instancia> Instancias();
    // Adds an instance after checking every field; returns it with its id.
    Instancia AdicionaInstancia(Instancia instancia);
    // Says whether the instance's password is asked for at run time;
    // returns the instance as it now is.
    Instancia MudaPedePassword(Instancia instancia, bool pede);
    // Removes the instance with its users, companies and fiscal years,
    // counted in what it returns; no database is touched. Raises
    // InstanciaDesconhecida when it is not there. The caller holds the
    // transaction, so that all of it goes or none.
    struct Contagens;
    Contagens RemoveInstancia(const Instancia& instancia);

    // --- users
    int64_t ContaUtilizadores(int64_t instancia);
    std::vector<Utilizador> Utilizadores(int64_t instancia);
    std::optional<Utilizador> ProcuraUtilizador(int64_t instancia, const QString& nome);
    ResultadoLogin Login(int64_t instancia, const QString& nome, const QString& password);
    void AdicionaUtilizador(int64_t instancia, const Utilizador& utilizador, const QString& password);

    // --- companies and fiscal years
    // In code order (and year order), in one query each.
    std::vector<Empresa> Empresas(int64_t instancia);
    std::vector<Empresa> Exercicios(int64_t instancia);
    // The database names of every company code of the release and line, in
    // the instances of both, in one query.
    BasesEmpresas BasesDadosDasEmpresas(const QString& versao, int32_t linha);
    // Refuses, with EmpresaAmbigua, a code that another instance of the
    // release's line has with another database: the platform finds a
    // company's database by its code among all of them.
    void AdicionaEmpresa(const Instancia& instancia, const Empresa& empresa);
    // Removes the company with its fiscal years, giving how many; no database
    // is touched. Raises EmpresaDesconhecida when it is not there.
    int64_t RemoveEmpresa(const Instancia& instancia, const QString& codigo);
    // Third line: the company in one more fiscal year; returns the year's
    // database name ("QVX", code, year).
    QString AdicionaExercicio(const Instancia& instancia, const QString& codigo, int ano);

    // The database name of a third-line company in a fiscal year.
    static QString BaseDadosDoExercicio(const QString& codigo, int ano);

    // Every check the catalog has, over the whole file: every page and index
    // (quick_check), every row pointing at one that is there, and every row
    // held to the checks made on writing it, and no company code naming two
    // databases in a release's line. Raises CatalogoInvalido naming the
    // first fault.
    struct Contagens {
        int64_t instancias = 0, utilizadores = 0, empresas = 0, exercicios = 0;
    };
    Contagens VerificaTudo();
    // The pages and indexes alone (quick_check): reads the whole file.
    void VerificaPaginas();

    BdSqlite& Bd() { return mBd; }

private:
    Catalogo(const QString& ficheiro, int flags);
    // VerificaPaginas, unless this process already found the file, as it
    // stands now, sound.
    void VerificaPaginasUmaVez();
    void VerificaEsquema();
    // Raises CatalogoInvalido when a company code names two databases in the
    // instances of one release's line.
    void VerificaCodigosUnicos();
    void ActualizaEsquema();
    // The instances' columns, as every query of them reads them.
    const char* ColunasInstancias() const;
    // The release of the instance of that id; nullptr when there is none.
    const Versao* VersaoDaInstancia(int64_t instancia);

    BdSqlite mBd;
    QStringList mApertados;
    int mVersaoEsquema = kVersaoEsquema;
};

// Raises ValorInvalido from the catalog with this description.
[[noreturn]] void LevantaValorInvalido(const QString& descricao);

}  // namespace orv
