// The gathering of rows on its own, fed as ExecuteRows feeds its receiver:
// which company's rows stay in the file, also when a company's rows are
// larger than what the gathering holds before writing (its segment then cut
// back in the file itself), and how fields are written.
#include "SaidaRedirigida.h"
#include "contract/Erro.h"
#include "contract/Objecto.h"
#include "tessaly/core/run/RecolhaLinhas.h"
#include "tessaly/core/run/TextoJson.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace tessaly;

namespace {

orv::Variante Lista(const QStringList& textos)
{
    std::vector<orv::Variante> valores(textos.begin(), textos.end());
    return orv::Variante(std::make_shared<orv::ColecaoValores>("Fields", std::move(valores), 0));
}

// One company as a connection would feed it: each result's columns, then its rows.
struct Resultado {
    QStringList colunas;
    int linhas;  // each row is the column names with the row number appended
};

void Alimenta(const orv::Variante& receptor, const std::vector<Resultado>& resultados)
{
    for (const Resultado& r : resultados) {
        EXPECT_TRUE(orv::Chama(receptor, "Columns", Lista(r.colunas)).Booleano());
        for (int i = 0; i < r.linhas; ++i) {
            QStringList valores;
            for (const QString& c : r.colunas) valores.append(c + QString::number(i));
            EXPECT_TRUE(orv::Chama(receptor, "Row", Lista(valores)).Booleano());
        }
    }
}

QByteArray Linhas(const char* codigo, const QStringList& colunas, int n)
{
    QByteArray texto;
    for (int i = 0; i < n; ++i) {
        texto += QByteArray(codigo) + ",,Nome " + codigo;
        for (const QString& c : colunas) texto += ',' + (c + QString::number(i)).toUtf8();
        texto += "\r\n";
    }
    return texto;
}

QByteArray Le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// Enough rows to pass what the gathering holds before writing to the file.
constexpr int kMuitas = 20000;

}  // namespace

TEST(RecolhaLinhas, KeepsEachSucceedingCompanysLastResultWithTheFirstCompanysColumns)
{
    QTemporaryDir pasta;
    const QString alvo = pasta.filePath("linhas.csv");
    const QStringList ab{"a", "b"};
    struct Empresa {
        const char* codigo;
        std::vector<Resultado> resultados;
        bool sucesso;
        std::optional<QStringList> outrasColunas;
    };
    const Empresa empresas[] = {
        // The first company's large first result is replaced by its second.
        {"001", {{{"x"}, kMuitas}, {ab, 2}}, true, {}},
        // A failure after many rows keeps none of them.
        {"002", {{ab, kMuitas}}, false, {}},
        // Other columns: left out, and said so.
        {"003", {{{"a", "c"}, kMuitas}}, true, QStringList{"a", "c"}},
        {"004", {{{"A", "b"}, 1}}, true, QStringList{"A", "b"}},
        // Other columns replaced by the right ones.
        {"005", {{{"c"}, 3}, {ab, 1}}, true, {}},
        // No result: nothing, and no mismatch.
        {"006", {}, true, {}},
        {"007", {{ab, kMuitas}}, true, {}},
    };
    {
        RecolhaLinhas recolha(alvo);
        for (const Empresa& e : empresas) {
            const orv::Variante receptor = recolha.ComecaEmpresa(e.codigo, std::nullopt, QStringLiteral("Nome %1").arg(e.codigo));
            Alimenta(receptor, e.resultados);
            const RecolhaEmpresa r = recolha.TerminaEmpresa(e.sucesso);
            EXPECT_EQ(r.outrasColunas, e.outrasColunas) << e.codigo;
        }
        // A company whose text was running when the run stopped is left out.
        Alimenta(recolha.ComecaEmpresa("008", std::nullopt, "Nome 008"), {{ab, kMuitas}});
        // The target is untouched until the end.
        EXPECT_EQ(Le(alvo), "(missing)");
        recolha.Conclui();
    }
    const QByteArray esperado = "company_code,company_year,company_name,a,b\r\n" + Linhas("001", ab, 2) +
                                Linhas("005", ab, 1) + Linhas("007", ab, kMuitas);
    const QByteArray lido = Le(alvo);
    EXPECT_EQ(lido.size(), esperado.size());
    EXPECT_TRUE(lido == esperado) << lido.left(300).toStdString();
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"linhas.csv"});
}

TEST(RecolhaLinhas, AFirstCompanyThatFailsSetsNoHeader)
{
    QTemporaryDir pasta;
    const QString alvo = pasta.filePath("linhas.csv");
    {
        RecolhaLinhas recolha(alvo);
        Alimenta(recolha.ComecaEmpresa("001", std::nullopt, "Nome 001"), {{{"x"}, kMuitas}});
        recolha.TerminaEmpresa(false);
        Alimenta(recolha.ComecaEmpresa("002", int16_t{2025}, "Nome 002"), {{{"y"}, 1}});
        recolha.TerminaEmpresa(true);
        recolha.Conclui();
    }
    EXPECT_EQ(Le(alvo), "company_code,company_year,company_name,y\r\n002,2025,Nome 002,y0\r\n");
    // Destroyed before Conclui: nothing is left, the target stays as it was.
    {
        RecolhaLinhas recolha(alvo);
        Alimenta(recolha.ComecaEmpresa("001", std::nullopt, "Nome 001"), {{{"z"}, kMuitas}});
        recolha.TerminaEmpresa(true);
    }
    EXPECT_EQ(Le(alvo), "company_code,company_year,company_name,y\r\n002,2025,Nome 002,y0\r\n");
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"linhas.csv"});
}

TEST(RecolhaLinhas, FieldsAreWrittenAsTheirFormatsSay)
{
    struct Caso {
        QString valor;
        QByteArray csv, json;
    } casos[] = {
        {"plain", "plain", "\"plain\""},
        // Empty: quoted, apart from NULL's unquoted empty field.
        {"", "\"\"", "\"\""},
        {"a,b", "\"a,b\"", "\"a,b\""},
        {"diz \"olá\"", "\"diz \"\"olá\"\"\"", "\"diz \\\"olá\\\"\""},
        {"a\nb", "\"a\nb\"", "\"a\\nb\""},
        {"a\r\nb", "\"a\r\nb\"", "\"a\\r\\nb\""},
        {" margens ", " margens ", "\" margens \""},
        {"\\ \t \x01", "\\ \t \x01", "\"\\\\ \\t \\u0001\""},
        {"日本 €", "日本 €", "\"日本 €\""},
        {"ab😀\x7f", "ab😀\x7f", "\"ab😀\x7f\""},
        // Every unit at its longest escape: the room a text is given.
        {"\x01\x1f", "\x01\x1f", "\"\\u0001\\u001f\""},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(CampoCsv(c.valor), c.csv) << c.valor.toStdString();
        EXPECT_EQ(TextoJson(c.valor), c.json) << c.valor.toStdString();
    }
    EXPECT_EQ(FormatoDoNome("/x/linhas.jsonl"), FormatoRecolha::LinhasJson);
    EXPECT_EQ(FormatoDoNome("/x/LINHAS.JSONL"), FormatoRecolha::LinhasJson);
    EXPECT_EQ(FormatoDoNome("/x/linhas.json"), FormatoRecolha::Csv);
    EXPECT_EQ(FormatoDoNome("/x/linhas"), FormatoRecolha::Csv);
}

TEST(RecolhaLinhas, ColumnNamesNeverCollide)
{
    const struct {
        QStringList colunas, nomes;
    } casos[] = {
        {{"a", "b"}, {"a", "b"}},
        {{"a", "a", "a"}, {"a", "a_2", "a_3"}},
        // A real column keeps its name; the renamed one skips it.
        {{"a", "a", "a_2"}, {"a", "a_3", "a_2"}},
        {{"a_2", "a", "a"}, {"a_2", "a", "a_3"}},
        // The leading columns' names are taken.
        {{"company_code", "company_name", "company_year", "company_code_2"},
         {"company_code_3", "company_name_2", "company_year_2", "company_code_2"}},
        // No name: "column", the first free one.
        {{"", "", "x"}, {"column", "column_2", "x"}},
        {{"", "column"}, {"column_2", "column"}},
        // Letter case counts.
        {{"A", "a"}, {"A", "a"}},
        {{}, {}},
    };
    for (const auto& c : casos) EXPECT_EQ(NomesRecolha(c.colunas), c.nomes) << c.colunas.join('|').toStdString();
}

namespace {

orv::Variante Valores(std::vector<orv::Variante> valores)
{
    return orv::Variante(std::make_shared<orv::ColecaoValores>("Fields", std::move(valores), 0));
}

// Gathers, into a file named `nome`, one company's result: `colunas` with
// `linhas`; gives the file.
QByteArray Recolhe(const QString& nome, const QStringList& colunas, const std::vector<std::vector<orv::Variante>>& linhas)
{
    QTemporaryDir pasta;
    const QString alvo = pasta.filePath(nome);
    {
        RecolhaLinhas recolha(alvo);
        const orv::Variante receptor = recolha.ComecaEmpresa("001", std::nullopt, "");
        EXPECT_TRUE(orv::Chama(receptor, "Columns", Lista(colunas)).Booleano());
        for (const auto& l : linhas) EXPECT_TRUE(orv::Chama(receptor, "Row", Valores(l)).Booleano());
        recolha.TerminaEmpresa(true);
        recolha.Conclui();
    }
    return Le(alvo);
}

}  // namespace

// Columns of one name, one named like a leading column, one without a name,
// and NULL beside the empty text: as bytes in CSV, as values in JSON lines.
TEST(RecolhaLinhas, NamesAndValuesStayApartInBothFormats)
{
    const QStringList colunas{"id", "id", "company_code", ""};
    const orv::Variante nulo{orv::Variante::Nulo{}};
    const std::vector<std::vector<orv::Variante>> linhas{{"1", "", nulo, " "}, {nulo, "\"\"", "", nulo}};
    EXPECT_EQ(Recolhe("r.csv", colunas, linhas),
              "company_code,company_year,company_name,id,id_2,company_code_2,column\r\n"
              "001,,\"\",1,\"\",, \r\n"
              "001,,\"\",,\"\"\"\"\"\",\"\",\r\n");
    const QList<QByteArray> json = Recolhe("r.jsonl", colunas, linhas).split('\n');
    ASSERT_EQ(json.size(), 3) << json.join('\n').toStdString();
    EXPECT_EQ(json[2], "");
    const QJsonObject esperadas[] = {
        {{"id", "1"}, {"id_2", ""}, {"company_code_2", QJsonValue()}, {"column", " "}},
        {{"id", QJsonValue()}, {"id_2", "\"\""}, {"company_code_2", ""}, {"column", QJsonValue()}},
    };
    for (int i = 0; i < 2; ++i) {
        // Parsed, a repeated key would be lost: the count of keys is in the text.
        EXPECT_EQ(json[i].count("\":"), 8) << json[i].toStdString();
        const QJsonObject linha = QJsonDocument::fromJson(json[i]).object();
        EXPECT_EQ(linha["company_code"], QJsonValue("001"));
        EXPECT_EQ(linha["company_year"], QJsonValue());
        EXPECT_EQ(linha["company_name"], QJsonValue(""));
        EXPECT_EQ(linha["row"].toObject(), esperadas[i]) << json[i].toStdString();
    }
}

// A row whose values are not its columns' count is refused, and ends the
// gathering, rather than written under other names.
TEST(RecolhaLinhas, ARowOfAnotherCountIsRefused)
{
    QTemporaryDir pasta;
    RecolhaLinhas recolha(pasta.filePath("r.jsonl"));
    const orv::Variante receptor = recolha.ComecaEmpresa("001", std::nullopt, "Nome");
    orv::Chama(receptor, "Columns", Lista({"a"}));
    EXPECT_FALSE(orv::Chama(receptor, "Row", Lista({"1", "2"})).Booleano());
    ASSERT_TRUE(recolha.Falha().has_value());
    EXPECT_EQ(recolha.Falha()->Numero(), orv::CodigoErro::ChamadaInvalida);
    EXPECT_THROW(recolha.TerminaEmpresa(true), orv::Erro);
}

// A file that cannot grow (a full disk, as the size limit makes it here):
// the receiver takes no more rows, the company is never taken for whole, and
// the failure is raised, naming the file; nothing is left beside the target.
TEST(RecolhaLinhas, AWriteFailureEndsTheGatheringAndIsRaised)
{
    QTemporaryDir pasta;
    const QString alvo = pasta.filePath("linhas.csv");
    rlimit antes{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &antes), 0);
    const auto sinal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limite = antes;
    limite.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
    int32_t numero = 0;
    QString descricao;
    bool recusou = false;
    {
        RecolhaLinhas recolha(alvo);
        const orv::Variante receptor = recolha.ComecaEmpresa("001", std::nullopt, "Nome 001");
        orv::Chama(receptor, "Columns", Lista({"a"}));
        for (int i = 0; i < kMuitas && !recusou; ++i)
            recusou = !orv::Chama(receptor, "Row", Lista({QString(40, u'v')})).Booleano();
        try {
            recolha.TerminaEmpresa(true);
        } catch (const orv::Erro& e) {
            numero = e.Numero();
            descricao = e.Descricao();
        }
    }
    setrlimit(RLIMIT_FSIZE, &antes);
    std::signal(SIGXFSZ, sinal);
    EXPECT_TRUE(recusou);
    EXPECT_EQ(numero, orv::CodigoErro::DiscoCheio);
    EXPECT_TRUE(descricao.contains(alvo)) << descricao.toStdString();
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

namespace {

// TMPDIR pointed at a folder of the test's own while it lives.
class TemporariaPropria {
public:
    TemporariaPropria() : mAntes(qgetenv("TMPDIR")), mDefinida(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(mPasta.path()));
    }
    ~TemporariaPropria()
    {
        if (mDefinida) qputenv("TMPDIR", mAntes);
        else qunsetenv("TMPDIR");
    }
    QStringList Ficheiros() const { return QDir(mPasta.path()).entryList(QDir::Files | QDir::Hidden); }

private:
    QTemporaryDir mPasta;
    QByteArray mAntes;
    bool mDefinida;
};

}  // namespace

// "-": a company's rows reach standard output only once its text has ended
// and only those it keeps (a later result's rows in place of an earlier
// one's, none of a failure or of other columns), also when they were more
// than is held in memory; the segment's private file is gone at the end.
TEST(RecolhaLinhas, ToStandardOutputOnlyTheRowsACompanyKeepsGoOutWhenItEnds)
{
    QTemporaryDir pasta;
    const QString saida = pasta.filePath("saida.csv");
    const int fd = ::open(QFile::encodeName(saida).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    const TemporariaPropria temporaria;
    std::vector<qint64> antesDoFim, depoisDoFim;
    std::vector<bool> outras;
    {
        SaidaRedirigida redirigida(fd);
        RecolhaLinhas recolha("-");
        const auto empresa = [&](const char* codigo, const std::vector<Resultado>& resultados, bool sucesso) {
            Alimenta(recolha.ComecaEmpresa(codigo, std::nullopt, QStringLiteral("Nome ") + codigo), resultados);
            antesDoFim.push_back(QFileInfo(saida).size());
            outras.push_back(recolha.TerminaEmpresa(sucesso).outrasColunas.has_value());
            depoisDoFim.push_back(QFileInfo(saida).size());
        };
        empresa("001", {{{"a", "b"}, kMuitas}}, true);
        empresa("002", {{{"x"}, 5}, {{"a", "b"}, 2}}, true);
        empresa("003", {{{"a", "b"}, kMuitas}}, false);
        empresa("004", {{{"c"}, 3}}, true);
        Alimenta(recolha.ComecaEmpresa("005", std::nullopt, "Nome 005"), {{{"a", "b"}, 4}});
        recolha.Conclui();  // 005's text never ended
    }
    ::close(fd);
    const QByteArray cabecalho = "company_code,company_year,company_name,a,b\r\n";
    const qint64 primeira = cabecalho.size() + Linhas("001", {"a", "b"}, kMuitas).size();
    const qint64 segunda = primeira + Linhas("002", {"a", "b"}, 2).size();
    EXPECT_EQ(antesDoFim, (std::vector<qint64>{0, primeira, segunda, segunda}));
    EXPECT_EQ(depoisDoFim, (std::vector<qint64>{primeira, segunda, segunda, segunda}));
    EXPECT_EQ(outras, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(Le(saida), cabecalho + Linhas("001", {"a", "b"}, kMuitas) + Linhas("002", {"a", "b"}, 2));
    EXPECT_EQ(temporaria.Ficheiros(), QStringList());
}

// A reader that has gone: the company's copy fails, raised as the
// gathering's failure, and the rows of the next are refused.
TEST(RecolhaLinhas, StandardOutputWhoseReaderHasGoneEndsTheGathering)
{
    int tubo[2];
    ASSERT_EQ(::pipe(tubo), 0);
    ::close(tubo[0]);
    const TemporariaPropria temporaria;
    int32_t numero = 0;
    bool aceitaDepois = true;
    {
        SaidaRedirigida redirigida(tubo[1]);
        RecolhaLinhas recolha("-");
        Alimenta(recolha.ComecaEmpresa("001", std::nullopt, "Nome 001"), {{{"a"}, 3}});
        try {
            recolha.TerminaEmpresa(true);
        } catch (const orv::Erro& e) {
            numero = e.Numero();
        }
        const orv::Variante receptor = recolha.ComecaEmpresa("002", std::nullopt, "Nome 002");
        aceitaDepois = orv::Chama(receptor, "Columns", Lista({"a"})).Booleano();
    }
    ::close(tubo[1]);
    EXPECT_EQ(numero, orv::CodigoErro::ErroAcessoFicheiro);
    EXPECT_FALSE(aceitaDepois);
    EXPECT_EQ(temporaria.Ficheiros(), QStringList());
}
