#include "tessaly/core/report/RelatorioJson.h"

#include "contract/Erro.h"
#include "tessaly/core/log/SubstituiFicheiro.h"
#include "tessaly/core/report/EscritorJson.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace tessaly {

namespace {

const QString kOrigem = QStringLiteral("tessaly-run");

QString NomeDesfecho(Desfecho d)
{
    switch (d) {
    case Desfecho::Sucesso: return QStringLiteral("succeeded");
    case Desfecho::Falha: return QStringLiteral("failed");
    case Desfecho::NaoExecutada: return QStringLiteral("not_run");
    case Desfecho::Alcancavel: return QStringLiteral("reachable");
    case Desfecho::Inalcancavel: return QStringLiteral("unreachable");
    }
    return QString();
}

// Bytes enough for the whole document, so that it grows once: what a
// company's entry takes beside its texts, and the texts themselves (more
// than their UTF-16 length only when they hold escapes or non-ASCII).
qsizetype Reserva(const Relatorio& r)
{
    qsizetype bytes = 1024 + r.recolha.size() + r.entrada.size() + r.instancia.size() +
                      (r.paragem ? r.paragem->descricao.size() : 0);
    for (const EmpresaRelatorio& e : r.empresas) {
        bytes += 320 + e.codigo.size() + e.nome.size() + e.baseDados.size();
        for (const ErroEmpresa& erro : e.erros) bytes += 160 + erro.descricao.size();
        if (e.outrasColunas)
            for (const QString& coluna : *e.outrasColunas) bytes += 24 + coluna.size();
    }
    return bytes;
}

void EscreveErro(EscritorJson& j, const ErroEmpresa& e)
{
    j.AbreObjecto();
    j.Chave("description").Texto(e.descricao);
    j.Chave("line").Opcional(LinhaDe(e.descricao));
    j.Chave("native").Inteiro(e.nativo);
    j.Chave("severity").Texto(GravidadeDe(e.descricao));
    j.FechaObjecto();
}

void EscreveEmpresa(EscritorJson& j, const EmpresaRelatorio& e)
{
    j.AbreObjecto();
    j.Chave("code").Texto(e.codigo);
    j.Chave("database");
    if (e.baseDados.isEmpty()) j.Nulo();
    else j.Texto(e.baseDados);
    j.Chave("duration_ms").Inteiro(e.milissegundos);
    j.Chave("errors").AbreLista();
    for (const ErroEmpresa& erro : e.erros) EscreveErro(j, erro);
    j.FechaLista();
    j.Chave("name").Texto(e.nome);
    j.Chave("outcome").Texto(NomeDesfecho(e.desfecho));
    j.Chave("year").Opcional(e.ano);
    j.FechaObjecto();
}

// The gathering: its file, and the companies left out of it.
void EscreveRecolha(EscritorJson& j, const Relatorio& r)
{
    if (r.recolha.isEmpty()) return j.Nulo();
    j.AbreObjecto();
    j.Chave("file").Texto(r.recolha);
    j.Chave("mismatches").AbreLista();
    for (const EmpresaRelatorio& e : r.empresas) {
        if (!e.outrasColunas) continue;
        j.AbreObjecto();
        j.Chave("code").Texto(e.codigo);
        j.Chave("columns").AbreLista();
        for (const QString& coluna : *e.outrasColunas) j.Texto(coluna);
        j.FechaLista();
        j.Chave("name").Texto(e.nome);
        j.Chave("year").Opcional(e.ano);
        j.FechaObjecto();
    }
    j.FechaLista();
    j.FechaObjecto();
}

void EscreveParagem(EscritorJson& j, const Relatorio& r)
{
    if (!r.paragem) return j.Nulo();
    j.AbreObjecto();
    j.Chave("by").Texto(r.paradaUtilizador ? QStringLiteral("user") : QStringLiteral("error"));
    j.Chave("description").Texto(r.paragem->descricao);
    j.Chave("number").Inteiro(r.paragem->nativo);
    j.FechaObjecto();
}

void EscreveTotais(EscritorJson& j, const Relatorio& r)
{
    j.AbreObjecto();
    j.Chave("companies").Inteiro(static_cast<qint64>(r.empresas.size()));
    if (!r.ensaio) j.Chave("failed").Inteiro(ContaDesfecho(r, Desfecho::Falha));
    j.Chave("not_run").Inteiro(ContaDesfecho(r, Desfecho::NaoExecutada));
    if (r.ensaio) {
        j.Chave("reachable").Inteiro(ContaDesfecho(r, Desfecho::Alcancavel));
        j.Chave("unreachable").Inteiro(ContaDesfecho(r, Desfecho::Inalcancavel));
    } else {
        j.Chave("succeeded").Inteiro(ContaDesfecho(r, Desfecho::Sucesso));
    }
    j.FechaObjecto();
}

[[noreturn]] void Recusa(const QString& caminho, const QString& razao)
{
    orv::Levanta(orv::CodigoErro::TiposIncompativeis, kOrigem, QStringLiteral("%1: %2").arg(caminho, razao));
}

}  // namespace

QString GravidadeDe(const QString& descricao)
{
    static const QRegularExpression kGravidade(QStringLiteral("^(WARNING|NOTICE|INFO|LOG|DEBUG|FATAL|PANIC): "));
    const QRegularExpressionMatch m = kGravidade.match(descricao);
    return m.hasMatch() ? m.captured(1).toLower() : QStringLiteral("error");
}

std::optional<int> LinhaDe(const QString& descricao)
{
    static const QRegularExpression kLinha(QStringLiteral(" \\(line (\\d+)\\)"));
    std::optional<int> linha;
    for (const QRegularExpressionMatch& m : kLinha.globalMatch(descricao)) linha = m.captured(1).toInt();
    return linha;
}

int ContaDesfecho(const Relatorio& r, Desfecho desfecho)
{
    int conta = 0;
    for (const EmpresaRelatorio& e : r.empresas) conta += e.desfecho == desfecho;
    return conta;
}

namespace {

// Written straight, keys in QJsonObject's order, as QJsonDocument::Indented
// would write the same object: building it as QJsonObjects cost more than
// the rest of a company's run in the window.
QByteArray EscreveRelatorio(EscritorJson& j, const Relatorio& r)
{
    j.AbreObjecto();
    j.Chave("collect");
    EscreveRecolha(j, r);
    j.Chave("companies").AbreLista();
    for (const EmpresaRelatorio& e : r.empresas) EscreveEmpresa(j, e);
    j.FechaLista();
    j.Chave("dry_run").Logico(r.ensaio);
    j.Chave("ended").Texto(r.fim.toUTC().toString(Qt::ISODateWithMs));
    j.Chave("entry").Texto(r.entrada);
    j.Chave("instance").Texto(r.instancia);
    j.Chave("line").Opcional(r.linha);
    j.Chave("release").Texto(r.versao);
    j.Chave("started").Texto(r.inicio.toUTC().toString(Qt::ISODateWithMs));
    j.Chave("stopped");
    EscreveParagem(j, r);
    j.Chave("totals");
    EscreveTotais(j, r);
    j.FechaObjecto();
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
    // Into the new file piece by piece: the report of a run over many
    // companies is never held whole beside the run's own record of them.
    TessalyLog::FicheiroSubstituto novo(caminho, kOrigem);
    EscritorJson j([&novo](QByteArrayView pedaco) { novo.Escreve(pedaco); });
    EscreveRelatorio(j, relatorio);
    novo.Coloca();
}

RelatorioLido LeRelatorio(const QString& caminho)
{
    QFile ficheiro(caminho);
    if (!ficheiro.open(QIODevice::ReadOnly))
        orv::Levanta(orv::CodigoErro::FicheiroNaoEncontrado, kOrigem,
                     QStringLiteral("%1: %2").arg(caminho, ficheiro.errorString()));
    QJsonParseError erro{};
    const QJsonDocument documento = QJsonDocument::fromJson(ficheiro.readAll(), &erro);
    if (!documento.isObject()) Recusa(caminho, QStringLiteral("not a report (%1)").arg(erro.errorString()));
    const QJsonObject raiz = documento.object();
    if (!raiz.value("release").isString() || !raiz.value("instance").isString() || !raiz.value("companies").isArray())
        Recusa(caminho, QStringLiteral("not a report of tessaly-run"));
    if (raiz.value("dry_run").toBool()) Recusa(caminho, QStringLiteral("a pre-flight's report runs nothing to re-run"));
    RelatorioLido lido;
    lido.versao = raiz.value("release").toString();
    if (raiz.value("line").isDouble()) lido.linha = raiz.value("line").toInt();
    lido.instancia = raiz.value("instance").toString();
    lido.paradoSemEmpresas = raiz.value("companies").toArray().isEmpty() && raiz.value("stopped").isObject();
    for (const QJsonValue& v : raiz.value("companies").toArray()) {
        const QJsonObject e = v.toObject();
        if (!e.value("code").isString() || !e.value("outcome").isString())
            Recusa(caminho, QStringLiteral("a company without its code or outcome"));
        const QString desfecho = e.value("outcome").toString();
        if (desfecho == QLatin1String("succeeded")) continue;
        if (desfecho != QLatin1String("failed") && desfecho != QLatin1String("not_run"))
            Recusa(caminho, QStringLiteral("unknown outcome \"%1\"").arg(desfecho));
        EmpresaDaChave chave{e.value("code").toString(), std::nullopt};
        if (e.value("year").isDouble()) chave.ano = static_cast<int16_t>(e.value("year").toInt());
        lido.porExecutar.push_back(chave);
    }
    return lido;
}

}  // namespace tessaly
