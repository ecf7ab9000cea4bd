// Opening and creating the catalog, and its schema.
#include "platform/catalog/Catalogo.h"

#include "platform/base/ErrosPlataforma.h"
#include "platform/base/TextosPlataforma.h"
#include "platform/catalog/Nomes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orv {

namespace {

const QString kOrigem = QStringLiteral("ORVANTA.Catalogo");

// "ORVN": tells a catalog apart from any other SQLite file.
constexpr int64_t kIdAplicacao = 0x4F52564E;

// The instances, in the table `nome`: version 2 added the third kind, an
// ODBC data source (its connection string, without the database); version 3
// the flag that its login's password is asked for at run time.
QByteArray TabelaInstancias(const char* nome)
{
    return QByteArray("CREATE TABLE ") + nome + R"sql( (
    id         INTEGER PRIMARY KEY,
    release    TEXT NOT NULL,
    line       INTEGER NOT NULL,
    name       TEXT NOT NULL COLLATE NOCASE,
    kind       TEXT NOT NULL CHECK (kind IN ('sqlite', 'postgresql', 'odbc')),
    folder     TEXT,
    host       TEXT,
    port       INTEGER,
    db_user    TEXT,
    connection TEXT,
    ask_password INTEGER NOT NULL DEFAULT 0,
    UNIQUE (release, line, name),
    CHECK ((kind = 'sqlite' AND folder IS NOT NULL) OR
           (kind = 'postgresql' AND host IS NOT NULL AND port IS NOT NULL AND db_user IS NOT NULL) OR
           (kind = 'odbc' AND connection IS NOT NULL))
);
)sql";
}

// A run reads every code and database of its line: this index holds both,
// so the read never turns to the table. Older catalogs lack it and are read
// alike, only slower; opening one for writing adds it. No schema version
// counts it, so a program that does not know it still reads the file.
constexpr const char* kIndiceBases =
    "CREATE INDEX IF NOT EXISTS companies_databases ON companies (instance_id, code, database)";

// Version 3 (with the instances' table). A later version adds its changes as a step from the one before,
// so that an older catalog is brought up to date on opening for writing.
constexpr const char* kEsquema = R"sql(
CREATE TABLE classes (
    class_id TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
    release  TEXT NOT NULL
);
CREATE TABLE access_keys (
    class_id TEXT NOT NULL COLLATE NOCASE REFERENCES classes (class_id) ON DELETE CASCADE,
    key_hash BLOB NOT NULL,
    PRIMARY KEY (class_id, key_hash)
);
CREATE TABLE users (
    instance_id   INTEGER NOT NULL REFERENCES instances (id) ON DELETE CASCADE,
    name          TEXT NOT NULL COLLATE NOCASE,
    password_hash TEXT NOT NULL,
    administrator INTEGER NOT NULL,
    active        INTEGER NOT NULL,
    PRIMARY KEY (instance_id, name)
);
CREATE TABLE companies (
    instance_id INTEGER NOT NULL REFERENCES instances (id) ON DELETE CASCADE,
    code        TEXT NOT NULL,
    name        TEXT NOT NULL,
    database    TEXT,
    PRIMARY KEY (instance_id, code)
);
CREATE INDEX companies_by_code ON companies (code);
CREATE TABLE fiscal_years (
    instance_id INTEGER NOT NULL,
    code        TEXT NOT NULL,
    year        INTEGER NOT NULL,
    database    TEXT NOT NULL,
    PRIMARY KEY (instance_id, code, year),
    FOREIGN KEY (instance_id, code) REFERENCES companies (instance_id, code) ON DELETE CASCADE
);
)sql";

// From version 1 to 2: the instances table made again with the new kind
// (SQLite cannot change a CHECK in place), every row and id kept, so that
// users and companies still point at their instances.
QByteArray PassoVersao2()
{
    return TabelaInstancias("instances_2") +
           "INSERT INTO instances_2 (id, release, line, name, kind, folder, host, port, db_user) "
           "SELECT id, release, line, name, kind, folder, host, port, db_user FROM instances;"
           "DROP TABLE instances;"
           "ALTER TABLE instances_2 RENAME TO instances;";
}

// From version 2 to 3: the flag, off for every instance there.
constexpr const char* kPassoVersao3 = "ALTER TABLE instances ADD COLUMN ask_password INTEGER NOT NULL DEFAULT 0";

const char* kTabelas[] = {"classes", "access_keys", "instances", "users", "companies", "fiscal_years"};

ErrosSqlite ErrosCatalogo()
{
    return {kOrigem, ErroPlataforma::CatalogoInacessivel, ErroPlataforma::CatalogoInvalido};
}

[[noreturn]] void Invalido(const QString& ficheiro, const QString& porque)
{
    Levanta(ErroPlataforma::CatalogoInvalido, kOrigem, QStringLiteral("%1 %2").arg(ficheiro, porque));
}

int64_t Pragma(BdSqlite& bd, const char* sql)
{
    Instrucao i(bd, sql);
    return i.Passo() ? i.Inteiro(0) : 0;
}

// The catalog holds users' password hashes and the access keys' digests: its
// file is its owner's alone, as libpq insists for .pgpass. SQLite gives the
// journals it makes beside it (-journal, -wal, -shm) the database's own mode.
constexpr QFile::Permissions kPrivado = QFile::ReadOwner | QFile::WriteOwner;
constexpr const char* kJuntos[] = {"", "-journal", "-wal", "-shm"};

QString Octal(mode_t modo)
{
    return QStringLiteral("%1").arg(uint(modo), 4, 8, QLatin1Char('0'));
}

// Creates `ficheiro` empty and its owner's alone, whatever the umask (an empty
// file is an empty database to SQLite). Raises JaExiste when it is there.
void CriaFicheiroPrivado(const QString& ficheiro, const QString& pasta)
{
    QFile novo(ficheiro);
    // NewOnly is O_EXCL: of two that race to create it, one fails.
    if (!novo.open(QIODevice::WriteOnly | QIODevice::NewOnly, kPrivado)) {
        if (novo.exists())
            Levanta(ErroPlataforma::JaExiste, kOrigem, QStringLiteral("There is already an installation at %1").arg(pasta));
        Levanta(ErroPlataforma::CatalogoInacessivel, kOrigem,
                QStringLiteral("Cannot create %1: %2").arg(ficheiro, novo.errorString()));
    }
    // The umask can only have taken bits away; this gives the owner's back.
    if (!novo.setPermissions(kPrivado)) {
        novo.remove();
        Levanta(ErroPlataforma::CatalogoInacessivel, kOrigem,
                QStringLiteral("Cannot make %1 readable by its owner only").arg(ficheiro));
    }
}

// Takes every permission of group and others away from the catalog and any
// journal of it. Returns what it changed, for the caller to tell.
QStringList TornaPrivado(const QString& ficheiro)
{
    QStringList mudados;
    for (const char* sufixo : kJuntos) {
        const QString nome = ficheiro + QLatin1String(sufixo);
        const QByteArray caminho = QFile::encodeName(nome);
        struct stat estado {};
        if (::stat(caminho.constData(), &estado) != 0) continue;
        const mode_t antes = estado.st_mode & 07777;
        if ((antes & 077) == 0) continue;
        const mode_t depois = antes & 0700;
        if (::chmod(caminho.constData(), depois) != 0)
            Levanta(ErroPlataforma::CatalogoInacessivel, kOrigem,
                    QStringLiteral("%1 is readable by other users (mode %2) and cannot be made its owner's alone: %3; "
                                   "it holds the users' password hashes")
                        .arg(nome, Octal(antes), QString::fromLocal8Bit(std::strerror(errno))));
        mudados << QStringLiteral("%1 (mode %2, now %3)").arg(nome, Octal(antes), Octal(depois));
    }
    return mudados;
}

// A catalog file as it stands: which file, its size, when it was last
// written and SQLite's change counter (header bytes 24 to 27, raised by every
// commit). Nothing when it cannot be read.
struct EstadoFicheiro {
    dev_t dispositivo;
    ino_t inode;
    off_t tamanho;
    int64_t segundos, nanossegundos;
    uint32_t contador;
    bool operator==(const EstadoFicheiro&) const = default;
};

std::optional<EstadoFicheiro> EstadoDe(const QString& ficheiro)
{
    const int fd = ::open(QFile::encodeName(ficheiro).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat estado {};
    unsigned char contador[4] = {};
    const bool lido = ::fstat(fd, &estado) == 0 && ::pread(fd, contador, sizeof contador, 24) == sizeof contador;
    ::close(fd);
    if (!lido) return std::nullopt;
    return EstadoFicheiro{estado.st_dev, estado.st_ino, estado.st_size, estado.st_mtim.tv_sec, estado.st_mtim.tv_nsec,
                          uint32_t(contador[0]) << 24 | uint32_t(contador[1]) << 16 | uint32_t(contador[2]) << 8 |
                              uint32_t(contador[3])};
}

// The file states this process has read every page of and found sound: the
// window opens the catalog for its list and again for every run, and the
// page check reads the whole file, a cost that grows with the catalog.
// Any write, by SQLite or otherwise, or another file at the name, is a state
// not here.
class EstadosVerificados {
public:
    bool Contem(const EstadoFicheiro& e)
    {
        const std::lock_guard fecho(mFecho);
        return std::find(mEstados.begin(), mEstados.end(), e) != mEstados.end();
    }
    void Junta(const EstadoFicheiro& e)
    {
        const std::lock_guard fecho(mFecho);
        // The few catalogs a process opens; a long-lived one keeps the latest.
        if (mEstados.size() >= 16) mEstados.erase(mEstados.begin());
        mEstados.push_back(e);
    }

private:
    std::mutex mFecho;  // the window's thread and the run's open catalogs
    std::vector<EstadoFicheiro> mEstados;
};

EstadosVerificados& Verificados()
{
    static EstadosVerificados estados;
    return estados;
}

// Raises CatalogoInvalido when a row points at one that is not there.
void VerificaReferencias(BdSqlite& bd)
{
    Instrucao orfaos(bd, "PRAGMA foreign_key_check");
    if (orfaos.Passo())
        Invalido(bd.Ficheiro(), QStringLiteral("is damaged (table %1 points at rows that are not there)").arg(orfaos.Texto(0)));
}

}  // namespace

void LevantaValorInvalido(const QString& descricao)
{
    Levanta(ErroPlataforma::ValorInvalido, kOrigem, descricao);
}

QString Catalogo::PastaInstalacao()
{
    const QByteArray definida = qgetenv("ORVANTA_HOME");
    // Decoded any other way, it would name another folder than the one meant.
    if (!definida.isEmpty() && !definida.isValidUtf8())
        Levanta(ErroPlataforma::CatalogoInacessivel, kOrigem,
                TextoPlataforma(8240, "ORVANTA_HOME is not UTF-8 text: @1@; name the installation folder in UTF-8",
                                {CitaBytes(definida)}));
    if (!definida.isEmpty()) return QDir::cleanPath(QString::fromUtf8(definida));
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/orvanta"));
}

QString Catalogo::FicheiroCatalogo(const QString& pasta)
{
    return QDir::cleanPath(pasta + QStringLiteral("/catalog.db"));
}

// A catalog object is used by one thread at a time, as every platform
// object is: its connection takes no mutex of its own on every call.
Catalogo::Catalogo(const QString& ficheiro, int flags) : mBd(ficheiro, flags | SQLITE_OPEN_NOMUTEX, ErrosCatalogo())
{
    sqlite3_busy_timeout(mBd.Handle(), 3000);
    mBd.Executa("PRAGMA foreign_keys = ON");
}

std::shared_ptr<Catalogo> Catalogo::Abre(const QString& pasta, Modo modo)
{
    const QString ficheiro = FicheiroCatalogo(pasta);
    const QFileInfo info(ficheiro);
    if (!info.exists())
        Levanta(ErroPlataforma::CatalogoInacessivel, kOrigem,
                TextoPlataforma(8239, "There is no ORVANTA installation at @1@ (@2@ does not exist)", {pasta, ficheiro}));
    if (!info.isFile()) Invalido(ficheiro, QStringLiteral("is not a file"));
    // Before anything is written, so that no journal is made with the old mode.
    const QStringList apertados = modo == Modo::Escrita ? TornaPrivado(ficheiro) : QStringList();
    const int flags = modo == Modo::Leitura ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    std::shared_ptr<Catalogo> catalogo(new Catalogo(ficheiro, flags));
    catalogo->mApertados = apertados;
    catalogo->VerificaEsquema();
    if (modo == Modo::Leitura) catalogo->VerificaPaginasUmaVez();
    if (modo == Modo::Escrita && catalogo->mVersaoEsquema < kVersaoEsquema) catalogo->ActualizaEsquema();
    if (modo == Modo::Escrita) catalogo->mBd.Executa(kIndiceBases);
    return catalogo;
}

bool Catalogo::CriaPastaInstalacao(const QString& pasta)
{
    if (QFileInfo(pasta).isDir()) return false;
    const QString pai = QFileInfo(pasta).absolutePath();
    const QFile::Permissions soDono = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    if (!QDir().mkpath(pai) || !QDir().mkdir(pasta, soDono) || !QFile::setPermissions(pasta, soDono))
        Levanta(ErroPlataforma::CatalogoInacessivel, kOrigem, QStringLiteral("Cannot create the folder %1").arg(pasta));
    return true;
}

std::shared_ptr<Catalogo> Catalogo::Cria(const QString& pasta)
{
    const QString ficheiro = FicheiroCatalogo(pasta);
    if (QFileInfo::exists(ficheiro))
        Levanta(ErroPlataforma::JaExiste, kOrigem, QStringLiteral("There is already an installation at %1").arg(pasta));
    CriaPastaInstalacao(pasta);
    CriaFicheiroPrivado(ficheiro, pasta);
    // The schema goes in one transaction: a failure leaves an empty file,
    // which is removed, never a half-made catalog.
    try {
        std::shared_ptr<Catalogo> catalogo(new Catalogo(ficheiro, SQLITE_OPEN_READWRITE));
        Transaccao t(catalogo->mBd);
        catalogo->mBd.Executa(TabelaInstancias("instances").constData());
        catalogo->mBd.Executa(kEsquema);
        catalogo->mBd.Executa(kIndiceBases);
        // Pragmas take no parameters; both values are this file's constants.
        catalogo->mBd.Executa(("PRAGMA application_id = " + QByteArray::number(kIdAplicacao)).constData());
        catalogo->mBd.Executa(("PRAGMA user_version = " + QByteArray::number(kVersaoEsquema)).constData());
        t.Confirma();
        return catalogo;
    } catch (...) {
        QFile::remove(ficheiro);
        throw;
    }
}

void Catalogo::VerificaEsquema()
{
    const QString ficheiro = mBd.Ficheiro();
    // Reading the header is where SQLite finds a file that is not a database.
    if (Pragma(mBd, "PRAGMA application_id") != kIdAplicacao)
        Invalido(ficheiro, QStringLiteral("is not an ORVANTA catalog (it is another program's SQLite database)"));
    const int64_t versao = Pragma(mBd, "PRAGMA user_version");
    if (versao > kVersaoEsquema)
        Invalido(ficheiro, QStringLiteral("has schema version %1, newer than this program knows (%2); "
                                          "use the program that made it, or a newer one")
                               .arg(versao)
                               .arg(kVersaoEsquema));
    if (versao < 1) Invalido(ficheiro, QStringLiteral("has no schema version"));
    mVersaoEsquema = static_cast<int>(versao);
    for (const char* nome : kTabelas) {
        Instrucao t(mBd, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1");
        t.Liga(1, QString::fromLatin1(nome));
        if (!t.Passo()) Invalido(ficheiro, QStringLiteral("is damaged (table %1 is missing)").arg(QLatin1String(nome)));
    }
}

void Catalogo::VerificaPaginas()
{
    // A damaged page is found here rather than in the middle of some later query.
    Instrucao verificacao(mBd, "PRAGMA quick_check(1)");
    const QString resultado = verificacao.Passo() ? verificacao.Texto(0) : QString();
    if (resultado != QLatin1String("ok")) Invalido(mBd.Ficheiro(), QStringLiteral("is damaged (%1)").arg(resultado));
}

void Catalogo::VerificaPaginasUmaVez()
{
    // In one read transaction: the shared lock it holds keeps any writer
    // from changing the file between reading its state and its pages.
    mBd.Executa("BEGIN; SELECT count(*) FROM sqlite_schema");
    const auto fim = qScopeGuard([this] { sqlite3_exec(mBd.Handle(), "COMMIT", nullptr, nullptr, nullptr); });
    const QString ficheiro = mBd.Ficheiro();
    const std::optional<EstadoFicheiro> estado = EstadoDe(ficheiro);
    if (estado && Verificados().Contem(*estado)) return;
    VerificaPaginas();
    // Kept only when the name still holds the same file: another put in its
    // place meanwhile was not the one checked.
    if (estado && EstadoDe(ficheiro) == estado) Verificados().Junta(*estado);
}

Catalogo::Contagens Catalogo::VerificaTudo()
{
    VerificaPaginas();
    VerificaReferencias(mBd);
    VerificaCodigosUnicos();
    // Reading every row holds it to the checks made on writing it.
    Contagens contagens;
    for (const Instancia& instancia : Instancias()) {
        ++contagens.instancias;
        contagens.utilizadores += static_cast<int64_t>(Utilizadores(instancia.id).size());
        contagens.empresas += static_cast<int64_t>(Empresas(instancia.id).size());
        contagens.exercicios += static_cast<int64_t>(Exercicios(instancia.id).size());
    }
    return contagens;
}

void Catalogo::VerificaCodigosUnicos()
{
    // The platform finds a company's database by its code among every
    // instance of the release's line, and refuses a code naming two.
    Instrucao i(mBd, "SELECT n.release, n.line, c.code, group_concat(n.name || ': ' || c.database, ', ') "
                     "FROM companies c JOIN instances n ON n.id = c.instance_id WHERE c.database IS NOT NULL "
                     "GROUP BY n.release, n.line, c.code HAVING count(DISTINCT c.database) > 1 LIMIT 1");
    if (i.Passo())
        Invalido(mBd.Ficheiro(), QStringLiteral("holds company code %1 naming different databases in the instances of "
                                                "release %2, product line %3 (%4): the platform names no company's "
                                                "database in that line until one is removed ('orvanta-admin company "
                                                "remove')")
                                     .arg(CitaValor(i.Texto(2)), i.Texto(0))
                                     .arg(i.Inteiro(1))
                                     .arg(i.Texto(3)));
}

void Catalogo::ActualizaEsquema()
{
    // The rows that point at instances are left alone while the table is
    // made again; the check after says none lost its instance.
    mBd.Executa("PRAGMA foreign_keys = OFF");
    try {
        Transaccao t(mBd);
        // Version 1's step makes the table as this version has it.
        mBd.Executa(mVersaoEsquema < 2 ? PassoVersao2().constData() : kPassoVersao3);
        VerificaReferencias(mBd);
        mBd.Executa(("PRAGMA user_version = " + QByteArray::number(kVersaoEsquema)).constData());
        t.Confirma();
    } catch (...) {
        mBd.Executa("PRAGMA foreign_keys = ON");
        throw;
    }
    mBd.Executa("PRAGMA foreign_keys = ON");
    mVersaoEsquema = kVersaoEsquema;
}

QString Catalogo::BaseDadosDoExercicio(const QString& codigo, int ano)
{
    return QStringLiteral("QVX%1%2").arg(codigo).arg(ano);
}

}  // namespace orv
