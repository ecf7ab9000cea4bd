// Instances and what they hold: users, companies, fiscal years.
#include "platform/base/ErrosPlataforma.h"
#include "platform/base/TextosPlataforma.h"
#include "platform/catalog/Catalogo.h"
#include "platform/catalog/LinhaCatalogo.h"
#include "platform/catalog/Nomes.h"
#include "platform/catalog/Segredos.h"

#include <QDir>

#include <algorithm>

#include <sqlite3.h>

namespace orv {

namespace {

// The origin named by the errors raised directly here; ExigeInstancia uses its caller's origin
// instead.
const QString kOrigem = QStringLiteral("ORVANTA.Catalogo");

// Runs an INSERT; a uniqueness conflict becomes JaExiste with `duplicado`.
void Insere(BdSqlite& bd, Instrucao& i, const QString& duplicado)
{
    try {
        i.Executa();
    } catch (const Erro&) {
        // SQLite reports a conflict on a primary key and one on another unique index under
        // different extended codes, so both are tested. The code belongs to the connection's
        // latest call, so it must be read before anything else runs on that connection.
        if (bd.CodigoExtendido() == SQLITE_CONSTRAINT_PRIMARYKEY || bd.CodigoExtendido() == SQLITE_CONSTRAINT_UNIQUE)
            Levanta(ErroPlataforma::JaExiste, kOrigem, duplicado);
        // Any other failure, such as a full disk or another kind of constraint, goes on unchanged,
        // so that it is not reported as a duplicate.
        throw;
    }
}

const Versao& VersaoDe(const QString& codigo)
{
    // The lookup's null becomes a ValorInvalido listing the known releases, so callers get a
    // reference they can use without testing it.
    const Versao* versao = VersaoPorCodigo(codigo);
    if (!versao)
        LevantaValorInvalido(QStringLiteral("There is no release %1 (releases: %2)").arg(CitaValor(codigo), CodigosVersoes()));
    return *versao;
}

// The checks below are made on writing a row and again on reading it, so
// that a row edited by hand is held to what orvanta-admin can write.

void VerificaInstancia(Instancia& instancia)
{
    const Versao& versao = VersaoDe(instancia.versao);
    instancia.versao = versao.codigo;
    if (!versao.TemLinha(instancia.linha))
        Levanta(ErroPlataforma::LinhaInvalida, kOrigem,
                QStringLiteral("Release %1 has no product line %2").arg(versao.codigo).arg(instancia.linha));
    if (!ENomeLegivel(instancia.nome, 64))
        LevantaValorInvalido(QStringLiteral("An instance name must be 1 to 64 characters, without control characters "
                                            "or spaces at either end, not %1")
                                 .arg(CitaValor(instancia.nome)));
    if (instancia.tipo == Instancia::Tipo::Sqlite) {
        // A relative folder would be taken from wherever the program runs.
        if (instancia.pasta.isEmpty() || !QDir::isAbsolutePath(instancia.pasta) || TemControlo(instancia.pasta))
            LevantaValorInvalido(QStringLiteral("The SQLite folder of an instance must be an absolute path, without "
                                                "control characters, not %1")
                                     .arg(CitaValor(instancia.pasta)));
        instancia.pasta = QDir::cleanPath(instancia.pasta);
        if (instancia.pedePassword)
            LevantaValorInvalido(QStringLiteral("A SQLite instance has no login whose password could be asked for"));
        instancia.servidor.clear();
        instancia.utilizadorBd.clear();
    } else if (instancia.tipo == Instancia::Tipo::Odbc) {
        if (const QString problema = ProblemaLigacaoOdbc(instancia.ligacaoOdbc); !problema.isEmpty())
            // Not shown back: it may hold a password.
            LevantaValorInvalido(QStringLiteral("The ODBC connection string of an instance %1").arg(problema));
        instancia.pasta.clear();
        instancia.servidor.clear();
        instancia.utilizadorBd.clear();
    } else {
        if (!ENomeLegivel(instancia.servidor, 255))
            LevantaValorInvalido(QStringLiteral("The PostgreSQL host of an instance must be a host name or address, not %1")
                                     .arg(CitaValor(instancia.servidor)));
        if (instancia.porta < 1 || instancia.porta > 65535)
            LevantaValorInvalido(QStringLiteral("The PostgreSQL port must be 1 to 65535, not %1").arg(instancia.porta));
        if (!ENomeLegivel(instancia.utilizadorBd, 63))
            LevantaValorInvalido(QStringLiteral("The PostgreSQL user of an instance must be 1 to 63 characters, without "
                                                "control characters or spaces at either end, not %1")
                                     .arg(CitaValor(instancia.utilizadorBd)));
        instancia.pasta.clear();
    }
}

void VerificaNomeUtilizador(const QString& nome)
{
    // AdicionaUtilizador applies this before writing and LeUtilizador after reading; a tighter
    // limit here would therefore also make existing rows unreadable.
    if (!ENomeLegivel(nome, 64))
        LevantaValorInvalido(QStringLiteral("A user name must be 1 to 64 characters, without control characters or "
                                            "spaces at either end, not %1")
                                 .arg(CitaValor(nome)));
}

void VerificaCodigoEmpresa(const Versao& versao, const QString& codigo)
{
    // The length is tested separately because a plain name may be longer than a code: the same
    // test without a limit serves database names of up to 63 characters.
    if (!ENomeSimples(codigo) || codigo.size() > 20)
        LevantaValorInvalido(
            QStringLiteral("A company code must be 1 to 20 letters, digits or '_', not %1").arg(CitaValor(codigo)));
    // The third line's databases are named after code and year, and the code is
    // read back from a fixed place in the company list: exactly three characters.
    if (versao.exercicios && codigo.size() != 3)
        LevantaValorInvalido(QStringLiteral("A company code of release %1 has exactly 3 characters, not %2")
                                 .arg(versao.codigo, CitaValor(codigo)));
}

void VerificaBaseDadosEmpresa(const QString& baseDados)
{
    // The name becomes part of a file path in CaminhoBaseDados, which escapes nothing. Letting a
    // separator or a dot through here would let a row point outside the instance's folder.
    if (!ENomeSimples(baseDados))
        LevantaValorInvalido(
            QStringLiteral("A database name must be 1 to 63 letters, digits or '_', not %1").arg(CitaValor(baseDados)));
}

// In the third line a company's databases are its fiscal years', and its own
// database name is neither written nor read.
void VerificaEmpresa(const Versao& versao, const Empresa& empresa)
{
    VerificaCodigoEmpresa(versao, empresa.codigo);
    if (!ENomeLegivel(empresa.nome, 200))
        LevantaValorInvalido(QStringLiteral("A company name must be 1 to 200 characters, without control characters "
                                            "or spaces at either end, not %1")
                                 .arg(CitaValor(empresa.nome)));
    // Where the release keeps fiscal years the field is left unjudged: Empresas leaves it empty
    // and AdicionaEmpresa writes NULL. Exercicios compares the year's database name with the
    // derived one itself.
    if (!versao.exercicios) VerificaBaseDadosEmpresa(empresa.baseDados);
}

void VerificaAno(int64_t ano)
{
    // Year 0 is refused because Empresa uses ano = 0 for a company without a fiscal year. The wide
    // parameter takes the int of AdicionaExercicio and the 32-bit value read by Exercicios alike.
    if (ano < 1 || ano > 9999) LevantaValorInvalido(QStringLiteral("A fiscal year must be 1 to 9999, not %1").arg(ano));
}

// --- reading rows

// Rows of instances are read with the columns id, release, line, name, kind,
// folder, host, port, db_user, connection, ask_password, in that order.
Instancia LeInstancia(const BdSqlite& bd, const Instrucao& i)
{
    const LinhaCatalogo linha(bd, i, "instances", {{"id", 0}});
    Instancia r;
    r.id = i.Inteiro(0);  // the rowid: always a whole number
    r.versao = linha.Texto(1, "release");
    r.linha = linha.Inteiro32(2, "line");
    r.nome = linha.Texto(3, "name");
    const QString tipo = linha.Texto(4, "kind");
    if (tipo == QLatin1String("sqlite")) {
        r.pasta = linha.Texto(5, "folder");
    } else if (tipo == QLatin1String("postgresql")) {
        r.tipo = Instancia::Tipo::Postgres;
        r.servidor = linha.Texto(6, "host");
        r.porta = linha.Inteiro32(7, "port");
        r.utilizadorBd = linha.Texto(8, "db_user");
    } else if (tipo == QLatin1String("odbc")) {
        r.tipo = Instancia::Tipo::Odbc;
        r.ligacaoOdbc = linha.Texto(9, "connection");
    } else {
        linha.Recusa(QStringLiteral("The kind %1 is none of sqlite, postgresql, odbc").arg(CitaValor(tipo)));
    }
    r.pedePassword = linha.Booleano(10, "ask_password");
    linha.Verifica([&] { VerificaInstancia(r); });
    return r;
}

// Rows of users are read with the columns name, administrator, active,
// instance_id first.
LinhaCatalogo LinhaUtilizador(const BdSqlite& bd, const Instrucao& i)
{
    // The numbers are column positions, so a query read through here must select name first and
    // instance_id fourth. Login adds its extra column after these for that reason.
    return LinhaCatalogo(bd, i, "users", {{"instance_id", 3}, {"name", 0, true}});
}

Utilizador LeUtilizador(const LinhaCatalogo& linha)
{
    Utilizador u{linha.Texto(0, "name"), linha.Booleano(1, "administrator"), linha.Booleano(2, "active")};
    linha.Verifica([&] { VerificaNomeUtilizador(u.nome); });
    return u;
}

}  // namespace

const char* Catalogo::ColunasInstancias() const
{
    // A catalog of version 1, open for reading, has no ODBC instances; one
    // of version 1 or 2 asks no instance's password.
    if (mVersaoEsquema >= 3) return "id, release, line, name, kind, folder, host, port, db_user, connection, ask_password";
    return mVersaoEsquema >= 2 ? "id, release, line, name, kind, folder, host, port, db_user, connection, 0"
                               : "id, release, line, name, kind, folder, host, port, db_user, NULL, 0";
}

QString Instancia::FicheiroBaseDados(const QString& baseDados) const
{
    // It goes through the UTF-8 form so that both ways of asking for the path share one rule.
    // Folder "/srv/dados" and database "EMP1" give "/srv/dados/EMP1.db".
    return QString::fromUtf8(CaminhoBaseDados(PastaUtf8(), baseDados));
}

QByteArray Instancia::CaminhoBaseDados(QByteArrayView pastaUtf8, QStringView baseDados)
{
    // Built in one allocation, the plain ASCII name copied as bytes: a run
    // asks it once for every company it opens.
    static constexpr QByteArrayView kExtensao(".db");
    // The quick copy below keeps one byte per character, which is right only for ASCII. A name
    // with any other character is converted properly here, at the cost of more allocations.
    if (std::any_of(baseDados.begin(), baseDados.end(), [](QChar c) { return c.unicode() >= 0x80; }))
        return pastaUtf8.toByteArray().append('/').append(baseDados.toUtf8()).append(kExtensao);
    // The bytes start uninitialised, so the size must be exactly what the copies below write: for
    // "/srv/dados" and "EMP1" that is 10 + 1 + 4 + 3 = 18. A change to one of the parts must be
    // made in both places, or the path ends in garbage or the copy runs past the buffer.
    QByteArray caminho(pastaUtf8.size() + 1 + baseDados.size() + kExtensao.size(), Qt::Uninitialized);
    char* p = caminho.data();
    p = std::copy(pastaUtf8.begin(), pastaUtf8.end(), p);
    *p++ = '/';
    for (const QChar c : baseDados) *p++ = static_cast<char>(c.unicode());
    std::copy(kExtensao.begin(), kExtensao.end(), p);
    return caminho;
}

std::optional<Instancia> Catalogo::ProcuraInstancia(const QString& versao, int32_t linha, const QString& nome)
{
    // The text joined into the SQL comes from constants in this program; the caller's values are
    // bound. The query folds no case itself: the name is compared under the collation of its
    // column.
    const QByteArray sql = QByteArray("SELECT ") + ColunasInstancias() +
                           " FROM instances WHERE release = ?1 AND line = ?2 AND name = ?3";
    Instrucao i(mBd, sql.constData());
    i.Liga(1, versao).Liga(2, int64_t{linha}).Liga(3, nome);
    // No row is an ordinary answer here, also for a release or line that does not exist. A row
    // that is found but breaks the rules raises instead of counting as absent.
    if (!i.Passo()) return std::nullopt;
    return LeInstancia(mBd, i);
}

Instancia Catalogo::ExigeInstancia(const QString& versao, int32_t linha, const QString& nome, const QString& origem)
{
    if (auto instancia = ProcuraInstancia(versao, linha, nome)) return *instancia;
    Levanta(ErroPlataforma::InstanciaDesconhecida, origem,
            TextoPlataforma(8245, "There is no instance @1@ of release @2@, product line @3@",
                            {CitaValor(nome), versao, QString::number(linha)}));
}

std::vector<Instancia> Catalogo::Instancias()
{
    // Each row is checked as it is read, so a single bad row stops the whole listing rather than
    // being left out of it.
    const QByteArray sql = QByteArray("SELECT ") + ColunasInstancias() + " FROM instances ORDER BY release, line, name";
    Instrucao i(mBd, sql.constData());
    std::vector<Instancia> instancias;
    while (i.Passo()) instancias.push_back(LeInstancia(mBd, i));
    return instancias;
}

const Versao* Catalogo::VersaoDaInstancia(int64_t instancia)
{
    // The whole row is read, not just its release, so that LeInstancia checks it. That check
    // refuses an unknown release, so the null returned to Empresas and Exercicios means that no
    // instance has this id.
    const QByteArray sql = QByteArray("SELECT ") + ColunasInstancias() + " FROM instances WHERE id = ?1";
    Instrucao i(mBd, sql.constData());
    i.Liga(1, instancia);
    if (!i.Passo()) return nullptr;
    return VersaoPorCodigo(LeInstancia(mBd, i).versao);
}

Instancia Catalogo::AdicionaInstancia(Instancia instancia)
{
    VerificaInstancia(instancia);
    Instrucao i(mBd, "INSERT INTO instances (release, line, name, kind, folder, host, port, db_user, connection, "
                     "ask_password) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    i.Liga(1, instancia.versao).Liga(2, int64_t{instancia.linha}).Liga(3, instancia.nome);
    i.Liga(10, int64_t{instancia.pedePassword});
    i.LigaNulo(5).LigaNulo(6).LigaNulo(7).LigaNulo(8).LigaNulo(9);
    switch (instancia.tipo) {
    case Instancia::Tipo::Sqlite:
        i.Liga(4, QStringLiteral("sqlite")).Liga(5, instancia.pasta);
        break;
    case Instancia::Tipo::Postgres:
        i.Liga(4, QStringLiteral("postgresql")).Liga(6, instancia.servidor).Liga(7, int64_t{instancia.porta});
        i.Liga(8, instancia.utilizadorBd);
        break;
    case Instancia::Tipo::Odbc:
        i.Liga(4, QStringLiteral("odbc")).Liga(9, instancia.ligacaoOdbc);
        break;
    }
    Insere(mBd, i,
           QStringLiteral("Release %1 line %2 already has an instance named %3")
               .arg(instancia.versao)
               .arg(instancia.linha)
               .arg(instancia.nome));
    instancia.id = sqlite3_last_insert_rowid(mBd.Handle());
    return instancia;
}

Instancia Catalogo::MudaPedePassword(Instancia instancia, bool pede)
{
    instancia.pedePassword = pede;
    VerificaInstancia(instancia);
    Instrucao i(mBd, "UPDATE instances SET ask_password = ?2 WHERE id = ?1");
    i.Liga(1, instancia.id).Liga(2, int64_t{pede});
    i.Executa();
    if (sqlite3_changes(mBd.Handle()) != 1)
        Levanta(ErroPlataforma::InstanciaDesconhecida, kOrigem,
                QStringLiteral("There is no instance %1 of release %2").arg(CitaValor(instancia.nome), instancia.versao));
    return instancia;
}

int64_t Catalogo::ContaUtilizadores(int64_t instancia)
{
    // The count yields one row even when nothing matches, so an instance without users and an id
    // that does not exist both give 0.
    Instrucao i(mBd, "SELECT count(*) FROM users WHERE instance_id = ?1");
    i.Liga(1, instancia);
    return i.Passo() ? i.Inteiro(0) : 0;
}

std::vector<Utilizador> Catalogo::Utilizadores(int64_t instancia)
{
    // The columns follow the order LinhaUtilizador and LeUtilizador expect; instance_id is
    // selected only so that a refusal can name the row.
    Instrucao i(mBd, "SELECT name, administrator, active, instance_id FROM users WHERE instance_id = ?1 ORDER BY name");
    i.Liga(1, instancia);
    std::vector<Utilizador> utilizadores;
    while (i.Passo()) utilizadores.push_back(LeUtilizador(LinhaUtilizador(mBd, i)));
    return utilizadores;
}

std::optional<Utilizador> Catalogo::ProcuraUtilizador(int64_t instancia, const QString& nome)
{
    // The password hash is not selected, so neither this lookup nor the listing above brings it
    // into memory; Login reads it with its own query.
    Instrucao i(mBd, "SELECT name, administrator, active, instance_id FROM users WHERE instance_id = ?1 AND name = ?2");
    i.Liga(1, instancia).Liga(2, nome);
    if (!i.Passo()) return std::nullopt;
    return LeUtilizador(LinhaUtilizador(mBd, i));
}

ResultadoLogin Catalogo::Login(int64_t instancia, const QString& nome, const QString& password)
{
    Instrucao i(mBd, "SELECT name, administrator, active, instance_id, password_hash FROM users "
                     "WHERE instance_id = ?1 AND name = ?2");
    i.Liga(1, instancia).Liga(2, nome);
    if (!i.Passo()) return ResultadoLogin::UtilizadorDesconhecido;
    const LinhaCatalogo linha = LinhaUtilizador(mBd, i);
    // The row is checked before the password is looked at: a user row that breaks the rules raises
    // CatalogoInvalido and never comes out as a login result.
    const Utilizador utilizador = LeUtilizador(linha);
    const QString cifra = linha.Texto(4, "password_hash");
    // Writing keeps only the hash of a password given: anything else there
    // would refuse every password and give the wrong reason.
    if (!ECifraPassword(cifra)) linha.Recusa(QStringLiteral("The password_hash is not an argon2id password hash"));
    // The password first: whether an account is inactive is told only to
    // whoever knows its password.
    if (!VerificaPassword(cifra, password)) return ResultadoLogin::PasswordErrada;
    // With the right password, an inactive account gives Inactivo (3). With a wrong one the line
    // above has already returned PasswordErrada (2), the same as for an active account.
    return utilizador.activo ? ResultadoLogin::Aceite : ResultadoLogin::Inactivo;
}

void Catalogo::AdicionaUtilizador(int64_t instancia, const Utilizador& utilizador, const QString& password)
{
    VerificaNomeUtilizador(utilizador.nome);
    // Refused here, before hashing, because a hash no longer shows that the password was empty.
    if (password.isEmpty()) LevantaValorInvalido(QStringLiteral("A user's password cannot be empty"));
    Instrucao i(mBd, "INSERT INTO users (instance_id, name, password_hash, administrator, active) "
                     "VALUES (?1, ?2, ?3, ?4, ?5)");
    // Only the hash is bound, in the form that Login requires with ECifraPassword when it reads
    // the row back.
    i.Liga(1, instancia).Liga(2, utilizador.nome).Liga(3, CifraPassword(password));
    // The flags are stored as 0 or 1, which LeUtilizador reads back as booleans.
    i.Liga(4, int64_t{utilizador.administrador}).Liga(5, int64_t{utilizador.activo});
    Insere(mBd, i, QStringLiteral("The instance already has a user named %1").arg(utilizador.nome));
}

std::vector<Empresa> Catalogo::Empresas(int64_t instancia)
{
    // The release decides how the rows are judged: the length of a code and whether the database
    // column counts. An id with no instance gives an empty list, not an error.
    const Versao* versao = VersaoDaInstancia(instancia);
    if (!versao) return {};
    Instrucao i(mBd, "SELECT code, name, database, instance_id FROM companies WHERE instance_id = ?1 ORDER BY code");
    i.Liga(1, instancia);
    std::vector<Empresa> empresas;
    while (i.Passo()) {
        const LinhaCatalogo linha(mBd, i, "companies", {{"instance_id", 3}, {"code", 0, true}});
        // Where the release keeps fiscal years the database column is not even read, since
        // AdicionaEmpresa leaves it NULL there. The year stays 0 in what this method returns.
        Empresa e{linha.Texto(0, "code"), linha.Texto(1, "name"), versao->exercicios ? QString() : linha.Texto(2, "database")};
        linha.Verifica([&] { VerificaEmpresa(*versao, e); });
        empresas.push_back(std::move(e));
    }
    return empresas;
}

std::vector<Empresa> Catalogo::Exercicios(int64_t instancia)
{
    const Versao* versao = VersaoDaInstancia(instancia);
    if (!versao) return {};
    // The company's name is kept only in companies, hence the join. Being an inner join, it passes
    // over a year whose company is missing, so this list cannot be used to find such rows.
    Instrucao i(mBd, "SELECT c.code, c.name, y.database, y.year, y.instance_id FROM fiscal_years y "
                     "JOIN companies c ON c.instance_id = y.instance_id AND c.code = y.code "
                     "WHERE y.instance_id = ?1 ORDER BY y.code, y.year");
    i.Liga(1, instancia);
    std::vector<Empresa> exercicios;
    while (i.Passo()) {
        // The key has three parts because one company has a row for each of its years; without the
        // year a refusal would not single out the row.
        const LinhaCatalogo linha(mBd, i, "fiscal_years", {{"instance_id", 4}, {"code", 0, true}, {"year", 3}});
        Empresa e{linha.Texto(0, "code"), linha.Texto(1, "name"), linha.Texto(2, "database")};
        const int32_t ano = linha.Inteiro32(3, "year");
        // The release is tested first: a year row under a release that keeps none is refused for
        // that reason, before its fields are judged. The code and year are checked before the
        // expected database name is built from them.
        linha.Verifica([&] {
            if (!versao->exercicios)
                LevantaValorInvalido(QStringLiteral("Release %1 keeps no fiscal years").arg(versao->codigo));
            VerificaEmpresa(*versao, e);
            VerificaAno(ano);
            // Writing names the year's database after code and year; the
            // run does the same without asking, so any other name is a lie.
            if (e.baseDados != BaseDadosDoExercicio(e.codigo, ano))
                LevantaValorInvalido(QStringLiteral("The database of company %1 in fiscal year %2 must be %3, not %4")
                                         .arg(e.codigo)
                                         .arg(ano)
                                         .arg(BaseDadosDoExercicio(e.codigo, ano), CitaValor(e.baseDados)));
        });
        e.ano = ano;
        exercicios.push_back(std::move(e));
    }
    return exercicios;
}

BasesEmpresas Catalogo::BasesDadosDasEmpresas(const QString& versao, int32_t linha)
{
    // A release that is not known gives an empty result here, unlike VersaoDe, which raises.
    const Versao* v = VersaoPorCodigo(versao);
    // The third line's databases are its fiscal years', none of a company's own.
    if (!v || v->exercicios) return {};
    // A run reads every row of its release's line once: the code and the
    // database, which are all it asks for, taken as they stand when they are
    // the plain names orvanta-admin writes, and checked in full, with the
    // message naming the row, when they are not.
    Instrucao i(mBd, "SELECT c.code, c.database, c.instance_id FROM companies c "
                     "JOIN instances n ON n.id = c.instance_id "
                     "WHERE n.release = ?1 AND n.line = ?2");
    // The code bound is the one from the release table, the same spelling that VerificaInstancia
    // puts in an instance before it is written.
    i.Liga(1, v->codigo).Liga(2, int64_t{linha});
    BasesEmpresas bases;
    while (i.Passo()) {
        const QByteArrayView codigo = i.Bytes(0);
        const QByteArrayView baseDados = i.Bytes(1);
        // These limits must stay equal to those of VerificaCodigoEmpresa and
        // VerificaBaseDadosEmpresa. A looser test here would let through rows that Empresas
        // refuses. The rule of exactly three characters needs no place here, as releases with
        // fiscal years have already returned. A code of 21 letters, for instance, fails this test
        // and is then refused by the full check, which names the row.
        if (!ENomeSimples(codigo, 20) || !ENomeSimples(baseDados, 63)) {
            const LinhaCatalogo l(mBd, i, "companies", {{"instance_id", 2}, {"code", 0, true}});
            const QString c = l.Texto(0, "code");
            const QString b = l.Texto(1, "database");
            l.Verifica([&] {
                VerificaCodigoEmpresa(*v, c);
                VerificaBaseDadosEmpresa(b);
            });
        }
        bases.Junta(codigo, baseDados);
    }
    // The query asks for no order, so the sorting is done here, once, after the last row has been
    // added.
    bases.Ordena();
    return bases;
}

void Catalogo::AdicionaEmpresa(const Instancia& instancia, const Empresa& empresa)
{
    const Versao& versao = VersaoDe(instancia.versao);
    VerificaEmpresa(versao, empresa);
    // The platform finds a company's database by its code among every
    // instance of the release's line: one code names one database there.
    // Found through the index by code, at a cost that does not grow with
    // the catalog.
    if (!versao.exercicios) {
        Instrucao outra(mBd, "SELECT n.name, c.database FROM companies c JOIN instances n ON n.id = c.instance_id "
                             "WHERE c.code = ?1 AND n.release = ?2 AND n.line = ?3 AND c.instance_id <> ?4 "
                             "AND c.database IS NOT ?5 LIMIT 1");
        outra.Liga(1, empresa.codigo).Liga(2, versao.codigo).Liga(3, int64_t{instancia.linha}).Liga(4, instancia.id);
        outra.Liga(5, empresa.baseDados);
        if (outra.Passo())
            Levanta(ErroPlataforma::EmpresaAmbigua, kOrigem,
                    QStringLiteral("Company code %1 names database %2 in instance %3 of release %4, product line %5, "
                                   "not %6: a code names one database in every instance of a release's line")
                        .arg(empresa.codigo, outra.Texto(1), outra.Texto(0), versao.codigo)
                        .arg(instancia.linha)
                        .arg(empresa.baseDados));
    }
    Instrucao i(mBd, "INSERT INTO companies (instance_id, code, name, database) VALUES (?1, ?2, ?3, ?4)");
    i.Liga(1, instancia.id).Liga(2, empresa.codigo).Liga(3, empresa.nome);
    if (versao.exercicios)
        i.LigaNulo(4);
    else
        i.Liga(4, empresa.baseDados);
    Insere(mBd, i, QStringLiteral("Instance %1 already has a company with code %2").arg(instancia.nome, empresa.codigo));
}

QString Catalogo::AdicionaExercicio(const Instancia& instancia, const QString& codigo, int ano)
{
    const Versao& versao = VersaoDe(instancia.versao);
    if (!versao.exercicios)
        LevantaValorInvalido(QStringLiteral("Release %1 keeps no fiscal years").arg(versao.codigo));
    VerificaAno(ano);
    Instrucao existe(mBd, "SELECT 1 FROM companies WHERE instance_id = ?1 AND code = ?2");
    existe.Liga(1, instancia.id).Liga(2, codigo);
    if (!existe.Passo())
        Levanta(ErroPlataforma::EmpresaDesconhecida, kOrigem,
                TextoPlataforma(8246, "Instance @1@ has no company with code @2@", {instancia.nome, codigo}));
    const QString baseDados = BaseDadosDoExercicio(codigo, ano);
    Instrucao i(mBd, "INSERT INTO fiscal_years (instance_id, code, year, database) VALUES (?1, ?2, ?3, ?4)");
    i.Liga(1, instancia.id).Liga(2, codigo).Liga(3, int64_t{ano}).Liga(4, baseDados);
    Insere(mBd, i, QStringLiteral("Company %1 already has fiscal year %2").arg(codigo).arg(ano));
    return baseDados;
}

Catalogo::Contagens Catalogo::RemoveInstancia(const Instancia& instancia)
{
    Contagens removidas;
    removidas.instancias = 1;
    removidas.utilizadores = ContaUtilizadores(instancia.id);
    Instrucao empresas(mBd, "SELECT (SELECT count(*) FROM companies WHERE instance_id = ?1), "
                            "(SELECT count(*) FROM fiscal_years WHERE instance_id = ?1)");
    empresas.Liga(1, instancia.id);
    if (empresas.Passo()) {
        removidas.empresas = empresas.Inteiro(0);
        removidas.exercicios = empresas.Inteiro(1);
    }
    // Its users, companies and fiscal years go with it (ON DELETE CASCADE).
    Instrucao i(mBd, "DELETE FROM instances WHERE id = ?1");
    i.Liga(1, instancia.id);
    i.Executa();
    if (sqlite3_changes(mBd.Handle()) != 1)
        Levanta(ErroPlataforma::InstanciaDesconhecida, kOrigem,
                TextoPlataforma(8245, "There is no instance @1@ of release @2@, product line @3@",
                                {CitaValor(instancia.nome), instancia.versao, QString::number(instancia.linha)}));
    return removidas;
}

int64_t Catalogo::RemoveEmpresa(const Instancia& instancia, const QString& codigo)
{
    Instrucao anos(mBd, "SELECT count(*) FROM fiscal_years WHERE instance_id = ?1 AND code = ?2");
    anos.Liga(1, instancia.id).Liga(2, codigo);
    const int64_t exercicios = anos.Passo() ? anos.Inteiro(0) : 0;
    // Its fiscal years go with it (ON DELETE CASCADE).
    Instrucao i(mBd, "DELETE FROM companies WHERE instance_id = ?1 AND code = ?2");
    i.Liga(1, instancia.id).Liga(2, codigo);
    i.Executa();
    if (sqlite3_changes(mBd.Handle()) != 1)
        Levanta(ErroPlataforma::EmpresaDesconhecida, kOrigem,
                TextoPlataforma(8246, "Instance @1@ has no company with code @2@", {instancia.nome, CitaValor(codigo)}));
    return exercicios;
}

}  // namespace orv
