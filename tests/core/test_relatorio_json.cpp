// The run's report as written: the same document, byte for byte, that the
// report built as QJsonObjects and laid out by QJsonDocument::Indented gave
// (that construction is kept here as the reference), over awkward values.
#include "tessaly/core/report/RelatorioJson.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {

QString NomeDesfecho(Desfecho d)
{
    switch (d) {
    case Desfecho::Sucesso: return "succeeded";
    case Desfecho::Falha: return "failed";
    case Desfecho::NaoExecutada: return "not_run";
    case Desfecho::Alcancavel: return "reachable";
    case Desfecho::Inalcancavel: return "unreachable";
    }
    return QString();
}

template <typename T>
QJsonValue Opcional(const std::optional<T>& valor)
{
    return valor ? QJsonValue(*valor) : QJsonValue(QJsonValue::Null);
}

// The report as QJsonObjects, the way it was built before it was written
// straight.
QByteArray Referencia(const Relatorio& r)
{
    QJsonArray empresas;
    for (const EmpresaRelatorio& e : r.empresas) {
        QJsonArray erros;
        for (const ErroEmpresa& erro : e.erros)
            erros.append(QJsonObject{{"native", erro.nativo},
                                     {"description", erro.descricao},
                                     {"severity", GravidadeDe(erro.descricao)},
                                     {"line", Opcional(LinhaDe(erro.descricao))}});
        empresas.append(QJsonObject{
            {"code", e.codigo},
            {"year", Opcional(e.ano)},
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
    QJsonValue recolha(QJsonValue::Null);
    if (!r.recolha.isEmpty()) {
        QJsonArray diferentes;
        for (const EmpresaRelatorio& e : r.empresas)
            if (e.outrasColunas)
                diferentes.append(QJsonObject{{"code", e.codigo},
                                              {"year", Opcional(e.ano)},
                                              {"name", e.nome},
                                              {"columns", QJsonArray::fromStringList(*e.outrasColunas)}});
        QJsonValue falha(QJsonValue::Null);
        if (r.falhaRecolha)
            falha = QJsonObject{{"number", r.falhaRecolha->nativo}, {"description", r.falhaRecolha->descricao}};
        recolha = QJsonObject{
            {"file", r.recolha}, {"written", r.recolhaEscrita}, {"error", falha}, {"mismatches", diferentes}};
    }
    QJsonValue paragem(QJsonValue::Null);
    if (r.paragem)
        paragem = QJsonObject{{"by", r.paradaUtilizador ? "user" : "error"},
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

EmpresaRelatorio Empresa(const QString& codigo, std::optional<int16_t> ano, const QString& nome,
                         const QString& baseDados, Desfecho desfecho, std::vector<ErroEmpresa> erros = {},
                         qint64 milissegundos = 0, std::optional<QStringList> outrasColunas = std::nullopt)
{
    return {codigo, ano, nome, baseDados, desfecho, std::move(erros), milissegundos, std::move(outrasColunas)};
}

// A stopped run that gathered rows, its texts as awkward as texts get:
// quotes, backslashes, control characters, non-ASCII and non-BMP letters.
Relatorio Parado(const QString& controlos)
{
    Relatorio r;
    r.versao = "A6";
    r.entrada = "Contabilidade \"Plus\" \\ C:\\dados";
    r.instancia = "LIVROS é 日本";
    r.inicio = QDateTime(QDate(2026, 3, 1), QTime(23, 59, 58, 7), QTimeZone(3600));
    r.fim = QDateTime(QDate(2026, 3, 2), QTime(0, 0, 1), QTimeZone::utc());
    r.paragem = ErroEmpresa{-2147483647 - 1, "FATAL: parado\r\n\tpor \"alguém\" 😀 (line 9)"};
    r.paradaUtilizador = true;
    r.recolha = "/tmp/linhas \"x\"\\y.csv";
    r.falhaRecolha = ErroEmpresa{61, "Disk full: /tmp/linhas \"x\" " + controlos};
    r.empresas = {
        Empresa("A\"1", 2025, "Olá \\ 日本 𝄞 " + controlos, "C:\\dados\\QVXA1.sqlite", Desfecho::Sucesso,
                {{0, "WARNING: column \"x\" (line 3)"}}, 12, QStringList{"a\"b", "ç", ""}),
        Empresa("002", std::nullopt, "", "", Desfecho::Falha,
                {{-1, "ERROR: x (line 2) then (line 14)"}, {2147483647, "NOTICE: " + controlos}, {7, ""}},
                9007199254740993),
        Empresa("003", -1, "Três", "QVX003", Desfecho::NaoExecutada, {}, 0, QStringList{}),
        Empresa("004", 2026, "Quatro", "QVX004", Desfecho::Falha, {{42, "INFO: nada"}}, -5),
    };
    return r;
}

Relatorio Ensaio()
{
    Relatorio r;
    r.versao = "C1";
    r.linha = 3;
    r.entrada = "Terceira";
    r.instancia = "CONTAB";
    r.ensaio = true;
    r.inicio = r.fim = QDateTime(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());
    r.empresas = {Empresa("ABC", 2025, "Alfa", "QVXABC2025", Desfecho::Alcancavel),
                  Empresa("ABC", 2026, "Alfa", "", Desfecho::Inalcancavel, {{14, "unable to open (line 1)"}}),
                  Empresa("XYZ", 2025, "Xis", "", Desfecho::NaoExecutada)};
    return r;
}

TEST(RelatorioJson, IsTheDocumentQJsonDocumentWroteForTheSameReport)
{
    // Control characters JSON writes as \u00XX, as the gathering writes them,
    // and the two Qt writes in short forms instead (\b, \f): the same strings
    // once read, other bytes.
    const QString controlos = QString("\x01 \x1f \x7f \n \r \t ") + QChar(0) + " \u2028";
    const QString curtos = controlos + " \b \f";
    const struct Caso {
        const char* nome;
        Relatorio relatorio;
        bool mesmosBytes;
    } casos[] = {
        {"a stopped run that gathered rows", Parado(controlos), true},
        {"with \\b and \\f", Parado(curtos), false},
        {"a pre-flight on a line", Ensaio(), true},
        {"no company, no times", Relatorio{}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QByteArray escrito = RelatorioEmJson(c.relatorio);
        const QByteArray referencia = Referencia(c.relatorio);
        QJsonParseError erro{};
        const QJsonDocument lido = QJsonDocument::fromJson(escrito, &erro);
        ASSERT_EQ(erro.error, QJsonParseError::NoError) << erro.errorString().toStdString() << "\n"
                                                        << escrito.toStdString();
        EXPECT_EQ(lido, QJsonDocument::fromJson(referencia));
        if (c.mesmosBytes) {
            EXPECT_EQ(escrito.toStdString(), referencia.toStdString());
        }
    }
    // The texts that matter come back whole, beyond the BMP included.
    const QJsonObject lido = QJsonDocument::fromJson(RelatorioEmJson(Parado(curtos))).object();
    const QJsonArray empresas = lido["companies"].toArray();
    EXPECT_EQ(empresas[0]["name"].toString(), "Olá \\ 日本 𝄞 " + curtos);
    EXPECT_EQ(empresas[1]["errors"][1]["description"].toString(), "NOTICE: " + curtos);
    EXPECT_EQ(lido["stopped"]["number"].toInteger(), -2147483647 - 1);
    EXPECT_EQ(empresas[1]["duration_ms"].toInteger(), 9007199254740993);
}

// A report over thousands of companies goes to its file in pieces: the file
// holds exactly the document written whole, the pieces' seams included.
TEST(RelatorioJson, AReportWrittenToItsFileInPiecesIsTheWholeDocument)
{
    const QString controlos = QString("\x01 \n ") + QChar(0);
    Relatorio r = Parado(controlos);
    const std::vector<EmpresaRelatorio> modelo = r.empresas;
    for (int i = 0; i < 3000; ++i) {
        EmpresaRelatorio e = modelo[static_cast<size_t>(i) % modelo.size()];
        e.codigo += QString::number(i);
        r.empresas.push_back(std::move(e));
    }
    const QByteArray inteiro = RelatorioEmJson(r);
    ASSERT_GT(inteiro.size(), 1024 * 1024);
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString caminho = pasta.filePath("Tessaly.json");
    GravaRelatorio(caminho, r);
    QFile ficheiro(caminho);
    ASSERT_TRUE(ficheiro.open(QIODevice::ReadOnly));
    EXPECT_EQ(ficheiro.readAll().toStdString(), inteiro.toStdString());
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Tessaly.json"});
}

}  // namespace
