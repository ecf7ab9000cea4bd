/*
 * Points ORVANTA_HOME at a temporary folder, builds a catalog there and fills it with instances,
 * users, companies and their SQLite files. The helpers reach the catalog through Catalogo(), which
 * opens it again when Fecha has dropped it, so they work in either state. An instance comes first,
 * because users and companies are filed under the one the catalog returned. The environment
 * variable belongs to the whole process, so two installations alive at once must be destroyed in
 * reverse order of creation.
 */
#include "InstalacaoTeste.h"

#include "platform/base/Sistema.h"
#include "platform/catalog/ChavesAcesso.h"
#include "platform/catalog/Versoes.h"

#include <QDir>
#include <QSettings>
#include <algorithm>
#include <stdexcept>

QString Chave(const char* nome)
{
    // A name the key file does not hold gives an empty string, not an error.
    return QSettings(orv::FicheiroChavesAcesso(), QSettings::IniFormat).value(QLatin1String(nome)).toString();
}

InstalacaoTeste::InstalacaoTeste() : InstalacaoTeste(Opcoes{}) {}

// The old value and whether it existed are kept apart, because qgetenv gives an empty array both
// for an unset variable and for an empty one.
InstalacaoTeste::InstalacaoTeste(const Opcoes& opcoes)
    : mHomeAnterior(qgetenv("ORVANTA_HOME")), mTinhaHome(qEnvironmentVariableIsSet("ORVANTA_HOME"))
{
    // Checked before the environment is touched: the destructor does not run when a constructor
    // throws, so nothing would put the variable back.
    if (!mPasta.isValid()) throw std::runtime_error("no temporary folder");
    qputenv("ORVANTA_HOME", mPasta.path().toUtf8());
    if (!opcoes.catalogo) return;
    mCatalogo = orv::Catalogo::Cria(mPasta.path());
    for (const orv::Versao& versao : orv::Versoes()) {
        if (opcoes.naoInstaladas.contains(versao.codigo)) continue;
        mCatalogo->InstalaVersao(versao, orv::LeChavesDaVersao(versao, orv::FicheiroChavesAcesso()));
    }
}

InstalacaoTeste::~InstalacaoTeste()
{
    // Dropped while ORVANTA_HOME still names this folder; the folder itself is removed later, when
    // mPasta is destroyed after this body.
    Fecha();
    if (mTinhaHome)
        qputenv("ORVANTA_HOME", mHomeAnterior);
    else
        qunsetenv("ORVANTA_HOME");
}

orv::Catalogo& InstalacaoTeste::Catalogo()
{
    if (!mCatalogo) mCatalogo = orv::Catalogo::Abre(Pasta(), orv::Catalogo::Modo::Escrita);
    return *mCatalogo;
}

orv::Instancia InstalacaoTeste::Instancia(const QString& versao, int32_t linha, const QString& nome)
{
    orv::Instancia i;
    i.versao = versao;
    i.linha = linha;
    i.nome = nome;
    i.tipo = orv::Instancia::Tipo::Sqlite;
    // Release, line and name together keep the folders apart: "A6", 0, "DEFAULT" gives
    // dados-A6-0-DEFAULT. A blank name becomes "x" in the path only; i.nome keeps what was passed.
    i.pasta = mPasta.filePath(QStringLiteral("dados-%1-%2-%3").arg(versao).arg(linha).arg(nome.trimmed().isEmpty() ? QStringLiteral("x") : nome));
    if (!QDir().mkpath(i.pasta)) throw std::runtime_error("cannot make " + i.pasta.toStdString());
    // The id is not set here, so callers must go on with the returned instance, not one they
    // filled themselves.
    return Catalogo().AdicionaInstancia(i);
}

void InstalacaoTeste::Utilizador(const orv::Instancia& instancia, const QString& nome, const QString& password,
                                 bool administrador, bool activo)
{
    Catalogo().AdicionaUtilizador(instancia.id, orv::Utilizador{nome, administrador, activo}, password);
}

QString InstalacaoTeste::FicheiroBd(const orv::Instancia& instancia, const QString& baseDados) const
{
    return instancia.FicheiroBaseDados(baseDados);
}

QString InstalacaoTeste::Empresa(const orv::Instancia& instancia, const QString& codigo, const QString& nome,
                                 const QString& esquema)
{
    // The database is named after the code: "E01" gives "ORVE01".
    return Empresa(instancia, orv::Empresa{codigo, nome, QStringLiteral("ORV") + codigo}, esquema);
}

QString InstalacaoTeste::Empresa(const orv::Instancia& instancia, const orv::Empresa& empresa, const QString& esquema)
{
    Catalogo().AdicionaEmpresa(instancia, empresa);
    const QString ficheiro = FicheiroBd(instancia, empresa.baseDados);
    if (!esquema.isEmpty()) ExecutaSqlite(ficheiro, esquema);
    return ficheiro;
}

QString InstalacaoTeste::Exercicio(const orv::Instancia& instancia, const QString& codigo, const QString& nome, int ano,
                                   const QString& esquema)
{
    const std::vector<orv::Empresa> empresas = Catalogo().Empresas(instancia.id);
    // The company is added once; every further call adds it in one more year.
    if (std::none_of(empresas.begin(), empresas.end(), [&](const orv::Empresa& e) { return e.codigo == codigo; })) {
        // baseDados stays unset here; the database name comes from AdicionaExercicio below, for
        // the year asked.
        orv::Empresa e;
        e.codigo = codigo;
        e.nome = nome;
        Catalogo().AdicionaEmpresa(instancia, e);
    }
    const QString bd = Catalogo().AdicionaExercicio(instancia, codigo, ano);
    const QString ficheiro = FicheiroBd(instancia, bd);
    if (!esquema.isEmpty()) ExecutaSqlite(ficheiro, esquema);
    return ficheiro;
}

void InstalacaoTeste::RemoveVersao(const QString& codigo)
{
    Catalogo().RemoveVersao(*orv::VersaoPorCodigo(codigo));
}
