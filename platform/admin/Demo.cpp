// orvanta-admin demo: a complete installation to try the program on.
//
// It is built in a temporary folder beside the installation and moved into
// place only when whole, so a failure leaves what was there untouched, and
// --force replaces an installation in one step.
#include "platform/admin/BaseDadosNova.h"
#include "platform/admin/Comandos.h"
#include "platform/admin/DadosDemo.h"
#include "platform/admin/Password.h"
#include "platform/base/ErrosPlataforma.h"
#include "platform/base/Sistema.h"
#include "platform/catalog/ChavesAcesso.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

namespace orv::admin {

namespace {

const QString kOrigem = QStringLiteral("orvanta-admin");

// Left out so that its release entry shows what a missing release looks like.
const QString kNaoInstalada = QStringLiteral("B1");

// Handed out in rotation by Empresas; with twelve names, the first instance's twelve companies all
// differ.
const QStringList kNomesEmpresas{
    "Alfa Distribuição, Lda",      "Beira Mar Conservas, SA", "Casa Duarte & Filhos",  "Douro Vinhos, Lda",
    "Estrela Têxteis, SA",         "Foz Informática, Lda",    "Gaia Metalomecânica, SA", "Horta Viva Agrícola, Lda",
    "Ilha Azul Turismo, Lda",      "Jardim Moderno, Lda",     "Lusa Transportes, SA",  "Minho Madeiras, Lda",
};

// With no years a company has one database, named EMP and its code; with years it has one for each
// year instead.
struct EmpresaDemo {
    QString codigo;
    QString nome;
    EsquemaDemo esquema = EsquemaDemo::Actual;
    QList<int> anos;  // third line: its fiscal years
};

struct InstanciaDemo {
    QString versao;
    int linha;
    std::vector<EmpresaDemo> empresas;
    bool utilizadores;
};

// Makes n companies with codes from 001, taking names from position `deslocamento` on and wrapping
// at the end of the list. Empresas(3, 4) gives 001 to 003 with the fifth, sixth and seventh names.
// Codes repeat between instances, whose databases are kept in separate folders.
std::vector<EmpresaDemo> Empresas(int n, int deslocamento = 0)
{
    std::vector<EmpresaDemo> empresas;
    for (int i = 1; i <= n; ++i)
        empresas.push_back({QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')),
                            kNomesEmpresas[(i - 1 + deslocamento) % kNomesEmpresas.size()], EsquemaDemo::Actual, {}});
    return empresas;
}

// The order here decides the seeds, which Constroi counts up across all instances, so an entry
// added in the middle changes the data of those after it. The releases named must be among those
// Constroi installs, hence not kNaoInstalada.
std::vector<InstanciaDemo> Instancias()
{
    std::vector<EmpresaDemo> principal = Empresas(12);
    // The last of twelve is company 012, which the summary in Constroi names in fixed text; the
    // two must change together.
    principal.back().esquema = EsquemaDemo::Antigo;
    return {
        {"A6", 0, principal, true},
        {"A6", 1, Empresas(3, 4), false},
        {"A5", 0, Empresas(2, 1), false},
        {"A3", 0, Empresas(2, 2), false},
        {"A2", 0, Empresas(2, 3), false},
        {"A1", 0, Empresas(2, 5), false},
        {"A0", 0, Empresas(2, 6), true},
        {"C", 1, {{"001", "Ómega Serviços, Lda", EsquemaDemo::Actual, {2024, 2025}}, {"002", "Norte Logística, SA", EsquemaDemo::Actual, {2025}}}, false},
    };
}

// The names and passwords gathered by CorreDemo before anything is built. The two default names
// may still change there, if one is the administrator's.
struct Utilizadores {
    QString administrador;
    QString password;
    QString operador = QStringLiteral("operador");  // not an administrator
    QString antigo = QStringLiteral("antigo");      // inactive
    QString passwordOutros;  // a setting of the demo, never built in
};

// The password of the demo's other users: a setting of the shipped demo.ini.
QString PasswordUtilizadoresDemo()
{
    const QString ficheiro = PastaPartilhada() + QStringLiteral("/demo/demo.ini");
    // QSettings gives empty values for a file it cannot find, so without this check a missing file
    // would be reported as a missing password.
    if (!QFileInfo(ficheiro).isReadable())
        Levanta(ErroPlataforma::CatalogoInacessivel, kOrigem, QStringLiteral("Cannot read the demo's settings %1").arg(ficheiro));
    const QString password = QSettings(ficheiro, QSettings::IniFormat).value(QStringLiteral("users/password")).toString();
    if (password.isEmpty())
        Levanta(ErroPlataforma::ValorInvalido, kOrigem,
                QStringLiteral("The demo's settings %1 give no users/password").arg(ficheiro));
    return password;
}

// Renames a file or a folder.
bool Renomeia(const QString& de, const QString& para)
{
    // QFile::rename does not replace an existing target, so the place must be free first. The
    // result is only returned, which lets the undoing in Instala go on after a failure.
    return QFile::rename(de, para) || QDir().rename(de, para);
}

// Moves a file or folder; raises naming both ends when it cannot.
void Move(const QString& de, const QString& para)
{
    if (!Renomeia(de, para))
        Levanta(ErroPlataforma::CatalogoInacessivel, kOrigem, QStringLiteral("Cannot move %1 to %2").arg(de, para));
}

// Builds the installation in `obra`, for the folder `casa` it will be moved to.
QStringList Constroi(const QString& obra, const QString& casa, const QString& ficheiroChaves, const Utilizadores& u)
{
    // Lines for the user, handed back rather than shown, because the installation is not in place
    // until Instala has moved it.
    QStringList resumo;
    auto catalogo = Catalogo::Cria(obra);
    // One transaction covers everything written to the catalog; the company databases have their
    // own, in PreencheEmpresaDemo.
    Transaccao t(catalogo->Bd());
    QStringList instaladas;
    for (const Versao& v : Versoes())
        if (v.codigo != kNaoInstalada) {
            catalogo->InstalaVersao(v, LeChavesDaVersao(v, ficheiroChaves));
            instaladas << v.codigo;
        }
    resumo << QStringLiteral("Releases installed: %1 (%2 is left out, to show a release that is not installed)")
                  .arg(instaladas.join(u' '), kNaoInstalada);
    // Goes up by one for each database: the first instance's companies take 1 to 12 and the second
    // instance starts at 13.
    int semente = 1;
    for (const InstanciaDemo& d : Instancias()) {
        const QString pasta = QStringLiteral("demo/%1-%2-DEFAULT").arg(d.versao).arg(d.linha);
        if (!QDir(obra).mkpath(pasta))
            Levanta(ErroPlataforma::CatalogoInacessivel, kOrigem, QStringLiteral("Cannot create %1/%2").arg(obra, pasta));
        Instancia i;
        i.versao = d.versao;
        i.linha = d.linha;
        i.nome = QStringLiteral("DEFAULT");
        // The catalog records the final folder, as it will be read after the move.
        i.pasta = casa + u'/' + pasta;
        // The instance handed back replaces the one filled in here; its id is needed below to add
        // users.
        i = catalogo->AdicionaInstancia(i);
        // The same instance seen in the work folder, used only to find where to create the
        // databases now. With the final path they would be written outside the work folder and
        // miss the move.
        Instancia naObra = i;
        naObra.pasta = obra + u'/' + pasta;
        for (const EmpresaDemo& e : d.empresas) {
            catalogo->AdicionaEmpresa(i, {e.codigo, e.nome, QStringLiteral("EMP") + e.codigo});
            QStringList bases{QStringLiteral("EMP") + e.codigo};
            // A company with fiscal years gets no database under its plain code, only those whose
            // names AdicionaExercicio returns.
            if (!e.anos.isEmpty()) bases.clear();
            for (int ano : e.anos) bases << catalogo->AdicionaExercicio(i, e.codigo, ano);
            for (const QString& b : bases) PreencheEmpresaDemo(*CriaBaseDados(naObra.FicheiroBaseDados(b)), semente++, e.esquema);
        }
        QString quem = QStringLiteral("no users (the login page is skipped)");
        if (d.utilizadores) {
            // The flags after the name are administrator and active, so the inactive user below is
            // an administrator who is switched off.
            catalogo->AdicionaUtilizador(i.id, {u.administrador, true, true}, u.password);
            quem = QStringLiteral("administrator %1").arg(u.administrador);
            // Only the A6 instance marked for users gets the other two; A0 has just the
            // administrator.
            if (d.versao == QLatin1String("A6")) {
                catalogo->AdicionaUtilizador(i.id, {u.operador, false, true}, u.passwordOutros);
                catalogo->AdicionaUtilizador(i.id, {u.antigo, true, false}, u.passwordOutros);
                quem += QStringLiteral(", %1 (not an administrator) and %2 (inactive), both with password \"%3\"")
                            .arg(u.operador, u.antigo, u.passwordOutros);
            }
        }
        resumo << QStringLiteral("Release %1 line %2, instance DEFAULT: %3 companies, %4")
                      .arg(d.versao)
                      .arg(d.linha)
                      .arg(d.empresas.size())
                      .arg(quem);
    }
    // Confirmed before returning, since Instala then moves the catalog's file.
    t.Confirma();
    // Opening a file does not create its folder; demo exists because the loop above made the
    // instance folders under it.
    QFile exemplo(obra + QStringLiteral("/demo/example.sql"));
    if (!exemplo.open(QIODevice::WriteOnly) || exemplo.write(ScriptExemploDemo()) < 0)
        Levanta(ErroPlataforma::CatalogoInacessivel, kOrigem, QStringLiteral("Cannot write %1").arg(exemplo.fileName()));
    resumo << QStringLiteral("Company 012 of release A6 line 0 has an older schema (items without a category): the "
                             "example script %1/demo/example.sql fails there and runs in the others")
                  .arg(casa);
    return resumo;
}

// Declared ahead because CorreDemo calls it. The two flags say what already stands at `casa` and
// has to be moved aside.
void Instala(const QString& casa, const QString& ficheiroChaves, const Utilizadores& u, bool haCatalogo, bool haDemo);

// Whatever can be refused or asked is settled first: an existing installation, the key file, the
// settings and the password. Only then is the folder created and the work handed to Instala, so a
// refusal leaves the disk as it was.
int CorreDemo(const QCommandLineParser& p)
{
    // Made absolute because the instance folders recorded in the catalog are built from it and
    // must not depend on the current folder.
    const QString casa = QDir(Catalogo::PastaInstalacao()).absolutePath();
    const QString catalogo = Catalogo::FicheiroCatalogo(casa);
    const QString demo = casa + QStringLiteral("/demo");
    const bool haCatalogo = QFileInfo::exists(catalogo), haDemo = QFileInfo::exists(demo);
    // Either one alone is enough to refuse: a catalog without demo databases, or a demo folder
    // without a catalog.
    if ((haCatalogo || haDemo) && !p.isSet(QStringLiteral("force")))
        Levanta(ErroPlataforma::JaExiste, kOrigem,
                QStringLiteral("There is already an installation at %1; 'orvanta-admin demo --force' replaces its "
                               "catalog and the demo's databases in %2")
                    .arg(casa, demo));
    const QString ficheiroChaves = FicheiroChaves(p);
    for (const Versao& v : Versoes()) LeChavesDaVersao(v, ficheiroChaves);  // a bad key file stops here

    Utilizadores u;
    u.administrador = NomeUtilizadorSistema();
    if (u.administrador.isEmpty()) u.administrador = QStringLiteral("admin");
    // Keeps the names apart when the system user has one of them, whatever the case: for Operador,
    // the demo's own user becomes operador2.
    for (QString* outro : {&u.operador, &u.antigo})
        if (outro->compare(u.administrador, Qt::CaseInsensitive) == 0) *outro += QStringLiteral("2");
    u.passwordOutros = PasswordUtilizadoresDemo();
    u.password = LePassword(QStringLiteral("Password for the demo administrator %1 (Enter to generate one): ").arg(u.administrador), true);
    // Remembered before the password is filled in, because afterwards a generated one looks like
    // one that was typed.
    const bool gerada = u.password.isEmpty();
    if (gerada) u.password = GeraPassword();

    // The folder must exist before Instala, which makes its work folder inside it. The result
    // tells whether it was created now and may be removed on failure.
    const bool novaCasa = Catalogo::CriaPastaInstalacao(casa);
    try {
        Instala(casa, ficheiroChaves, u, haCatalogo, haDemo);
    } catch (...) {
        // By now Instala has unwound and its work folder is gone, so a new folder is normally
        // empty again.
        if (novaCasa) QDir().rmdir(casa);  // only if nothing else came to be there
        throw;
    }
    // Reached only after Instala succeeds, so no password is announced for an installation that
    // failed.
    if (gerada)
        Diz(QStringLiteral("The administrator %1's password, shown only now: %2").arg(u.administrador, u.password));
    else
        Diz(QStringLiteral("The administrator %1 has the password given.").arg(u.administrador));
    return 0;
}

// Builds the demo beside the installation and moves it into place.
void Instala(const QString& casa, const QString& ficheiroChaves, const Utilizadores& u, bool haCatalogo, bool haDemo)
{
    const QString catalogo = Catalogo::FicheiroCatalogo(casa);
    const QString demo = casa + QStringLiteral("/demo");
    // Beside the installation, so that moving it into place is a rename.
    QTemporaryDir obra(casa + QStringLiteral("/.demo-XXXXXX"));
    if (!obra.isValid())
        Levanta(ErroPlataforma::CatalogoInacessivel, kOrigem, QStringLiteral("Cannot create a folder in %1").arg(casa));
    // The long part, during which the old installation is still in place; an error here needs no
    // undoing.
    const QStringList resumo = Constroi(obra.path(), casa, ficheiroChaves, u);

    // The old installation goes into the work folder, deleted with it. A
    // move that fails undoes those made before it.
    if (haCatalogo) Diz(QStringLiteral("Replacing the installation's catalog %1").arg(catalogo));
    if (haDemo) Diz(QStringLiteral("Replacing the demo's databases in %1 (databases elsewhere are left as they are)").arg(demo));
    std::vector<std::pair<QString, QString>> feitos;
    auto move = [&](const QString& de, const QString& para) {
        Move(de, para);
        // Noted only after the move succeeded, so the list holds just what has to be undone.
        feitos.emplace_back(de, para);
    };
    try {
        // The old catalog and folder leave first, because the new ones take the same names and a
        // rename needs them free.
        if (haCatalogo) move(catalogo, obra.path() + QStringLiteral("/old-catalog.db"));
        if (haDemo) move(demo, obra.path() + QStringLiteral("/old-demo"));
        move(obra.path() + QStringLiteral("/catalog.db"), catalogo);
        move(obra.path() + QStringLiteral("/demo"), demo);
    } catch (...) {
        // Last move first: if the fourth fails, the new catalog goes back to the work folder
        // before the old one returns to that name. Renomeia doesn't raise on failure as Move does,
        // so the remaining steps are still tried and the first error is the one passed on.
        for (auto it = feitos.rbegin(); it != feitos.rend(); ++it) Renomeia(it->second, it->first);
        throw;
    }

    Diz(QStringLiteral("Made a demo installation at %1").arg(casa));
    for (const QString& linha : resumo) Diz(QStringLiteral("  ") + linha);
}

}  // namespace

Comando ComandoDemo()
{
    // The option name must match the one CorreDemo asks for, and %1 takes the release left out
    // from the same constant the build uses.
    return {QStringLiteral("demo"),
            {},
            QStringLiteral("Make a complete demo installation in $ORVANTA_HOME."),
            QStringLiteral(
                "Installs every release but %1; makes an instance DEFAULT in each installed release (release A6 "
                "line 0 with a dozen companies and users, among them an administrator named after you), with SQLite "
                "company databases in $ORVANTA_HOME/demo. The administrator's password is read from standard input "
                "when it is not a terminal, otherwise asked for; when none is given one is generated and shown once. "
                "Refuses to replace an existing installation without --force.")
                .arg(kNaoInstalada),
            {{QStringLiteral("force"), {}, QStringLiteral("Replace the installation there (its catalog and the demo's databases).")},
             OpcaoChaves()},
            CorreDemo};
}

}  // namespace orv::admin
