#include "platform/components/ServicoDados.h"

#include "platform/base/ErrosPlataforma.h"
#include "platform/base/TextosPlataforma.h"
#include "platform/catalog/Nomes.h"
#include "platform/components/ArgumentoLinha.h"
#include "platform/connection/LigacaoOdbc.h"
#include "platform/connection/LigacaoPostgres.h"
#include "platform/connection/LigacaoSqlite.h"

#include <optional>
#include <unordered_map>

namespace orv {

struct ServicoDados::Estado {
    const Versao& versao;
    std::shared_ptr<Catalogo> catalogo;
    bool aberta = false;
    int32_t linha = 0;
    // What one opening of the platform has read from the catalog, so that a
    // run over thousands of companies asks it once, not twice a company:
    // every company's databases, and the instances found so far by name.
    std::optional<BasesEmpresas> basesPorCodigo;
    // An instance, with its SQLite folder's name as SQLite takes it.
    struct InstanciaLida {
        Instancia instancia;
        QByteArray pastaUtf8;
    };
    std::unordered_map<QString, InstanciaLida> instancias;
    // The passwords given for this opening, by instance name folded; each
    // wiped when the platform is closed or opened again.
    std::unordered_map<QString, std::unique_ptr<Segredo>> passwords;
    // The last instance asked for, as it was spelt (the map's nodes stay put).
    QString ultimoNomeInstancia;
    const InstanciaLida* ultimaInstancia = nullptr;

    void Abre(int32_t novaLinha)
    {
        linha = novaLinha;
        basesPorCodigo.reset();
        instancias.clear();
        passwords.clear();
        ultimaInstancia = nullptr;
        aberta = true;
    }

    const Segredo* PasswordDe(const Instancia& instancia) const
    {
        if (!instancia.pedePassword) return nullptr;
        const auto dada = passwords.find(instancia.nome.toCaseFolded());
        return dada == passwords.end() ? nullptr : dada->second.get();
    }

    const QString& Classe() const { return versao.classeServico; }

    void ExigeAberta(const QString& membro) const
    {
        if (!aberta)
            Levanta(ErroPlataforma::PlataformaFechada, Classe(),
                    QStringLiteral("%1: the platform is not open (call AbrePlataforma first)").arg(membro));
    }
};

namespace {

using Estado = ServicoDados::Estado;

[[noreturn]] void LevantaAmbigua(const Estado& e, const QString& codigo)
{
    Levanta(ErroPlataforma::EmpresaAmbigua, e.Classe(),
            TextoPlataforma(8248, "Company code @1@ names different databases in the instances of release @2@, product "
                                  "line @3@: @4@; the platform names no company's database in that line until one is "
                                  "removed",
                            {CitaValor(codigo), e.versao.codigo, QString::number(e.linha),
                             e.basesPorCodigo->Da(codigo).join(QStringLiteral(", "))}));
}

// The company code's database, among the instances of the opened release
// and line. A line where any code names two databases is refused whole, at
// the first company a run asks for, before its text runs: a run stopped
// later, at that code, would have changed the companies before it.
QString NomeBaseDados(Estado& e, const QString& codigo)
{
    if (!e.basesPorCodigo) e.basesPorCodigo = e.catalogo->BasesDadosDasEmpresas(e.versao.codigo, e.linha);
    if (!e.basesPorCodigo->Ambigua().isEmpty()) LevantaAmbigua(e, e.basesPorCodigo->Ambigua());
    if (QString unica = e.basesPorCodigo->Unica(codigo); !unica.isEmpty()) return unica;
    Levanta(ErroPlataforma::EmpresaDesconhecida, e.Classe(),
            TextoPlataforma(8247, "There is no company with code @1@ in release @2@, product line @3@",
                            {CitaValor(codigo), e.versao.codigo, QString::number(e.linha)}));
}

// The instance of that name, read from the catalog once per opening. A run
// names the same instance for every company: that name is found again
// without folding its case.
const Estado::InstanciaLida& InstanciaPorNome(Estado& e, const QString& nomeInstancia)
{
    if (e.ultimaInstancia && e.ultimoNomeInstancia == nomeInstancia) return *e.ultimaInstancia;
    // Instance names match without regard to case, as in the catalog.
    const QString chave = nomeInstancia.toCaseFolded();
    auto conhecida = e.instancias.find(chave);
    if (conhecida == e.instancias.end()) {
        Instancia lida = e.catalogo->ExigeInstancia(e.versao.codigo, e.linha, nomeInstancia, e.Classe());
        QByteArray pasta = lida.PastaUtf8();
        conhecida = e.instancias.emplace(chave, Estado::InstanciaLida{std::move(lida), std::move(pasta)}).first;
    }
    e.ultimoNomeInstancia = nomeInstancia;
    e.ultimaInstancia = &conhecida->second;
    return conhecida->second;
}

Variante AbreBaseDados(Estado& e, const QString& nomeInstancia, const QString& baseDados)
{
    // Checked before anything else: only a plain name becomes a file name or
    // a connection parameter.
    if (!ENomeSimples(baseDados))
        Levanta(ErroPlataforma::NomeBaseDadosInvalido, e.Classe(),
                QStringLiteral("%1 is not a database name (1 to 63 letters, digits or '_')").arg(CitaValor(baseDados)));
    const Estado::InstanciaLida& lida = InstanciaPorNome(e, nomeInstancia);
    const Instancia& instancia = lida.instancia;
    switch (instancia.tipo) {
    case Instancia::Tipo::Sqlite:
        return Variante(AbreLigacaoSqlite(Instancia::CaminhoBaseDados(lida.pastaUtf8, baseDados)));
    case Instancia::Tipo::Postgres:
        return Variante(AbreLigacaoPostgres(
            {instancia.servidor, instancia.porta, instancia.utilizadorBd, baseDados, 5, e.PasswordDe(instancia)}));
    case Instancia::Tipo::Odbc:
        break;
    }
    return Variante(AbreLigacaoOdbc({instancia.ligacaoOdbc, baseDados, 5, e.PasswordDe(instancia)}));
}

class BaseDados : public ObjectoComMembros {
public:
    explicit BaseDados(std::shared_ptr<Estado> estado) : mEstado(std::move(estado))
    {
        Membro(QStringLiteral("DaNomeBDdaEmpresa"), [this](Argumentos& a) {
            a.ExigeConta(1);
            const QString codigo = a.ExigeReferencia(0, TipoVariante::Texto).Texto();
            mEstado->ExigeAberta(a.Membro());
            return Variante(NomeBaseDados(*mEstado, codigo));
        });
        Membro(QStringLiteral("AbreBaseDadosADO"), [this](Argumentos& a) {
            a.ExigeConta(2);
            const QString instancia = a.Texto(0);
            const QString baseDados = a.Texto(1);
            mEstado->ExigeAberta(a.Membro());
            return AbreBaseDados(*mEstado, instancia, baseDados);
        });
        // Whether the instance's login wants a password asked for at run
        // time, and the user name to show beside the question (Empty when
        // the connection names none).
        Membro(QStringLiteral("PedePassword"), [this](Argumentos& a) {
            a.ExigeConta(1);
            const QString instancia = a.Texto(0);
            mEstado->ExigeAberta(a.Membro());
            return Variante(InstanciaPorNome(*mEstado, instancia).instancia.pedePassword);
        });
        // PasswordQuandoPedida(instance): whether the password is asked for
        // only when a connection's server wants one (PostgreSQL's libpq says
        // so, and finds its own in ~/.pgpass or PGPASSWORD first), rather
        // than before the first company (ODBC, whose drivers cannot tell).
        Membro(QStringLiteral("PasswordQuandoPedida"), [this](Argumentos& a) {
            a.ExigeConta(1);
            const QString instancia = a.Texto(0);
            mEstado->ExigeAberta(a.Membro());
            return Variante(InstanciaPorNome(*mEstado, instancia).instancia.tipo == Instancia::Tipo::Postgres);
        });
        Membro(QStringLiteral("UtilizadorLigacao"), [this](Argumentos& a) {
            a.ExigeConta(1);
            const QString instancia = a.Texto(0);
            mEstado->ExigeAberta(a.Membro());
            const Instancia& i = InstanciaPorNome(*mEstado, instancia).instancia;
            const QString nome = i.tipo == Instancia::Tipo::Odbc ? UtilizadorLigacaoOdbc(i.ligacaoOdbc) : i.utilizadorBd;
            return nome.isEmpty() ? Variante() : Variante(nome);
        });
        // DefinePassword(instance, password): the password the instance's
        // connections log in with until the platform is closed; the
        // argument's own text is the caller's to wipe.
        Membro(QStringLiteral("DefinePassword"), [this](Argumentos& a) {
            a.ExigeConta(2);
            const QString instancia = a.Texto(0);
            a.ExigeValor(1, TipoVariante::Texto);
            mEstado->ExigeAberta(a.Membro());
            const Instancia& i = InstanciaPorNome(*mEstado, instancia).instancia;
            if (!i.pedePassword)
                Levanta(ErroPlataforma::ValorInvalido, mEstado->Classe(),
                        QStringLiteral("Instance %1 does not ask for a password").arg(CitaValor(i.nome)));
            mEstado->passwords[i.nome.toCaseFolded()] = std::make_unique<Segredo>(a[1].Texto());
            return Variante();
        });
    }
    QString NomeClasse() const override { return mEstado->versao.classeServico.section(u'.', 0, 0) + ".clsBaseDados"; }

private:
    std::shared_ptr<Estado> mEstado;
};

}  // namespace

ServicoDados::ServicoDados(const Versao& versao, std::shared_ptr<Catalogo> catalogo)
    : mEstado(std::make_shared<Estado>(Estado{versao, std::move(catalogo), false, 0, std::nullopt, {}, {}, {}, nullptr}))
{
    // AbrePlataforma(product line, access key): the line as the release
    // passes it, the key by value. A key the service does not accept leaves
    // it closed.
    Membro(QStringLiteral("AbrePlataforma"), [this](Argumentos& a) {
        Estado& e = *mEstado;
        a.ExigeConta(2);
        const int32_t linha = LeLinha(a, 0, e.versao.linhaServico, e.versao);
        a.ExigeValor(1, TipoVariante::Texto);
        e.aberta = false;
        VerificaLinha(e.versao, linha, e.Classe());
        if (!e.catalogo->ChaveAceite(e.Classe(), a[1].Texto()))
            Levanta(ErroPlataforma::ChaveInvalida, e.Classe(),
                    QStringLiteral("%1 does not accept this access key").arg(e.Classe()));
        e.Abre(linha);
        return Variante(true);
    });
    Membro(QStringLiteral("BaseDados"), [this](Argumentos& a) {
        a.ExigeConta(0);
        mEstado->ExigeAberta(a.Membro());
        // One object serves every call of the service's life.
        if (!mBaseDados) mBaseDados = std::make_shared<BaseDados>(mEstado);
        return Variante(mBaseDados);
    });
    Membro(QStringLiteral("FechaPlataforma"), [this](Argumentos& a) {
        a.ExigeConta(0);
        mEstado->ExigeAberta(a.Membro());
        mEstado->aberta = false;
        mEstado->passwords.clear();
        return Variante();
    });
}

QString ServicoDados::NomeClasse() const
{
    return mEstado->Classe();
}

}  // namespace orv
