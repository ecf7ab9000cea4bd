// The run's report as written: the same document, byte for byte, that the
// report built as QJsonObjects and laid out by QJsonDocument::Indented gave
// (that construction is kept here as the reference), over awkward values.
#include "contract/Erro.h"
#include "platform/components/Componentes.h"
#include "tessaly/core/common/basSubs.h"
#include "tessaly/core/report/RelatorioJson.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimeZone>
#include <functional>
#include <variant>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tessaly;

namespace {

// The reference spells the outcomes itself, so a name changed in the writer alone shows up as a
// difference in the comparison. There is no default label: a value outside the enumerators falls
// out of the switch and gives an empty text.
QString NomeDesfecho(Desfecho d)
{
    switch (d) {
    case Desfecho::Sucesso: return "succeeded";
    case Desfecho::Falha: return "failed";
    case Desfecho::NaoExecutada: return "not_run";
    case Desfecho::Alcancavel: return "reachable";
    case Desfecho::Inalcancavel: return "unreachable";
    case Desfecho::Desconhecido: return "unknown";
    }
    return QString();
}

// An absent value stays in the document as a null under its key, not as a missing key: a company
// with no year gives "year": null, one with 2025 gives "year": 2025.
template <typename T>
QJsonValue Opcional(const std::optional<T>& valor)
{
    return valor ? QJsonValue(*valor) : QJsonValue(QJsonValue::Null);
}

// The report as QJsonObjects, the way it was built before it was written
// straight.
QByteArray Referencia(const Relatorio& r)
{
    // QJsonObject keeps its keys sorted, so the order of the pairs in the initializers below has
    // no effect on the text. The writer has to emit its keys in that sorted order for the bytes to
    // agree, while the arrays keep the order of the report's vectors.
    QJsonArray empresas;
    for (const DesfechoEmpresa& e : r.empresas) {
        QJsonArray erros;
        // An empty severity is written as "error" and any other in lower case (WARNING becomes
        // "warning"). An empty SQLSTATE becomes null, but "00000" is kept as a text.
        for (const ErroEmpresa& erro : e.erros)
            erros.append(QJsonObject{{"native", erro.nativo},
                                     {"description", erro.descricao},
                                     {"severity", erro.gravidade.isEmpty() ? "error" : erro.gravidade.toLower()},
                                     {"sqlstate", erro.sqlState.isEmpty() ? QJsonValue(QJsonValue::Null)
                                                                          : QJsonValue(erro.sqlState)},
                                     {"line", Opcional(erro.linha)}});
        // A company without a database has null there, whereas an empty name stays an empty
        // string.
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
    // These two totals are in both kinds of report. The other keys depend on the kind of run, so a
    // reader cannot expect "failed" in a pre-flight or "reachable" in a real run.
    QJsonObject totais{{"companies", static_cast<int>(r.empresas.size())},
                       {"not_run", ContaDesfecho(r, Desfecho::NaoExecutada)}};
    // For the pre-flight built by Ensaio this gives companies 3, not_run 1, reachable 1 and
    // unreachable 1. For Parado the other branch gives companies 5, not_run 1, succeeded 1, failed
    // 2 and unknown 1.
    if (r.ensaio) {
        totais["reachable"] = ContaDesfecho(r, Desfecho::Alcancavel);
        totais["unreachable"] = ContaDesfecho(r, Desfecho::Inalcancavel);
    } else {
        totais["succeeded"] = ContaDesfecho(r, Desfecho::Sucesso);
        totais["failed"] = ContaDesfecho(r, Desfecho::Falha);
        totais["unknown"] = ContaDesfecho(r, Desfecho::Desconhecido);
    }
    // An empty path means that no rows were gathered, and the whole "collect" value is then null,
    // whatever the other gathering fields hold.
    QJsonValue recolha(QJsonValue::Null);
    if (!r.recolha.isEmpty()) {
        QJsonArray diferentes;
        // What counts is whether the list is present, not whether it has names in it. In Parado
        // the first company (three columns) and "003" (an empty list) both become mismatches; the
        // other three have no list and are left out.
        for (const DesfechoEmpresa& e : r.empresas)
            if (e.outrasColunas)
                diferentes.append(QJsonObject{{"code", e.codigo},
                                              {"year", Opcional(e.ano)},
                                              {"name", e.nome},
                                              {"columns", QJsonArray::fromStringList(*e.outrasColunas)}});
        // A gathering that did not fail still has its "error" key, with null in it.
        QJsonValue falha(QJsonValue::Null);
        if (r.falhaRecolha)
            falha = QJsonObject{{"number", r.falhaRecolha->nativo}, {"description", r.falhaRecolha->descricao}};
        QJsonArray alteradas;
        for (const ColunaAlterada& a : r.colunasAlteradas) alteradas.append(QJsonObject{{"column", a.coluna}, {"type", a.tipo}});
        recolha = QJsonObject{{"file", r.recolha},
                              {"written", r.recolhaEscrita},
                              {"error", falha},
                              {"altered", alteradas},
                              {"mismatches", diferentes}};
    }
    // Without a stop this stays null; paradaUtilizador is looked at only when there is one, to
    // tell "user" from "error".
    QJsonValue paragem(QJsonValue::Null);
    if (r.paragem)
        paragem = QJsonObject{{"by", r.paradaUtilizador ? "user" : "error"},
                              {"number", r.paragem->nativo},
                              {"description", r.paragem->descricao}};
    // Times are turned to UTC before they are written, with milliseconds: 23:59:58.007 at one hour
    // east comes out as 22:59:58.007Z. An invalid time gives an empty string, which is how a
    // report with no times looks.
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

// The defaults describe a company without errors, without a duration and without a list of other
// columns. That last default is not the same as passing QStringList{}, which Referencia reports as
// a mismatch with no names.
DesfechoEmpresa Empresa(const QString& codigo, std::optional<int16_t> ano, const QString& nome,
                         const QString& baseDados, Desfecho desfecho, std::vector<ErroEmpresa> erros = {},
                         qint64 milissegundos = 0, std::optional<QStringList> outrasColunas = std::nullopt)
{
    DesfechoEmpresa e;
    e.codigo = codigo;
    e.ano = ano;
    e.nome = nome;
    e.baseDados = baseDados;
    e.desfecho = desfecho;
    e.erros = std::move(erros);
    e.milissegundos = milissegundos;
    e.outrasColunas = std::move(outrasColunas);
    return e;
}

// A stopped run that gathered rows, its texts as awkward as texts get:
// quotes, backslashes, control characters, non-ASCII and non-BMP letters.
Relatorio Parado(const QString& controlos)
{
    Relatorio r;
    r.versao = "A6";
    r.entrada = "Contabilidade \"Plus\" \\ C:\\dados";
    r.instancia = "LIVROS é 日本";
    // The start carries an offset and the end is in UTC, so a writer that printed local times
    // would differ from the reference. In UTC the run lasts from 22:59:58.007 to 00:00:01 of the
    // next day.
    r.inicio = QDateTime(QDate(2026, 3, 1), QTime(23, 59, 58, 7), QTimeZone(3600));
    r.fim = QDateTime(QDate(2026, 3, 2), QTime(0, 0, 1), QTimeZone::utc());
    // The lowest 32-bit integer has to be written as a subtraction: 2147483648 does not fit an
    // int, so putting a minus before it would give a wider type.
    r.paragem = ErroEmpresa(-2147483647 - 1, "FATAL: parado\r\n\tpor \"alguém\" 😀 (line 9)");
    r.paradaUtilizador = true;
    r.recolha = "/tmp/linhas \"x\"\\y.csv";
    r.colunasAlteradas = {{"pago", "bool"}, {"dia \"1\"", "date"}};
    r.falhaRecolha = ErroEmpresa(61, "Disk full: /tmp/linhas \"x\" " + controlos);
    // The five companies cover the four outcomes that Referencia counts for a real run, and both
    // ends of several fields: present and absent year, empty name and database, the largest 32-bit
    // error number, a negative duration, and one of 2^53 + 1, which a double cannot hold. Other
    // tests rely on these positions and codes, so a company added or moved here changes what they
    // expect.
    r.empresas = {
        Empresa("A\"1", 2025, "Olá \\ 日本 𝄞 " + controlos, "C:\\dados\\QVXA1.sqlite", Desfecho::Sucesso,
                {ErroEmpresa(0, "column \"x\" é", "01000", "WARNING", 3)}, 12, QStringList{"a\"b", "ç", ""}),
        Empresa("002", std::nullopt, "", "", Desfecho::Falha,
                {ErroEmpresa(-1, "x (line 2) then (line 14)", "", "ERROR", 1),
                 ErroEmpresa(2147483647, "NOTICE: " + controlos, "00000", "NOTICE"), ErroEmpresa(7, "", "", "")},
                9007199254740993),
        Empresa("003", -1, "Três", "QVX003", Desfecho::NaoExecutada, {}, 0, QStringList{}),
        Empresa("004", 2026, "Quatro", "QVX004", Desfecho::Falha, {ErroEmpresa(42, "nada", "", "INFO")}, -5),
        Empresa("005", std::nullopt, "Cinco", "QVX005", Desfecho::Desconhecido),
    };
    return r;
}

// The counterpart of Parado: a pre-flight with one company for each outcome that its totals count.
// It sets the line, and it leaves out the stop and the gathering, so that "stopped" and "collect"
// are written as null.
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
                  Empresa("ABC", 2026, "Alfa", "", Desfecho::Inalcancavel, {ErroEmpresa(14, "unable to open (line 1)")}),
                  Empresa("XYZ", 2025, "Xis", "", Desfecho::NaoExecutada)};
    return r;
}

TEST(RelatorioJson, IsTheDocumentQJsonDocumentWroteForTheSameReport)
{
    // Control characters JSON writes as \u00XX, as the gathering writes them,
    // and the two Qt writes in short forms instead (\b, \f): the same strings
    // once read, other bytes.
    const QString controlos = QString("\x01 \x1f \x7f \n \r \t ") + QChar(0) + " \u2028";
    // Kept apart from the first text because these two characters alone decide whether the bytes
    // can be compared or only the values read back.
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
    // Each report is checked twice: its text must parse to the same document as the reference, and
    // then, unless the case says otherwise, it must also be the same text. The first check ignores
    // how a character was escaped; the second sees indentation, key order and escapes too.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QByteArray escrito = RelatorioEmJson(c.relatorio);
        const QByteArray referencia = Referencia(c.relatorio);
        QJsonParseError erro{};
        const QJsonDocument lido = QJsonDocument::fromJson(escrito, &erro);
        // This one stops the test, since comparing a text that did not parse would only add a
        // second, less clear failure.
        ASSERT_EQ(erro.error, QJsonParseError::NoError) << erro.errorString().toStdString() << "\n"
                                                        << escrito.toStdString();
        EXPECT_EQ(lido, QJsonDocument::fromJson(referencia));
        if (c.mesmosBytes) {
            EXPECT_EQ(escrito.toStdString(), referencia.toStdString());
        }
    }
    // The texts that matter come back whole, beyond the BMP included.
    const QJsonObject lido = QJsonDocument::fromJson(RelatorioEmJson(Parado(curtos))).object();
    // Lists keep the order of the run, so position 0 is the company whose code is A"1 and position
    // 1 is "002".
    const QJsonArray empresas = lido["companies"].toArray();
    EXPECT_EQ(empresas[0]["name"].toString(), "Olá \\ 日本 𝄞 " + curtos);
    EXPECT_EQ(empresas[1]["errors"][1]["description"].toString(), "NOTICE: " + curtos);
    EXPECT_EQ(lido["stopped"]["number"].toInteger(), -2147483647 - 1);
    // Read as a 64-bit integer: through a double the value would come back as 9007199254740992.
    EXPECT_EQ(empresas[1]["duration_ms"].toInteger(), 9007199254740993);
}

// A report over thousands of companies goes to its file in pieces: the file
// holds exactly the document written whole, the pieces' seams included.
TEST(RelatorioJson, AReportWrittenToItsFileInPiecesIsTheWholeDocument)
{
    // The zero character is added as a QChar because a C string literal would end at it.
    const QString controlos = QString("\x01 \n ") + QChar(0);
    Relatorio r = Parado(controlos);
    // A copy, because the loop appends to r.empresas and growing that vector would move the
    // elements being read. It also keeps the cycle at the original five: i = 7 takes modelo[2], so
    // the code "003" becomes "0037".
    const std::vector<DesfechoEmpresa> modelo = r.empresas;
    for (int i = 0; i < 3000; ++i) {
        DesfechoEmpresa e = modelo[static_cast<size_t>(i) % modelo.size()];
        e.codigo += QString::number(i);
        r.empresas.push_back(std::move(e));
    }
    const QByteArray inteiro = RelatorioEmJson(r);
    // A precondition of the test: a short document could go out in a single piece, and the
    // comparison below would then say nothing about seams.
    ASSERT_GT(inteiro.size(), 1024 * 1024);
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString caminho = pasta.filePath("Tessaly.json");
    GravaRelatorio(caminho, r);
    QFile ficheiro(caminho);
    ASSERT_TRUE(ficheiro.open(QIODevice::ReadOnly));
    EXPECT_EQ(ficheiro.readAll().toStdString(), inteiro.toStdString());
    // Hidden names are listed as well, so that a temporary file left beside the report would make
    // this fail.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Tessaly.json"});
}

// What reading a report back refused: its error, or number 0.
struct Recusa {
    int32_t numero = 0;
    QString descricao;
};
// Turns a refusal into a value that a test can compare. The report is handed over only when the
// reading succeeds, so after a refusal *lido is as the caller left it. Only orv::Erro is caught:
// another exception passes through and fails the test.
Recusa LeRecusado(const QString& caminho, RelatorioLido* lido = nullptr)
{
    // The reasons are resource texts, here in English.
    orv::RegistaComponentes();
    // This is shared by the whole process and is not put back afterwards, so the language stays
    // set for whatever runs next.
    basSubs::lngIdioma = 1033;
    try {
        RelatorioLido r = LeRelatorio(caminho);
        if (lido) *lido = std::move(r);
    } catch (const orv::Erro& e) {
        return {e.Numero(), e.Descricao()};
    }
    return {};
}

// A run's report as a run writes it, with a stop, gathered rows and errors.
QJsonObject Lido()
{
    // Companies 1 and 3 have durations that do not suit a report meant to be read back: 2^53 + 1,
    // more than a double holds exactly, and -5, below the 0 that the reader asks for. Without the
    // change, the refusal of -5 would hide the faults that the cases put in on purpose.
    Relatorio r = Parado("x");
    r.empresas[1].milissegundos = 9;
    r.empresas[3].milissegundos = 5;
    return QJsonDocument::fromJson(RelatorioEmJson(r)).object();
}

// Changes one value at a path of keys and list positions ("companies", 0, "year").
void Muda(QJsonObject& raiz, const std::vector<std::variant<const char*, int>>& caminho, const QJsonValue& valor)
{
    // The JSON values reached on the way down are copies, so each level changes its own copy and
    // returns it for its parent to store. For {"companies", 0, "year"} the calls go object, list,
    // object, and the fourth returns the new value. It is a std::function because a lambda cannot
    // call itself by name.
    const std::function<QJsonValue(const QJsonValue&, std::size_t)> muda = [&](const QJsonValue& v, std::size_t i) -> QJsonValue {
        if (i == caminho.size()) return valor;
        if (std::holds_alternative<int>(caminho[i])) {
            QJsonArray a = v.toArray();
            const int n = std::get<int>(caminho[i]);
            // The position has to exist already: nothing here makes the list longer.
            a[n] = muda(a[n], i + 1);
            return a;
        }
        QJsonObject o = v.toObject();
        const QString chave = QString::fromLatin1(std::get<const char*>(caminho[i]));
        // An undefined value at the end of the path takes the key out, which is how the cases make
        // a missing field. This holds for keys only, not for positions in a list.
        if (i + 1 == caminho.size() && valor.isUndefined()) o.remove(chave);
        else o[chave] = muda(o[chave], i + 1);
        return o;
    };
    raiz = muda(raiz, 0).toObject();
}

// Of the five companies, "001"-like successes and the one whose outcome is unknown are not listed;
// the two that failed and the one not run are.
TEST(RelatorioJson, AReportReadBackListsWhatFailedOrWasNotRunInRunOrder)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath("r.json");
    {
        // An item written before items had a SQLSTATE is read all the same.
        QJsonObject raiz = Lido();
        Muda(raiz, {"companies", 1, "errors", 1, "sqlstate"}, QJsonValue(QJsonValue::Undefined));
        // The file is closed at the end of this block, so its contents are written out before they
        // are read back.
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(raiz).toJson());
    }
    RelatorioLido lido;
    const Recusa r = LeRecusado(caminho, &lido);
    ASSERT_EQ(r.numero, 0) << r.descricao.toStdString();
    EXPECT_EQ(lido.versao, "A6");
    EXPECT_EQ(lido.instancia, "LIVROS é 日本");
    ASSERT_EQ(lido.porExecutar.size(), 3u);
    EXPECT_EQ(lido.porExecutar[0].codigo, "002");
    EXPECT_EQ(lido.porExecutar[1].codigo, "003");
    // A year of -1 is a value like another and must not be confused with having no year.
    EXPECT_EQ(lido.porExecutar[1].ano, std::optional<int16_t>(-1));
    EXPECT_EQ(lido.porExecutar[2].codigo, "004");
}

// Every field has the type the README gives it, every outcome is one a run
// gives, and the totals are its companies': else the file is no report, and
// the reason names the field.
TEST(RelatorioJson, AReportWhoseFieldsAreNotOfTheirTypesIsRefused)
{
    const QJsonValue falta(QJsonValue::Undefined);
    using C = std::vector<std::variant<const char*, int>>;
    // Each row breaks one value and gives the part of the reason that must name it, with the place
    // in front when the field is nested. Some values have the right type and are refused for other
    // causes: 40000 does not fit 16 bits, "reachable" belongs to a pre-flight, and 7 failures
    // disagree with the two in the list.
    const struct Caso {
        C campo;
        QJsonValue valor;
        const char* razao;
    } casos[] = {
        {{"dry_run"}, "yes", "\"dry_run\" is not true or false"},
        {{"dry_run"}, falta, "\"dry_run\" is missing"},
        {{"release"}, 6, "\"release\" is not a string"},
        {{"line"}, "0", "\"line\" is not an integer"},
        {{"line"}, 1.5, "\"line\" is not an integer"},
        {{"instance"}, QJsonValue::Null, "\"instance\" is not a string"},
        {{"entry"}, falta, "\"entry\" is missing"},
        {{"started"}, "yesterday", "\"started\" is not a date and time"},
        {{"ended"}, 5, "\"ended\" is not a string"},
        {{"stopped"}, "user", "\"stopped\" is not an object"},
        {{"stopped", "by"}, "someone", "stopped: \"by\" is not \"user\" or \"error\""},
        {{"stopped", "number"}, "1", "stopped: \"number\" is not an integer"},
        {{"companies"}, QJsonObject{}, "\"companies\" is not a list"},
        {{"companies", 0}, "001", "companies[0]: not an object"},
        {{"companies", 0, "code"}, 1, "companies[0]: \"code\" is not a string"},
        {{"companies", 0, "year"}, "2025", "companies[0]: \"year\" is not an integer"},
        {{"companies", 0, "year"}, 40000, "companies[0]: \"year\" is not an integer from -32768 to 32767"},
        {{"companies", 1, "name"}, falta, "companies[1]: \"name\" is missing"},
        {{"companies", 1, "database"}, 0, "companies[1]: \"database\" is not a string"},
        {{"companies", 1, "outcome"}, "done", "companies[1]: unknown outcome \"done\""},
        {{"companies", 1, "outcome"}, "reachable", "companies[1]: unknown outcome \"reachable\""},
        {{"companies", 1, "outcome"}, true, "companies[1]: \"outcome\" is not a string"},
        {{"companies", 1, "errors"}, "none", "companies[1]: \"errors\" is not a list"},
        {{"companies", 1, "errors", 0, "native"}, "0", "companies[1].errors[0]: \"native\" is not an integer"},
        {{"companies", 1, "errors", 0, "line"}, "3", "companies[1].errors[0]: \"line\" is not an integer"},
        {{"companies", 1, "errors", 1, "sqlstate"}, 0, "companies[1].errors[1]: \"sqlstate\" is not a string"},
        {{"companies", 1, "duration_ms"}, -1, "companies[1]: \"duration_ms\" is not an integer from 0"},
        {{"totals"}, falta, "\"totals\" is missing"},
        {{"totals", "failed"}, 7, "totals: \"failed\" is not the number of its companies with that outcome"},
        {{"totals", "companies"}, "4", "totals: \"companies\" is not an integer"},
        {{"collect"}, "linhas.csv", "\"collect\" is not an object"},
        {{"collect", "file"}, QJsonValue::Null, "collect: \"file\" is not a string"},
        {{"collect", "mismatches", 0, "columns"}, QJsonArray{1}, "collect.mismatches[0]: \"columns\" is not a list of strings"},
    };
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath("r.json");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.razao);
        // Built anew for each case, so that the faults do not add up and the reason can only come
        // from the value changed here.
        QJsonObject raiz = Lido();
        Muda(raiz, c.campo, c.valor);
        {
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QJsonDocument(raiz).toJson());
        }
        const Recusa r = LeRecusado(caminho);
        EXPECT_EQ(r.numero, orv::CodigoErro::TiposIncompativeis);
        // The message has to start with the file's path, so that the user knows which file was
        // refused, and the reason may be followed by more text.
        EXPECT_TRUE(r.descricao.startsWith(caminho + ": not a Tessaly report (") && r.descricao.contains(c.razao))
            << r.descricao.toStdString();
    }
}

// Only a regular file is read, never waited on, and only up to 64 MB: a
// FIFO (with no writer, which would hold an ordinary open for ever), a
// device, a folder, a file too large, something that is not JSON, a
// pre-flight's report.
TEST(RelatorioJson, OnlyARegularFileOfAReportWithinTheLimitIsRead)
{
    QTemporaryDir pasta;
    const auto caminho = [&](const char* nome) { return pasta.filePath(nome); };
    // mkfifo takes the name as bytes of the file system, hence the encoding that Qt uses for its
    // own files.
    ASSERT_EQ(::mkfifo(QFile::encodeName(caminho("fifo")).constData(), 0600), 0);
    // The first name is the target and the second is the link: a FIFO reached through a symbolic
    // link must be refused with the same reason as the FIFO itself.
    ASSERT_TRUE(QFile::link(caminho("fifo"), caminho("ligacao-fifo")));
    ASSERT_TRUE(QDir(pasta.path()).mkdir("pasta"));
    // An ASSERT inside a lambda leaves only the lambda, which must return nothing for it to
    // compile; the test itself carries on after such a failure.
    const auto escreve = [&](const char* nome, const QByteArray& dados) {
        QFile f(caminho(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
    };
    escreve("vazio.json", "");
    escreve("lista.json", "[]");
    escreve("ensaio.json", RelatorioEmJson(Ensaio()));
    {
        // Within the limit by one byte too many, and sparse: nothing is read.
        QFile f(caminho("grande.json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The size follows the constant, but the "64 MB" expected in the table below is a fixed
        // text: a new limit needs both changed.
        ASSERT_TRUE(f.resize(kTamanhoMaximoRelatorio + 1));
    }
    // Only nada.json, which is never created, has a different error number: a file that is not
    // there is told apart from one that is there and is no report.
    const struct Caso {
        QString caminho;
        int32_t numero;
        const char* razao;
    } casos[] = {
        {caminho("fifo"), orv::CodigoErro::TiposIncompativeis, "a FIFO, not a report"},
        {caminho("ligacao-fifo"), orv::CodigoErro::TiposIncompativeis, "a FIFO, not a report"},
        {"/dev/zero", orv::CodigoErro::TiposIncompativeis, "not a regular file"},
        {caminho("pasta"), orv::CodigoErro::TiposIncompativeis, "a folder, not a report"},
        {caminho("grande.json"), orv::CodigoErro::TiposIncompativeis, "larger than 64 MB"},
        {caminho("nada.json"), orv::CodigoErro::FicheiroNaoEncontrado, "No such file or directory"},
        {caminho("vazio.json"), orv::CodigoErro::TiposIncompativeis, "not a report ("},
        {caminho("lista.json"), orv::CodigoErro::TiposIncompativeis, "not a report ("},
        {caminho("ensaio.json"), orv::CodigoErro::TiposIncompativeis, "a pre-flight's report runs nothing to re-run"},
    };
    // A reader that opened the FIFO in the ordinary way would make this loop hang instead of fail,
    // as nothing here sets a time limit.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caminho.toStdString());
        const Recusa r = LeRecusado(c.caminho);
        EXPECT_EQ(r.numero, c.numero);
        EXPECT_TRUE(r.descricao.startsWith(c.caminho + ": ") && r.descricao.contains(c.razao)) << r.descricao.toStdString();
    }
}

}  // namespace
