#include "InstalacaoTeste.h"

#include "ChavesAcesso.h"
#include "Versoes.h"

#include <QDir>
#include <algorithm>
#include <sqlite3.h>
#include <stdexcept>

namespace {

struct Bd {
    sqlite3* bd = nullptr;
    Bd(const QString& ficheiro, bool criar)
    {
        const int flags = SQLITE_OPEN_READWRITE | (criar ? SQLITE_OPEN_CREATE : 0);
        if (sqlite3_open_v2(ficheiro.toUtf8().constData(), &bd, flags, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + ficheiro.toStdString());
    }
    ~Bd() { sqlite3_close(bd); }
};

}  // namespace

void ExecutaSqlite(const QString& ficheiro, const QString& sql, bool criar)
{
    Bd bd(ficheiro, criar);
    char* erro = nullptr;
    if (sqlite3_exec(bd.bd, sql.toUtf8().constData(), nullptr, nullptr, &erro) != SQLITE_OK) {
        std::string m = erro ? erro : "?";
        sqlite3_free(erro);
        throw std::runtime_error(m);
    }
}

QString ConsultaSqlite(const QString& ficheiro, const QString& sql)
{
    Bd bd(ficheiro, false);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(bd.bd, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(bd.bd));
    QString valor;
    if (sqlite3_step(st) == SQLITE_ROW)
        valor = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return valor;
}

InstalacaoTeste::InstalacaoTeste()
    : mHomeAnterior(qgetenv("ORVANTA_HOME")), mTinhaHome(qEnvironmentVariableIsSet("ORVANTA_HOME"))
{
    if (!mPasta.isValid()) throw std::runtime_error("no temporary folder");
    qputenv("ORVANTA_HOME", mPasta.path().toUtf8());
    mCatalogo = orv::Catalogo::Cria(mPasta.path());
    for (const orv::Versao& versao : orv::Versoes()) {
        if (versao.codigo == QLatin1String("B1")) continue;  // one release left out, as on a real machine
        mCatalogo->InstalaVersao(versao, orv::LeChavesDaVersao(versao, orv::FicheiroChavesAcesso()));
    }
}

InstalacaoTeste::~InstalacaoTeste()
{
    mCatalogo.reset();
    if (mTinhaHome)
        qputenv("ORVANTA_HOME", mHomeAnterior);
    else
        qunsetenv("ORVANTA_HOME");
}

orv::Instancia InstalacaoTeste::Instancia(const QString& versao, int32_t linha, const QString& nome)
{
    orv::Instancia i;
    i.versao = versao;
    i.linha = linha;
    i.nome = nome;
    i.tipo = orv::Instancia::Tipo::Sqlite;
    i.pasta = mPasta.filePath(QStringLiteral("dados-%1-%2-%3").arg(versao).arg(linha).arg(nome.trimmed().isEmpty() ? QStringLiteral("x") : nome));
    QDir().mkpath(i.pasta);
    return mCatalogo->AdicionaInstancia(i);
}

void InstalacaoTeste::Utilizador(const orv::Instancia& instancia, const QString& nome, const QString& password,
                                 bool administrador, bool activo)
{
    mCatalogo->AdicionaUtilizador(instancia.id, orv::Utilizador{nome, administrador, activo}, password);
}

QString InstalacaoTeste::FicheiroBd(const orv::Instancia& instancia, const QString& baseDados) const
{
    return instancia.FicheiroBaseDados(baseDados);
}

QString InstalacaoTeste::Empresa(const orv::Instancia& instancia, const QString& codigo, const QString& nome,
                                 const QString& esquema)
{
    orv::Empresa e;
    e.codigo = codigo;
    e.nome = nome;
    e.baseDados = QStringLiteral("ORV") + codigo;
    mCatalogo->AdicionaEmpresa(instancia, e);
    const QString ficheiro = FicheiroBd(instancia, e.baseDados);
    if (!esquema.isEmpty()) ExecutaSqlite(ficheiro, esquema);
    return ficheiro;
}

QString InstalacaoTeste::Exercicio(const orv::Instancia& instancia, const QString& codigo, const QString& nome, int ano,
                                   const QString& esquema)
{
    const std::vector<orv::Empresa> empresas = mCatalogo->Empresas(instancia.id);
    // The company is added once; every further call adds it in one more year.
    if (std::none_of(empresas.begin(), empresas.end(), [&](const orv::Empresa& e) { return e.codigo == codigo; })) {
        orv::Empresa e;
        e.codigo = codigo;
        e.nome = nome;
        mCatalogo->AdicionaEmpresa(instancia, e);
    }
    const QString bd = mCatalogo->AdicionaExercicio(instancia, codigo, ano);
    const QString ficheiro = FicheiroBd(instancia, bd);
    if (!esquema.isEmpty()) ExecutaSqlite(ficheiro, esquema);
    return ficheiro;
}

void InstalacaoTeste::RemoveVersao(const QString& codigo)
{
    mCatalogo->RemoveVersao(*orv::VersaoPorCodigo(codigo));
}
