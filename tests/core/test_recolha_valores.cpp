// The values the gathering writes, field by field and byte for byte, against
// the engine's own client running the same query (psql --csv, the sqlite3
// shell): numbers, dates, NULL, binary values (empty or not, longer than one
// piece of a driver's read), multi-line and non-ASCII text, on every kind of
// connection that reaches the engine (its own library and through ODBC).
#include "OdbcTeste.h"
#include "PostgresTeste.h"
#include "SqliteTeste.h"
#include "contract/Erro.h"
#include "contract/Objecto.h"
#include "platform/connection/LigacaoOdbc.h"
#include "platform/connection/LigacaoPostgres.h"
#include "platform/connection/LigacaoSqlite.h"
#include "tessaly/core/run/RecolhaLinhas.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// A record's fields; none for NULL.
using Campos = std::vector<std::optional<QByteArray>>;

// The records of a CSV text (RFC 4180, LF or CR LF between records). An
// unquoted field that reads `nulo` is NULL.
std::vector<Campos> LeCsv(const QByteArray& csv, const QByteArray& nulo)
{
    std::vector<Campos> registos;
    Campos registo;
    QByteArray campo;
    bool citado = false, dentro = false, comecado = false;
    const auto fechaCampo = [&] {
        registo.push_back(!citado && campo == nulo ? std::nullopt : std::optional<QByteArray>(campo));
        campo.clear();
        citado = false;
    };
    for (qsizetype i = 0; i < csv.size(); ++i) {
        const char c = csv[i];
        comecado = true;
        if (dentro) {
            if (c == '"' && i + 1 < csv.size() && csv[i + 1] == '"') {
                campo += '"';
                ++i;
            } else if (c == '"') {
                dentro = false;
            } else {
                campo += c;
            }
        } else if (c == '"') {
            dentro = citado = true;
        } else if (c == ',') {
            fechaCampo();
        } else if (c == '\n' || (c == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n')) {
            if (c == '\r') ++i;
            fechaCampo();
            registos.push_back(std::move(registo));
            registo.clear();
            comecado = false;
        } else {
            campo += c;
        }
    }
    if (comecado) {
        fechaCampo();
        registos.push_back(std::move(registo));
    }
    return registos;
}

// The records the gathering writes for one company whose connection runs
// `consulta`, the header included, without the leading columns.
std::vector<Campos> Recolhe(const orv::Variante& ligacao, const QString& consulta,
                            std::vector<tessaly::ColunaAlterada>* alteradas = nullptr)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath("linhas.csv");
    {
        tessaly::RecolhaLinhas recolha(caminho);
        const orv::Variante receptor = recolha.ComecaEmpresa("001", std::nullopt, "Alfa");
        orv::Chama(ligacao, "ExecuteRows", consulta, receptor);
        recolha.TerminaEmpresa(true);
        recolha.Conclui();
        if (alteradas) *alteradas = recolha.Alteradas();
    }
    QFile ficheiro(caminho);
    EXPECT_TRUE(ficheiro.open(QIODevice::ReadOnly));
    std::vector<Campos> registos = LeCsv(ficheiro.readAll(), QByteArray());
    for (Campos& r : registos) {
        EXPECT_GE(r.size(), 3u);
        r.erase(r.begin(), r.begin() + std::min<size_t>(3, r.size()));
    }
    return registos;
}

// What a client program writes on standard output; a test failure when it
// does not end well.
QByteArray Corre(const QString& programa, const QStringList& argumentos)
{
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("PGCLIENTENCODING", "UTF8");
    processo.setProcessEnvironment(ambiente);
    processo.start(programa, argumentos);
    EXPECT_TRUE(processo.waitForFinished(60000)) << programa.toStdString();
    EXPECT_EQ(processo.exitCode(), 0) << processo.readAllStandardError().toStdString();
    return processo.readAllStandardOutput();
}

const QByteArray kNulo = "<NULL>";

std::string Mostra(const std::vector<Campos>& registos)
{
    std::string texto;
    for (const Campos& r : registos) {
        for (const auto& c : r) texto += (c ? "[" + c->toStdString() + "]" : std::string("NULL")) + " ";
        texto += "\n";
    }
    return texto;
}

// Two rows, so that a value of the first left in place would show in the
// second: each binary column is empty, NULL or not in turn.
const char* const kConsultaPg =
    "SELECT k, -2.50::numeric AS n, 1e-7::float8 AS f, 9223372036854775807 AS g, 0.1::real AS r,"
    " '2024-02-29'::date AS d, '2024-01-02 03:04:05'::timestamp AS ts, '23:59:58'::time AS t,"
    " NULL::text AS nulo, '' AS vazio,"
    " CASE k WHEN 1 THEN ''::bytea WHEN 2 THEN NULL END AS b1,"
    " CASE k WHEN 1 THEN '\\x000d0a22ff'::bytea ELSE ''::bytea END AS b2,"
    " CASE k WHEN 1 THEN NULL ELSE decode(repeat('00ff0d0a', 5000), 'hex') END AS longo,"
    " E'linha 1\\nlinha 2\\r\\n\"3\", fim' AS m, 'Ção € 日本 🙂' AS u"
    " FROM (VALUES (1), (2)) v(k) ORDER BY k";

class RecolhaValoresPostgres : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::optional<ServidorPgTeste> servidor = ServidorPgDoAmbiente();
        if (!servidor) GTEST_SKIP() << kSemServidorPg;
        mPg = *servidor;
    }
    std::vector<Campos> DoPsql(const QString& consulta) const
    {
        return LeCsv(Corre("psql", {"-X", "-q", "--csv", "-P", "null=" + QString::fromLatin1(kNulo), "-h", mPg.servidor,
                                    "-p", QString::number(mPg.porta), "-U", mPg.utilizador, "-d", "postgres", "-c", consulta}),
                     kNulo);
    }
    ServidorPgTeste mPg;
};

TEST_F(RecolhaValoresPostgres, ValuesAreThePsqlClientsOnEveryKind)
{
    const QString consulta = QString::fromUtf8(kConsultaPg);
    const std::vector<Campos> esperados = DoPsql(consulta);
    ASSERT_EQ(esperados.size(), 3u);
    const orv::Variante proprio(orv::AbreLigacaoPostgres({mPg.servidor, mPg.porta, mPg.utilizador, "postgres"}));
    EXPECT_EQ(Recolhe(proprio, consulta), esperados) << Mostra(Recolhe(proprio, consulta));
    // The session's other form of a bytea gives the same bytes.
    orv::Chama(proprio, "Execute", QString("SET bytea_output = escape"));
    EXPECT_EQ(Recolhe(proprio, consulta), esperados);

    if (const QString falta = RegistaControladoresOdbc(); !falta.isEmpty()) GTEST_SKIP() << falta.toStdString();
    const orv::Variante odbc(orv::AbreLigacaoOdbc({LigacaoOdbcPostgres(), "postgres"}));
    std::vector<tessaly::ColunaAlterada> alteradas;
    const std::vector<Campos> recolhidos = Recolhe(odbc, consulta, &alteradas);
    EXPECT_EQ(recolhidos, esperados) << Mostra(recolhidos);
    // Its values of these types are not the server's (a boolean as 1,
    // infinity as a date, no time zone, no era): the columns are named as
    // such, and only they.
    const QString alterados = "SELECT true AS b, 'infinity'::date AS d, '-infinity'::timestamp AS ts,"
                              " '2024-01-02 03:04:05+05'::timestamptz AS tz, '12:00+02'::timetz AS tt, 1 AS n";
    const std::vector<Campos> doServidor = DoPsql(alterados);
    EXPECT_NE(Recolhe(odbc, alterados, &alteradas), doServidor);
    EXPECT_EQ(alteradas, (std::vector<tessaly::ColunaAlterada>{
                             {"b", "bool"}, {"d", "date"}, {"ts", "timestamp without time zone"}, {"tz", "timestamptz"}}));
    EXPECT_EQ(Recolhe(proprio, alterados, &alteradas), doServidor);
    EXPECT_TRUE(alteradas.empty());
}

// psqlODBC's ANSI driver gives no value as wide text: a text whose rows are
// wanted is not sent, its failure naming the Unicode driver, and nothing is
// gathered.
TEST_F(RecolhaValoresPostgres, TheAnsiDriverFailsNamingTheUnicodeOne)
{
    const char* const kAnsi = "/usr/lib/x86_64-linux-gnu/odbc/psqlodbca.so";
    if (!QFile::exists(kAnsi)) GTEST_SKIP() << kAnsi << " is missing: run scripts/install-deps.sh";
    const orv::Variante odbc(orv::AbreLigacaoOdbc(
        {QStringLiteral("Driver=%1;Server=%2;Port=%3;UID=%4").arg(kAnsi, mPg.servidor).arg(mPg.porta).arg(mPg.utilizador),
         "postgres"}));
    QTemporaryDir pasta;
    tessaly::RecolhaLinhas recolha(pasta.filePath("linhas.csv"));
    const orv::Variante receptor = recolha.ComecaEmpresa("001", std::nullopt, "Alfa");
    try {
        orv::Chama(odbc, "ExecuteRows", QString("CREATE TABLE ansi_nao_corre (n int); SELECT 1 AS um"), receptor);
        ADD_FAILURE() << "the text succeeded";
    } catch (const orv::Erro& e) {
        EXPECT_TRUE(e.Descricao().contains("psqlodbcw.so")) << e.Descricao().toStdString();
    }
    EXPECT_EQ(recolha.TerminaEmpresa(false).linhas, 0);
    EXPECT_EQ(mPg.Consulta("SELECT count(*) FROM pg_tables WHERE tablename = 'ansi_nao_corre'", "postgres"), "0");
    mPg.Administra("DROP TABLE IF EXISTS ansi_nao_corre");
}

// The process's locale for the guard's life: the driver manager hands a
// driver that takes only narrow texts (the SQLite driver) UTF-8 under it.
class LocalidadeUtf8 {
public:
    LocalidadeUtf8() : mAntes(std::setlocale(LC_ALL, nullptr)) { mPosta = std::setlocale(LC_ALL, "C.UTF-8") != nullptr; }
    ~LocalidadeUtf8() { std::setlocale(LC_ALL, mAntes.c_str()); }
    LocalidadeUtf8(const LocalidadeUtf8&) = delete;
    LocalidadeUtf8& operator=(const LocalidadeUtf8&) = delete;
    bool Posta() const { return mPosta; }

private:
    std::string mAntes;
    bool mPosta = false;
};

// A table whose columns declare their types, as a company's do: the SQLite
// driver reads a column's kind from them.
const char* const kTabelaSqlite =
    "CREATE TABLE v (k integer, i integer, r real, d date, nulo text, vazio text, b1 blob, b2 blob, longo blob,"
    " m text, u text);"
    "INSERT INTO v VALUES (1, -9223372036854775808, 2.5, '2024-02-29', NULL, '', x'', x'000d0a22ff', NULL,"
    " 'linha 1' || char(10) || 'linha 2' || char(13, 10) || '\"3\", fim', 'Ção € 日本 🙂');"
    "INSERT INTO v VALUES (2, 7, 1e-7, '2024-01-02 03:04:05', NULL, '', NULL, x'', zeroblob(20000), '', 'ü');";

// A blob column as the sqlite3 shell writes the form the file gives it.
QString Hexadecimal(const QString& coluna)
{
    return QStringLiteral("iif(%1 IS NULL, NULL, '\\x' || lower(hex(%1))) AS %1").arg(coluna);
}

TEST(RecolhaValoresSqlite, ValuesAreTheSqliteShellsOnEveryKind)
{
    QTemporaryDir pasta;
    const QString ficheiro = pasta.filePath("empresa.db");
    ExecutaSqlite(ficheiro, QString::fromUtf8(kTabelaSqlite));
    const QString consulta = "SELECT * FROM v ORDER BY k";
    // The shell writes a blob's bytes raw: asked for the form binary values
    // take in the file.
    const std::vector<Campos> esperados = LeCsv(
        Corre("sqlite3", {"-csv", "-header", "-nullvalue", QString::fromLatin1(kNulo), ficheiro,
                          "SELECT k, i, r, d, nulo, vazio, " + Hexadecimal("b1") + ", " + Hexadecimal("b2") + ", " +
                              Hexadecimal("longo") + ", m, u FROM v ORDER BY k"}),
        kNulo);
    ASSERT_EQ(esperados.size(), 3u);
    EXPECT_EQ(Recolhe(orv::Variante(orv::AbreLigacaoSqlite(ficheiro)), consulta), esperados);

    if (const QString falta = RegistaControladoresOdbc(); !falta.isEmpty()) GTEST_SKIP() << falta.toStdString();
    const LocalidadeUtf8 utf8;
    ASSERT_TRUE(utf8.Posta());
    const orv::Variante odbc(orv::AbreLigacaoOdbc({QStringLiteral("Driver={%1};NoCreat=1").arg(kControladorSqlite), ficheiro}));
    const std::vector<Campos> recolhidos = Recolhe(odbc, consulta);
    EXPECT_EQ(recolhidos, esperados) << Mostra(recolhidos);
    // A blob the query makes is one too: not the driver's text X'0D0A', the
    // same as a string holding those characters.
    EXPECT_EQ(Recolhe(odbc, "SELECT x'0d0a' AS b, 'X''0D0A''' AS t"),
              (std::vector<Campos>{{"b", "t"}, {"\\x0d0a", "X'0D0A'"}}));
}

}  // namespace
