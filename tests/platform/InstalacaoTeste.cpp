/*
 * Sets up a temporary installation by pointing ORVANTA_HOME at its folder, and gives tests short
 * calls to fill its catalog and to catch or read back results. The constructor may create the
 * catalog and install releases; later additions go through Escrita, which reopens the catalog for
 * writing when Fecha has closed it. The destructor undoes the environment change, which holds for
 * the whole process.
 */
#include "InstalacaoTeste.h"

#include "ChavesAcesso.h"
#include "ErrosPlataforma.h"
#include "Sqlite.h"

#include <QDir>
#include <QSettings>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace orv::teste {

namespace {
ErrosSqlite ErrosTeste()
{
    return {QStringLiteral("teste"), ErroPlataforma::LigacaoFalhou, ErroPlataforma::LigacaoFalhou};
}
}  // namespace

Falha FalhaDe(const std::function<void()>& accao)
{
    // Only an Erro is turned into a Falha; another exception passes through to the caller.
    try {
        accao();
    } catch (const Erro& e) {
        return {e.Numero(), e.Descricao()};
    }
    return {};
}

QString Chave(const char* nome)
{
    return QSettings(QStringLiteral(TESSALY_KEYS_FILE), QSettings::IniFormat).value(QLatin1String(nome)).toString();
}

InstalacaoTeste::InstalacaoTeste(bool criar, QStringList naoInstaladas)
    : mAnterior(qgetenv("ORVANTA_HOME")), mHaviaAnterior(qEnvironmentVariableIsSet("ORVANTA_HOME"))
{
    qputenv("ORVANTA_HOME", mPasta.path().toUtf8());
    if (!criar) return;
    mCatalogo = Catalogo::Cria(mPasta.path());
    for (const Versao& v : Versoes())
        if (!naoInstaladas.contains(v.codigo)) mCatalogo->InstalaVersao(v, LeChavesDaVersao(v, QStringLiteral(TESSALY_KEYS_FILE)));
}

InstalacaoTeste::~InstalacaoTeste()
{
    // The catalog closes first, while its folder still exists; mPasta removes the folder after
    // this body.
    mCatalogo.reset();
    if (mHaviaAnterior)
        qputenv("ORVANTA_HOME", mAnterior);
    else
        qunsetenv("ORVANTA_HOME");
}

Catalogo& InstalacaoTeste::Escrita()
{
    if (!mCatalogo) mCatalogo = Catalogo::Abre(Pasta(), Catalogo::Modo::Escrita);
    return *mCatalogo;
}

Instancia InstalacaoTeste::AdicionaSqlite(const QString& versao, int32_t linha, const QString& nome)
{
    Instancia i;
    i.versao = versao;
    i.linha = linha;
    i.nome = nome;
    i.pasta = QStringLiteral("%1/db/%2-%3-%4").arg(Pasta(), versao).arg(linha).arg(Escrita().Instancias().size());
    EXPECT_TRUE(QDir().mkpath(i.pasta));
    return Escrita().AdicionaInstancia(i);
}

void InstalacaoTeste::AdicionaEmpresa(const Instancia& instancia, const QString& codigo, const QString& nome,
                                      const QString& baseDados, const char* sql)
{
    Escrita().AdicionaEmpresa(instancia, {codigo, nome, baseDados});
    BdSqlite bd(instancia.FicheiroBaseDados(baseDados), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, ErrosTeste());
    bd.Executa(sql);
}

QString ConsultaSqlite(const QString& ficheiro, const char* sql)
{
    BdSqlite bd(ficheiro, SQLITE_OPEN_READONLY, ErrosTeste());
    Instrucao i(bd, sql);
    return i.Passo() ? i.Texto(0) : QString();
}

}  // namespace orv::teste
