// The gathering of rows on its own, fed as ExecuteRows feeds its receiver:
// which company's rows stay in the file, also when a company's rows are
// larger than what the gathering holds before writing (its segment then cut
// back in the file itself), and how fields are written.
#include "contract/Objecto.h"
#include "tessaly/core/run/RecolhaLinhas.h"
#include "tessaly/core/run/TextoJson.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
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
        {"", "", "\"\""},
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
