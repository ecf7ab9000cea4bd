#include "tessaly/core/report/RelatorioJson.h"

#include "contract/Erro.h"
#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/globalisation/StdGlobalizacao.h"
#include "tessaly/core/system/SaidaPadrao.h"
#include "tessaly/core/system/SubstituiFicheiro.h"
#include "tessaly/core/report/EscritorJson.h"
#include "tessaly/core/system/DestinoEscrita.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <system_error>
#include <utility>
#include <unistd.h>

namespace tessaly {

namespace {

// The report belongs to both programs: the window writes and reads it as
// tessaly-run does.
const QString kOrigem = QStringLiteral("Tessaly");

// Every outcome a company's entry can have, by its name in the report:
// whether a run or a pre-flight gives it, and whether a run of only what
// failed runs it again.
struct NomeDesfecho {
    Desfecho desfecho;
    QLatin1StringView nome;
    bool execucao, ensaio;
    bool porExecutar;
};
constexpr NomeDesfecho kDesfechos[] = {
    {Desfecho::Falha, QLatin1StringView("failed"), true, false, true},
    {Desfecho::NaoExecutada, QLatin1StringView("not_run"), true, true, true},
    {Desfecho::Alcancavel, QLatin1StringView("reachable"), false, true, false},
    {Desfecho::Sucesso, QLatin1StringView("succeeded"), true, false, false},
    // Left while its text ran: it may have completed, so it is not run again.
    {Desfecho::Desconhecido, QLatin1StringView("unknown"), true, false, false},
    {Desfecho::Inalcancavel, QLatin1StringView("unreachable"), false, true, false},
};

bool DoModo(const NomeDesfecho& d, bool ensaio)
{
    return ensaio ? d.ensaio : d.execucao;
}

QString NomeDe(Desfecho desfecho)
{
    for (const NomeDesfecho& d : kDesfechos)
        if (d.desfecho == desfecho) return d.nome;
    return QString();
}

// Bytes enough for the whole document, so that it grows once: what a
// company's entry takes beside its texts, and the texts themselves (more
// than their UTF-16 length only when they hold escapes or non-ASCII).
qsizetype Reserva(const Relatorio& r)
{
    qsizetype bytes = 1024 + r.recolha.size() + r.entrada.size() + r.instancia.size() +
                      (r.paragem ? r.paragem->descricao.size() : 0) +
                      (r.falhaRecolha ? r.falhaRecolha->descricao.size() : 0);
    for (const ColunaAlterada& a : r.colunasAlteradas) bytes += 40 + a.coluna.size() + a.tipo.size();
    for (const DesfechoEmpresa& e : r.empresas) {
        bytes += 320 + e.codigo.size() + e.nome.size() + e.baseDados.size();
        for (const ErroEmpresa& erro : e.erros) bytes += 160 + erro.descricao.size();
        if (e.outrasColunas)
            for (const QString& coluna : *e.outrasColunas) bytes += 24 + coluna.size();
    }
    return bytes;
}

// Each object of the report is one table of its fields, in any order: the
// writer puts the keys in QJsonObject's order. A field is one line here.
// An item as its fields: the severity in lower case ("error" where the item
// names none), the SQLSTATE null where there is none.
constexpr auto kCamposErro = CamposJson<ErroEmpresa>({
    {"description", [](auto& j, const auto& e) { j.Texto(e.descricao); }},
    {"line", [](auto& j, const auto& e) { j.Opcional(e.linha); }},
    {"native", [](auto& j, const auto& e) { j.Inteiro(e.nativo); }},
    {"severity", [](auto& j, const auto& e) { j.Texto(e.gravidade.isEmpty() ? QStringLiteral("error") : e.gravidade.toLower()); }},
    {"sqlstate", [](auto& j, const auto& e) { e.sqlState.isEmpty() ? j.Nulo() : j.Texto(e.sqlState); }},
});

// A company as its entry and the gathering's mismatches name it.
constexpr CampoJson<DesfechoEmpresa> kCodigo{"code", [](auto& j, const auto& e) { j.Texto(e.codigo); }};
constexpr CampoJson<DesfechoEmpresa> kNome{"name", [](auto& j, const auto& e) { j.Texto(e.nome); }};
constexpr CampoJson<DesfechoEmpresa> kAno{"year", [](auto& j, const auto& e) { j.Opcional(e.ano); }};

constexpr auto kCamposEmpresa = CamposJson<DesfechoEmpresa>({
    kCodigo,
    kNome,
    kAno,
    {"database", [](auto& j, const auto& e) { e.baseDados.isEmpty() ? j.Nulo() : j.Texto(e.baseDados); }},
    {"duration_ms", [](auto& j, const auto& e) { j.Inteiro(e.milissegundos); }},
    {"errors", [](auto& j, const auto& e) { j.Objectos(kCamposErro, e.erros); }},
    {"outcome", [](auto& j, const auto& e) { j.Texto(NomeDe(e.desfecho)); }},
});

// A company whose rows were left out of the gathering, and its columns.
constexpr auto kCamposDiferenca = CamposJson<DesfechoEmpresa>({
    kCodigo,
    kNome,
    kAno,
    {"columns", [](auto& j, const auto& e) { j.Textos(*e.outrasColunas); }},
});

// A run's own error: what stopped the run, what kept the gathering from its file.
constexpr auto kCamposErroRun = CamposJson<ErroEmpresa>({
    {"description", [](auto& j, const auto& e) { j.Texto(e.descricao); }},
    {"number", [](auto& j, const auto& e) { j.Inteiro(e.nativo); }},
});
constexpr auto kCamposParagem = CamposJson<Relatorio>({
    {"by", [](auto& j, const auto& r) { j.Texto(r.paradaUtilizador ? QStringLiteral("user") : QStringLiteral("error")); }},
    {"description", [](auto& j, const auto& r) { j.Texto(r.paragem->descricao); }},
    {"number", [](auto& j, const auto& r) { j.Inteiro(r.paragem->nativo); }},
});

// The gathering: its file, whether it was written or what kept it from it,
// the columns whose values a driver may have altered, and the companies
// left out of it.
constexpr auto kCamposAlterada = CamposJson<ColunaAlterada>({
    {"column", [](auto& j, const auto& a) { j.Texto(a.coluna); }},
    {"type", [](auto& j, const auto& a) { j.Texto(a.tipo); }},
});
constexpr auto kCamposRecolha = CamposJson<Relatorio>({
    {"altered", [](auto& j, const auto& r) { j.Objectos(kCamposAlterada, r.colunasAlteradas); }},
    {"error", [](auto& j, const auto& r) { r.falhaRecolha ? j.Objecto(kCamposErroRun, *r.falhaRecolha) : j.Nulo(); }},
    {"file", [](auto& j, const auto& r) { j.Texto(r.recolha); }},
    {"mismatches",
     [](auto& j, const auto& r) {
         j.AbreLista();
         for (const DesfechoEmpresa& e : r.empresas)
             if (e.outrasColunas) j.Objecto(kCamposDiferenca, e);
         j.FechaLista();
     }},
    {"written", [](auto& j, const auto& r) { j.Logico(r.recolhaEscrita); }},
});

// The totals: the companies, and how many had each outcome of the run's mode.
template <std::size_t I>
void EscreveConta(EscritorJson& j, const Relatorio& r)
{
    j.Inteiro(ContaDesfecho(r, kDesfechos[I].desfecho));
}
template <std::size_t I>
bool ContaDoModo(const Relatorio& r)
{
    return DoModo(kDesfechos[I], r.ensaio);
}
template <std::size_t... I>
consteval auto CamposTotais(std::index_sequence<I...>)
{
    return CamposJson<Relatorio>({
        {"companies", [](auto& j, const auto& r) { j.Inteiro(static_cast<qint64>(r.empresas.size())); }},
        {std::string_view(kDesfechos[I].nome.data(), static_cast<std::size_t>(kDesfechos[I].nome.size())),
         EscreveConta<I>, ContaDoModo<I>}...,
    });
}
constexpr auto kCamposTotais = CamposTotais(std::make_index_sequence<std::size(kDesfechos)>());

// Written straight, as QJsonDocument::Indented would write the same object:
// building it as QJsonObjects took about 50,000 instructions a company, a
// sixth of the window's run (bench/README.md).
constexpr auto kCamposRelatorio = CamposJson<Relatorio>({
    {"collect", [](auto& j, const auto& r) { r.recolha.isEmpty() ? j.Nulo() : j.Objecto(kCamposRecolha, r); }},
    {"companies", [](auto& j, const auto& r) { j.Objectos(kCamposEmpresa, r.empresas); }},
    {"dry_run", [](auto& j, const auto& r) { j.Logico(r.ensaio); }},
    {"ended", [](auto& j, const auto& r) { j.Texto(r.fim.toUTC().toString(Qt::ISODateWithMs)); }},
    {"entry", [](auto& j, const auto& r) { j.Texto(r.entrada); }},
    {"instance", [](auto& j, const auto& r) { j.Texto(r.instancia); }},
    {"line", [](auto& j, const auto& r) { j.Opcional(r.linha); }},
    {"release", [](auto& j, const auto& r) { j.Texto(r.versao); }},
    {"started", [](auto& j, const auto& r) { j.Texto(r.inicio.toUTC().toString(Qt::ISODateWithMs)); }},
    {"stopped", [](auto& j, const auto& r) { r.paragem ? j.Objecto(kCamposParagem, r) : j.Nulo(); }},
    {"totals", [](auto& j, const auto& r) { j.Objecto(kCamposTotais, r); }},
});

// A reason a report read back is refused, in the user's language.
QString Razao(int32_t numero, std::initializer_list<orv::Variante> valores = {})
{
    const std::vector<orv::Variante> lista(valores);
    return StdGlobalizacao::FormataTexto(StdGlobalizacao::DaTextoRecurso(QStringLiteral("ADM"), numero, basSubs::lngIdioma),
                                         lista);
}

[[noreturn]] void Recusa(const QString& caminho, const QString& razao)
{
    // Every refusal of a report's content is raised here as a type mismatch, with the path put
    // before the reason.
    orv::Levanta(orv::CodigoErro::TiposIncompativeis, kOrigem, QStringLiteral("%1: %2").arg(caminho, razao));
}

}  // namespace

int ContaDesfecho(const Relatorio& r, Desfecho desfecho)
{
    int conta = 0;
    for (const DesfechoEmpresa& e : r.empresas) conta += e.desfecho == desfecho;
    return conta;
}

namespace {

QByteArray EscreveRelatorio(EscritorJson& j, const Relatorio& r)
{
    j.Objecto(kCamposRelatorio, r);
    return j.Termina();
}

}  // namespace

QByteArray RelatorioEmJson(const Relatorio& r)
{
    EscritorJson j(Reserva(r));
    return EscreveRelatorio(j, r);
}

void GravaRelatorio(const QString& caminho, const Relatorio& relatorio)
{
    if (ESaidaPadrao(caminho)) {
        EscritorJson j([](QByteArrayView pedaco) { EscreveSaidaPadrao(pedaco, kOrigem); });
        EscreveRelatorio(j, relatorio);
        return;
    }
    // Into the new file piece by piece: the report of a run over many
    // companies is never held whole beside the run's own record of them.
    FicheiroSubstituto novo(caminho, kOrigem);
    EscritorJson j([&novo](QByteArrayView pedaco) { novo.Escreve(pedaco); });
    EscreveRelatorio(j, relatorio);
    novo.Coloca();
}

namespace {

// A file descriptor, closed on every path.
struct Descritor {
    int fd = -1;
    ~Descritor()
    {
        if (fd >= 0) ::close(fd);
    }
};

[[noreturn]] void FalhaLeitura(const QString& caminho, int erro)
{
    orv::Levanta(erro == ENOENT ? orv::CodigoErro::FicheiroNaoEncontrado : orv::CodigoErro::ErroAcessoFicheiro, kOrigem,
                 QStringLiteral("%1: %2").arg(caminho, QString::fromStdString(std::generic_category().message(erro))));
}

QString NaoRegular(const struct stat& s)
{
    if (S_ISDIR(s.st_mode)) return Razao(8290);
    if (S_ISFIFO(s.st_mode)) return Razao(8291);
    return Razao(8292);
}

// The file's bytes: a regular file only, never waited on, up to the limit.
QByteArray LeFicheiroRelatorio(const QString& caminho)
{
    const QByteArray nome = QFile::encodeName(caminho);
    struct stat s{};
    if (::stat(nome.constData(), &s) != 0) FalhaLeitura(caminho, errno);
    if (!S_ISREG(s.st_mode)) Recusa(caminho, NaoRegular(s));
    // Opened without waiting, and looked at again: what was checked may
    // have been replaced since.
    Descritor d{::open(nome.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (d.fd < 0) FalhaLeitura(caminho, errno);
    if (::fstat(d.fd, &s) != 0) FalhaLeitura(caminho, errno);
    if (!S_ISREG(s.st_mode)) Recusa(caminho, NaoRegular(s));
    const auto demasiado = [&] {
        Recusa(caminho, Razao(8293, {int32_t(kTamanhoMaximoRelatorio / (1024 * 1024))}));
    };
    if (s.st_size > kTamanhoMaximoRelatorio) demasiado();
    QByteArray dados(static_cast<qsizetype>(s.st_size) + 1, Qt::Uninitialized);
    qsizetype lidos = 0;
    for (;;) {
        if (lidos == dados.size()) {
            // It grew since: read on, up to the limit.
            if (lidos > kTamanhoMaximoRelatorio) demasiado();
            dados.resize(std::min<qsizetype>(lidos * 2, kTamanhoMaximoRelatorio + 1));
        }
        const ssize_t n = ::read(d.fd, dados.data() + lidos, static_cast<size_t>(dados.size() - lidos));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) FalhaLeitura(caminho, errno);
        if (n == 0) break;
        lidos += n;
    }
    if (lidos > kTamanhoMaximoRelatorio) demasiado();
    dados.truncate(lidos);
    return dados;
}

// The fields of a report as the README gives them, each checked for its
// type; the first that is not refuses the file, naming where it is.
class LeitorRelatorio {
public:
    explicit LeitorRelatorio(const QString& caminho) : mCaminho(caminho) {}

    [[noreturn]] void Recusa(const QString& onde, const QString& razao) const
    {
        tessaly::Recusa(mCaminho, Razao(8294, {(onde.isEmpty() ? QString() : onde + QStringLiteral(": ")) + razao}));
    }
    QJsonValue Campo(const QJsonObject& o, const QString& onde, const char* chave) const
    {
        const QJsonValue v = o.value(QLatin1StringView(chave));
        if (v.isUndefined()) Recusa(onde, Razao(8296, {QString::fromLatin1(chave)}));
        return v;
    }
    // `tipo`: the text of what it should be.
    [[noreturn]] void Tipo(const QString& onde, const char* chave, int32_t tipo) const
    {
        Recusa(onde, Razao(8297, {QString::fromLatin1(chave), Razao(tipo)}));
    }
    QString Texto(const QJsonObject& o, const QString& onde, const char* chave) const
    {
        const QJsonValue v = Campo(o, onde, chave);
        if (!v.isString()) Tipo(onde, chave, 8298);
        return v.toString();
    }
    std::optional<QString> TextoOuNulo(const QJsonObject& o, const QString& onde, const char* chave) const
    {
        if (Campo(o, onde, chave).isNull()) return std::nullopt;
        return Texto(o, onde, chave);
    }
    bool Logico(const QJsonObject& o, const QString& onde, const char* chave) const
    {
        const QJsonValue v = Campo(o, onde, chave);
        if (!v.isBool()) Tipo(onde, chave, 8299);
        return v.toBool();
    }
    qint64 Inteiro(const QJsonObject& o, const QString& onde, const char* chave, qint64 minimo, qint64 maximo) const
    {
        const QJsonValue v = Campo(o, onde, chave);
        const double d = v.toDouble();
        if (!v.isDouble() || d != std::floor(d) || d < static_cast<double>(minimo) || d > static_cast<double>(maximo))
            Recusa(onde, Razao(8304, {QString::fromLatin1(chave), QString::number(minimo), QString::number(maximo)}));
        return static_cast<qint64>(d);
    }
    std::optional<qint64> InteiroOuNulo(const QJsonObject& o, const QString& onde, const char* chave, qint64 minimo,
                                        qint64 maximo) const
    {
        if (Campo(o, onde, chave).isNull()) return std::nullopt;
        return Inteiro(o, onde, chave, minimo, maximo);
    }
    QJsonObject Objecto(const QJsonObject& o, const QString& onde, const char* chave) const
    {
        const QJsonValue v = Campo(o, onde, chave);
        if (!v.isObject()) Tipo(onde, chave, 8300);
        return v.toObject();
    }
    std::optional<QJsonObject> ObjectoOuNulo(const QJsonObject& o, const QString& onde, const char* chave) const
    {
        if (Campo(o, onde, chave).isNull()) return std::nullopt;
        return Objecto(o, onde, chave);
    }
    // Each element of a list, which must be an object.
    template <typename F>
    void Objectos(const QJsonObject& o, const QString& onde, const char* chave, F&& cada) const
    {
        const QJsonValue v = Campo(o, onde, chave);
        if (!v.isArray()) Tipo(onde, chave, 8301);
        const QJsonArray lista = v.toArray();
        for (qsizetype i = 0; i < lista.size(); ++i) {
            const QString aqui = QStringLiteral("%1%2[%3]").arg(onde.isEmpty() ? QString() : onde + u'.', QLatin1StringView(chave)).arg(i);
            if (!lista[i].isObject()) Recusa(aqui, Razao(8305));
            cada(lista[i].toObject(), aqui);
        }
    }
    void Momento(const QJsonObject& o, const QString& onde, const char* chave) const
    {
        if (!QDateTime::fromString(Texto(o, onde, chave), Qt::ISODateWithMs).isValid())
            Tipo(onde, chave, 8303);
    }

private:
    QString mCaminho;
};

constexpr qint64 kMaiorInteiro = qint64(1) << 53;  // exact in a JSON number

std::optional<int16_t> Ano(const LeitorRelatorio& l, const QJsonObject& o, const QString& onde)
{
    const std::optional<qint64> ano = l.InteiroOuNulo(o, onde, "year", INT16_MIN, INT16_MAX);
    return ano ? std::optional<int16_t>(static_cast<int16_t>(*ano)) : std::nullopt;
}

void LeErro(const LeitorRelatorio& l, const QJsonObject& e, const QString& onde)
{
    l.Texto(e, onde, "description");
    l.InteiroOuNulo(e, onde, "line", 0, kMaiorInteiro);
    l.Inteiro(e, onde, "native", -kMaiorInteiro, kMaiorInteiro);
    l.Texto(e, onde, "severity");
    // Reports written before items had it are read all the same.
    if (e.contains(QLatin1StringView("sqlstate"))) l.TextoOuNulo(e, onde, "sqlstate");
}

void LeRecolha(const LeitorRelatorio& l, const QJsonObject& raiz)
{
    const std::optional<QJsonObject> recolha = l.ObjectoOuNulo(raiz, QString(), "collect");
    if (!recolha) return;
    l.Texto(*recolha, QStringLiteral("collect"), "file");
    l.Objectos(*recolha, QStringLiteral("collect"), "mismatches", [&](const QJsonObject& m, const QString& onde) {
        l.Texto(m, onde, "code");
        Ano(l, m, onde);
        l.Texto(m, onde, "name");
        const QJsonValue colunas = l.Campo(m, onde, "columns");
        if (!colunas.isArray()) l.Tipo(onde, "columns", 8301);
        for (const QJsonValue& c : colunas.toArray())
            if (!c.isString()) l.Tipo(onde, "columns", 8302);
    });
}

void LeParagem(const LeitorRelatorio& l, const QJsonObject& raiz)
{
    const std::optional<QJsonObject> paragem = l.ObjectoOuNulo(raiz, QString(), "stopped");
    if (!paragem) return;
    const QString onde = QStringLiteral("stopped");
    const QString por = l.Texto(*paragem, onde, "by");
    if (por != QLatin1String("user") && por != QLatin1String("error")) l.Tipo(onde, "by", 8310);
    l.Texto(*paragem, onde, "description");
    l.Inteiro(*paragem, onde, "number", -kMaiorInteiro, kMaiorInteiro);
}

}  // namespace

RelatorioLido LeRelatorio(const QString& caminho)
{
    QJsonParseError erro{};
    const QJsonDocument documento = QJsonDocument::fromJson(LeFicheiroRelatorio(caminho), &erro);
    if (!documento.isObject()) Recusa(caminho, Razao(8295, {erro.errorString()}));
    const QJsonObject raiz = documento.object();
    const LeitorRelatorio l(caminho);
    const QString topo;

    RelatorioLido lido;
    lido.versao = l.Texto(raiz, topo, "release");
    if (const std::optional<qint64> linha = l.InteiroOuNulo(raiz, topo, "line", 0, INT32_MAX)) lido.linha = static_cast<int32_t>(*linha);
    l.Texto(raiz, topo, "entry");
    lido.instancia = l.Texto(raiz, topo, "instance");
    const bool ensaio = l.Logico(raiz, topo, "dry_run");
    l.Momento(raiz, topo, "started");
    l.Momento(raiz, topo, "ended");
    LeParagem(l, raiz);
    LeRecolha(l, raiz);

    std::vector<int> contas(std::size(kDesfechos), 0);
    qint64 empresas = 0;
    l.Objectos(raiz, topo, "companies", [&](const QJsonObject& e, const QString& onde) {
        ++empresas;
        EmpresaDaChave chave{l.Texto(e, onde, "code"), Ano(l, e, onde)};
        l.Texto(e, onde, "name");
        l.TextoOuNulo(e, onde, "database");
        l.Inteiro(e, onde, "duration_ms", 0, kMaiorInteiro);
        l.Objectos(e, onde, "errors", [&](const QJsonObject& erroEmpresa, const QString& aqui) { LeErro(l, erroEmpresa, aqui); });
        const QString desfecho = l.Texto(e, onde, "outcome");
        const auto d = std::find_if(std::begin(kDesfechos), std::end(kDesfechos),
                                    [&](const NomeDesfecho& n) { return n.nome == desfecho && DoModo(n, ensaio); });
        if (d == std::end(kDesfechos)) l.Recusa(onde, Razao(8306, {desfecho}));
        ++contas[static_cast<std::size_t>(d - std::begin(kDesfechos))];
        if (d->porExecutar) lido.porExecutar.push_back(chave);
        if (d->desfecho == Desfecho::Desconhecido) lido.desconhecidas.push_back(chave);
    });

    // A run that stopped before it listed its companies names none to run
    // again: that is not "nothing failed".
    lido.paradoSemEmpresas = empresas == 0 && raiz.value("stopped").isObject();

    // The totals must be those of its companies: a report that disagrees
    // with itself is damaged.
    const QJsonObject totais = l.Objecto(raiz, topo, "totals");
    const QString ondeTotais = QStringLiteral("totals");
    if (l.Inteiro(totais, ondeTotais, "companies", 0, kMaiorInteiro) != empresas)
        l.Recusa(ondeTotais, Razao(8307));
    for (std::size_t i = 0; i < std::size(kDesfechos); ++i) {
        if (!DoModo(kDesfechos[i], ensaio)) continue;
        const QByteArray chave = kDesfechos[i].nome.toString().toLatin1();
        if (l.Inteiro(totais, ondeTotais, chave.constData(), 0, kMaiorInteiro) != contas[i])
            l.Recusa(ondeTotais, Razao(8308, {QString(kDesfechos[i].nome)}));
    }
    if (ensaio) Recusa(caminho, Razao(8309));
    return lido;
}

}  // namespace tessaly
