#include "tessaly/core/report/RelatorioJson.h"

#include "contract/Erro.h"
#include "tessaly/core/log/SubstituiFicheiro.h"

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

QJsonValue Opcional(const std::optional<int32_t>& valor)
{
    return valor ? QJsonValue(*valor) : QJsonValue(QJsonValue::Null);
}

QJsonObject Erro(const ErroEmpresa& e)
{
    const std::optional<int> linha = LinhaDe(e.descricao);
    return {{"native", e.nativo},
            {"description", e.descricao},
            {"severity", GravidadeDe(e.descricao)},
            {"line", linha ? QJsonValue(*linha) : QJsonValue(QJsonValue::Null)}};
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

QByteArray RelatorioEmJson(const Relatorio& r)
{
    QJsonArray empresas;
    for (const EmpresaRelatorio& e : r.empresas) {
        QJsonArray erros;
        for (const ErroEmpresa& erro : e.erros) erros.append(Erro(erro));
        empresas.append(QJsonObject{
            {"code", e.codigo},
            {"year", e.ano ? QJsonValue(*e.ano) : QJsonValue(QJsonValue::Null)},
            {"name", e.nome},
            {"database", e.baseDados.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(e.baseDados)},
            {"outcome", NomeDesfecho(e.desfecho)},
            {"errors", erros},
            {"duration_ms", e.milissegundos},
        });
    }
    QJsonObject totais{{"companies", static_cast<int>(r.empresas.size())},
                       {"not_run", ContaDesfecho(r, Desfecho::NaoExecutada)}};
    if (r.ensaio) {
        totais["reachable"] = ContaDesfecho(r, Desfecho::Alcancavel);
        totais["unreachable"] = ContaDesfecho(r, Desfecho::Inalcancavel);
    } else {
        totais["succeeded"] = ContaDesfecho(r, Desfecho::Sucesso);
        totais["failed"] = ContaDesfecho(r, Desfecho::Falha);
    }
    // The gathering: its file, and the companies left out of it.
    QJsonValue recolha(QJsonValue::Null);
    if (!r.recolha.isEmpty()) {
        QJsonArray diferentes;
        for (const EmpresaRelatorio& e : r.empresas)
            if (e.outrasColunas)
                diferentes.append(QJsonObject{{"code", e.codigo},
                                              {"year", e.ano ? QJsonValue(*e.ano) : QJsonValue(QJsonValue::Null)},
                                              {"name", e.nome},
                                              {"columns", QJsonArray::fromStringList(*e.outrasColunas)}});
        recolha = QJsonObject{{"file", r.recolha}, {"mismatches", diferentes}};
    }
    QJsonValue paragem(QJsonValue::Null);
    if (r.paragem)
        paragem = QJsonObject{{"by", r.paradaUtilizador ? QStringLiteral("user") : QStringLiteral("error")},
                              {"number", r.paragem->nativo},
                              {"description", r.paragem->descricao}};
    const QJsonObject raiz{
        {"release", r.versao},
        {"line", Opcional(r.linha)},
        {"entry", r.entrada},
        {"instance", r.instancia},
        {"dry_run", r.ensaio},
        {"started", r.inicio.toUTC().toString(Qt::ISODateWithMs)},
        {"ended", r.fim.toUTC().toString(Qt::ISODateWithMs)},
        {"stopped", paragem},
        {"companies", empresas},
        {"totals", totais},
        {"collect", recolha},
    };
    return QJsonDocument(raiz).toJson(QJsonDocument::Indented);
}

void GravaRelatorio(const QString& caminho, const Relatorio& relatorio)
{
    TessalyLog::SubstituiFicheiro(caminho, RelatorioEmJson(relatorio), kOrigem);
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
