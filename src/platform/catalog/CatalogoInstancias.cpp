// Instances and what they hold: users, companies, fiscal years.
#include "Catalogo.h"
#include "ErrosPlataforma.h"
#include "Nomes.h"
#include "Segredos.h"

#include <QDir>

#include <sqlite3.h>

namespace orv {

namespace {

const QString kOrigem = QStringLiteral("ORVANTA.Catalogo");

// Reads by position, so both SELECT lists that feed it must keep this order, from id at 0 to
// db_user at 8. The statement must already stand on a row.
Instancia LeInstancia(const Instrucao& i)
{
    Instancia r;
    r.id = i.Inteiro(0);
    r.versao = i.Texto(1);
    r.linha = static_cast<int32_t>(i.Inteiro(2));
    r.nome = i.Texto(3);
    // Any kind other than "postgresql" is read as SQLite.
    r.tipo = i.Texto(4) == QLatin1String("postgresql") ? Instancia::Tipo::Postgres : Instancia::Tipo::Sqlite;
    r.pasta = i.Texto(5);
    r.servidor = i.Texto(6);
    r.porta = static_cast<int32_t>(i.Inteiro(7));
    r.utilizadorBd = i.Texto(8);
    return r;
}

// Runs an INSERT; a uniqueness conflict becomes JaExiste with `duplicado`.
void Insere(BdSqlite& bd, Instrucao& i, const QString& duplicado)
{
    try {
        i.Executa();
    } catch (const Erro&) {
        // The extended code tells a duplicate key from other constraint failures, which pass on
        // unchanged. It belongs to the connection, so it is read before anything else runs there.
        if (bd.CodigoExtendido() == SQLITE_CONSTRAINT_PRIMARYKEY || bd.CodigoExtendido() == SQLITE_CONSTRAINT_UNIQUE)
            Levanta(ErroPlataforma::JaExiste, kOrigem, duplicado);
        throw;
    }
}

// Turns an unknown release code into an error that lists the valid ones, so callers can use the
// result without a null check.
const Versao& VersaoDe(const Instancia& instancia)
{
    const Versao* versao = VersaoPorCodigo(instancia.versao);
    if (!versao)
        LevantaValorInvalido(QStringLiteral("There is no release %1 (releases: %2)").arg(instancia.versao, CodigosVersoes()));
    return *versao;
}

// Checks the instance and also normalises it in place: afterwards it holds the release table's own
// code, a clean folder path, and no text fields of the other database kind.
void VerificaInstancia(Instancia& instancia)
{
    const Versao& versao = VersaoDe(instancia);
    // Takes the table's spelling, so that the stored code is the one used by lookups that compare
    // the release column.
    instancia.versao = versao.codigo;
    if (!versao.TemLinha(instancia.linha))
        Levanta(ErroPlataforma::LinhaInvalida, kOrigem,
                QStringLiteral("Release %1 has no product line %2").arg(versao.codigo).arg(instancia.linha));
    if (!ENomeLegivel(instancia.nome, 64))
        LevantaValorInvalido(QStringLiteral("An instance name must be 1 to 64 characters, without control characters "
                                            "or spaces at either end"));
    if (instancia.tipo == Instancia::Tipo::Sqlite) {
        if (instancia.pasta.isEmpty() || !QDir::isAbsolutePath(instancia.pasta))
            LevantaValorInvalido(QStringLiteral("The SQLite folder of an instance must be an absolute path"));
        // Gives one folder one spelling: "/dados/x/../y/" becomes "/dados/y". The absolute check
        // comes first because a relative path would depend on the working directory.
        instancia.pasta = QDir::cleanPath(instancia.pasta);
        instancia.servidor.clear();
        instancia.utilizadorBd.clear();
    } else {
        if (!ENomeLegivel(instancia.servidor, 255))
            LevantaValorInvalido(QStringLiteral("The PostgreSQL host of an instance must be a host name or address"));
        if (instancia.porta < 1 || instancia.porta > 65535)
            LevantaValorInvalido(QStringLiteral("The PostgreSQL port must be 1 to 65535, not %1").arg(instancia.porta));
        if (!ENomeLegivel(instancia.utilizadorBd, 63))
            LevantaValorInvalido(QStringLiteral("The PostgreSQL user of an instance must be 1 to 63 characters"));
        instancia.pasta.clear();
    }
}

}  // namespace

// Folder "/dados" and database "abc" give "/dados/abc.db". It makes sense only for a SQLite
// instance, as VerificaInstancia empties the folder of a PostgreSQL one.
QString Instancia::FicheiroBaseDados(const QString& baseDados) const
{
    return pasta + u'/' + baseDados + QStringLiteral(".db");
}

std::optional<Instancia> Catalogo::ProcuraInstancia(const QString& versao, int32_t linha, const QString& nome)
{
    // The release is matched as given; unlike AdicionaInstancia, this does not pass it through the
    // release table first.
    Instrucao i(mBd, "SELECT id, release, line, name, kind, folder, host, port, db_user FROM instances "
                     "WHERE release = ?1 AND line = ?2 AND name = ?3");
    i.Liga(1, versao).Liga(2, int64_t{linha}).Liga(3, nome);
    if (!i.Passo()) return std::nullopt;
    return LeInstancia(i);
}

// As ProcuraInstancia, but a missing instance raises. The error carries the caller's `origem`, not
// this catalogue's, so it names the operation that needed the instance.
Instancia Catalogo::ExigeInstancia(const QString& versao, int32_t linha, const QString& nome, const QString& origem)
{
    if (auto instancia = ProcuraInstancia(versao, linha, nome)) return *instancia;
    Levanta(ErroPlataforma::InstanciaDesconhecida, origem,
            QStringLiteral("There is no instance \"%1\" of release %2, product line %3").arg(nome, versao).arg(linha));
}

std::vector<Instancia> Catalogo::Instancias()
{
    Instrucao i(mBd, "SELECT id, release, line, name, kind, folder, host, port, db_user FROM instances "
                     "ORDER BY release, line, name");
    std::vector<Instancia> instancias;
    while (i.Passo()) instancias.push_back(LeInstancia(i));
    return instancias;
}

// Works on its own copy and returns it, normalised and with its new id. Callers should go on with
// the returned value, since the one they passed in has neither.
Instancia Catalogo::AdicionaInstancia(Instancia instancia)
{
    VerificaInstancia(instancia);
    const bool sqlite = instancia.tipo == Instancia::Tipo::Sqlite;
    Instrucao i(mBd, "INSERT INTO instances (release, line, name, kind, folder, host, port, db_user) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    i.Liga(1, instancia.versao).Liga(2, int64_t{instancia.linha}).Liga(3, instancia.nome);
    i.Liga(4, sqlite ? QStringLiteral("sqlite") : QStringLiteral("postgresql"));
    if (sqlite) {
        // The server columns are NULL for SQLite, whatever `porta` holds, and the folder is NULL
        // for PostgreSQL.
        i.Liga(5, instancia.pasta).LigaNulo(6).LigaNulo(7).LigaNulo(8);
    } else {
        i.LigaNulo(5).Liga(6, instancia.servidor).Liga(7, int64_t{instancia.porta}).Liga(8, instancia.utilizadorBd);
    }
    Insere(mBd, i,
           QStringLiteral("Release %1 line %2 already has an instance named %3")
               .arg(instancia.versao)
               .arg(instancia.linha)
               .arg(instancia.nome));
    // SQLite keeps the last row id per connection, so it is read before another insert can replace
    // it.
    instancia.id = sqlite3_last_insert_rowid(mBd.Handle());
    return instancia;
}

// Counts inactive users too, and gives 0 for an instance id that has none.
int64_t Catalogo::ContaUtilizadores(int64_t instancia)
{
    Instrucao i(mBd, "SELECT count(*) FROM users WHERE instance_id = ?1");
    i.Liga(1, instancia);
    return i.Passo() ? i.Inteiro(0) : 0;
}

std::vector<Utilizador> Catalogo::Utilizadores(int64_t instancia)
{
    Instrucao i(mBd, "SELECT name, administrator, active FROM users WHERE instance_id = ?1 ORDER BY name");
    i.Liga(1, instancia);
    std::vector<Utilizador> utilizadores;
    while (i.Passo()) utilizadores.push_back({i.Texto(0), i.Inteiro(1) != 0, i.Inteiro(2) != 0});
    return utilizadores;
}

std::optional<Utilizador> Catalogo::ProcuraUtilizador(int64_t instancia, const QString& nome)
{
    Instrucao i(mBd, "SELECT name, administrator, active FROM users WHERE instance_id = ?1 AND name = ?2");
    i.Liga(1, instancia).Liga(2, nome);
    if (!i.Passo()) return std::nullopt;
    return Utilizador{i.Texto(0), i.Inteiro(1) != 0, i.Inteiro(2) != 0};
}

// Tells an unknown name, a wrong password and an inactive account apart. It does not look at the
// administrator flag; a caller that needs an administrator has to ask ProcuraUtilizador.
ResultadoLogin Catalogo::Login(int64_t instancia, const QString& nome, const QString& password)
{
    Instrucao i(mBd, "SELECT password_hash, active FROM users WHERE instance_id = ?1 AND name = ?2");
    i.Liga(1, instancia).Liga(2, nome);
    if (!i.Passo()) return ResultadoLogin::UtilizadorDesconhecido;
    // The password first: whether an account is inactive is told only to
    // whoever knows its password.
    if (!VerificaPassword(i.Texto(0), password)) return ResultadoLogin::PasswordErrada;
    return i.Inteiro(1) != 0 ? ResultadoLogin::Aceite : ResultadoLogin::Inactivo;
}

void Catalogo::AdicionaUtilizador(int64_t instancia, const Utilizador& utilizador, const QString& password)
{
    if (!ENomeLegivel(utilizador.nome, 64))
        LevantaValorInvalido(QStringLiteral("A user name must be 1 to 64 characters, without control characters or "
                                            "spaces at either end"));
    if (password.isEmpty()) LevantaValorInvalido(QStringLiteral("A user's password cannot be empty"));
    Instrucao i(mBd, "INSERT INTO users (instance_id, name, password_hash, administrator, active) "
                     "VALUES (?1, ?2, ?3, ?4, ?5)");
    // Only the result of CifraPassword is stored, and Login later gives it to VerificaPassword
    // together with the typed password.
    i.Liga(1, instancia).Liga(2, utilizador.nome).Liga(3, CifraPassword(password));
    i.Liga(4, int64_t{utilizador.administrador}).Liga(5, int64_t{utilizador.activo});
    Insere(mBd, i, QStringLiteral("The instance already has a user named %1").arg(utilizador.nome));
}

std::vector<Empresa> Catalogo::Empresas(int64_t instancia)
{
    Instrucao i(mBd, "SELECT code, name, database FROM companies WHERE instance_id = ?1 ORDER BY code");
    i.Liga(1, instancia);
    std::vector<Empresa> empresas;
    while (i.Passo()) empresas.push_back({i.Texto(0), i.Texto(1), i.Texto(2)});
    return empresas;
}

// Gives one element per company and year: company "001" with 2023 and 2024 appears twice, with the
// same name and different databases. A company without fiscal years does not appear, because the
// join starts from the years.
std::vector<Empresa> Catalogo::Exercicios(int64_t instancia)
{
    Instrucao i(mBd, "SELECT c.code, c.name, y.database, y.year FROM fiscal_years y "
                     "JOIN companies c ON c.instance_id = y.instance_id AND c.code = y.code "
                     "WHERE y.instance_id = ?1 ORDER BY y.code, y.year");
    i.Liga(1, instancia);
    std::vector<Empresa> exercicios;
    while (i.Passo())
        exercicios.push_back({i.Texto(0), i.Texto(1), i.Texto(2), i.Inteiro(3)});
    return exercicios;
}

// Looks across all instances of the release and line. If two of them hold company "001" on the
// same database, it is listed once; companies stored without a database are left out.
QStringList Catalogo::BasesDadosDaEmpresa(const QString& versao, int32_t linha, const QString& codigo)
{
    Instrucao i(mBd, "SELECT DISTINCT c.database FROM companies c JOIN instances n ON n.id = c.instance_id "
                     "WHERE n.release = ?1 AND n.line = ?2 AND c.code = ?3 AND c.database IS NOT NULL "
                     "ORDER BY c.database");
    i.Liga(1, versao).Liga(2, int64_t{linha}).Liga(3, codigo);
    QStringList bases;
    while (i.Passo()) bases << i.Texto(0);
    return bases;
}

// Answers BasesDadosDaEmpresa for every company in one query, with each list in the same order. A
// company without a database has no entry, so look codes up with find rather than expecting a key.
std::unordered_map<QString, QStringList> Catalogo::BasesDadosDasEmpresas(const QString& versao, int32_t linha)
{
    Instrucao i(mBd, "SELECT DISTINCT c.code, c.database FROM companies c JOIN instances n ON n.id = c.instance_id "
                     "WHERE n.release = ?1 AND n.line = ?2 AND c.database IS NOT NULL ORDER BY c.code, c.database");
    i.Liga(1, versao).Liga(2, int64_t{linha});
    std::unordered_map<QString, QStringList> bases;
    while (i.Passo()) bases[i.Texto(0)] << i.Texto(1);
    return bases;
}

// The instance must come from the catalogue, because its id is what ties the company to it.
void Catalogo::AdicionaEmpresa(const Instancia& instancia, const Empresa& empresa)
{
    const Versao& versao = VersaoDe(instancia);
    if (!ENomeSimples(empresa.codigo) || empresa.codigo.size() > 20)
        LevantaValorInvalido(QStringLiteral("A company code must be 1 to 20 letters, digits or '_', not %1").arg(empresa.codigo));
    // The third line's databases are named after code and year, and the code is
    // read back from a fixed place in the company list: exactly three characters.
    if (versao.exercicios && empresa.codigo.size() != 3)
        LevantaValorInvalido(QStringLiteral("A company code of release %1 has exactly 3 characters").arg(versao.codigo));
    if (!ENomeLegivel(empresa.nome, 200))
        LevantaValorInvalido(QStringLiteral("A company name must be 1 to 200 characters, without control characters "
                                            "or spaces at either end"));
    // With fiscal years the database given is ignored: each year has its own, and NULL is stored
    // for the company.
    if (!versao.exercicios && !ENomeSimples(empresa.baseDados))
        LevantaValorInvalido(QStringLiteral("A database name must be 1 to 63 letters, digits or '_', not %1")
                                 .arg(empresa.baseDados));
    Instrucao i(mBd, "INSERT INTO companies (instance_id, code, name, database) VALUES (?1, ?2, ?3, ?4)");
    i.Liga(1, instancia.id).Liga(2, empresa.codigo).Liga(3, empresa.nome);
    if (versao.exercicios)
        i.LigaNulo(4);
    else
        i.Liga(4, empresa.baseDados);
    Insere(mBd, i, QStringLiteral("Instance %1 already has a company with code %2").arg(instancia.nome, empresa.codigo));
}

// Adds one year to an existing company and returns the name of that year's database.
QString Catalogo::AdicionaExercicio(const Instancia& instancia, const QString& codigo, int ano)
{
    const Versao& versao = VersaoDe(instancia);
    if (!versao.exercicios)
        LevantaValorInvalido(QStringLiteral("Release %1 keeps no fiscal years").arg(versao.codigo));
    if (ano < 1 || ano > 9999) LevantaValorInvalido(QStringLiteral("A fiscal year must be 1 to 9999, not %1").arg(ano));
    // Checked beforehand so that a missing company gets its own error instead of a failed insert.
    Instrucao existe(mBd, "SELECT 1 FROM companies WHERE instance_id = ?1 AND code = ?2");
    existe.Liga(1, instancia.id).Liga(2, codigo);
    if (!existe.Passo())
        Levanta(ErroPlataforma::EmpresaDesconhecida, kOrigem,
                QStringLiteral("Instance %1 has no company with code %2").arg(instancia.nome, codigo));
    // Derived from code and year but also stored, so that Exercicios reads the name from the row
    // and does not work it out again.
    const QString baseDados = BaseDadosDoExercicio(codigo, ano);
    Instrucao i(mBd, "INSERT INTO fiscal_years (instance_id, code, year, database) VALUES (?1, ?2, ?3, ?4)");
    i.Liga(1, instancia.id).Liga(2, codigo).Liga(3, int64_t{ano}).Liga(4, baseDados);
    Insere(mBd, i, QStringLiteral("Company %1 already has fiscal year %2").arg(codigo).arg(ano));
    return baseDados;
}

}  // namespace orv
