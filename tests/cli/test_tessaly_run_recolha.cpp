// tessaly-run --collect over SQLite companies: the file of the gathered rows
// read back with Python's csv module (and as JSON lines), against what every
// company database holds.
#include "ExecutavelTeste.h"
#include "InstalacaoTeste.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Every row of itens, in id order, as a JSON array of [id, texto].
constexpr const char* kItens =
    "SELECT json_group_array(json_array(CAST(id AS TEXT), texto)) FROM (SELECT * FROM itens ORDER BY id)";

// An instance REC of A6 line 1, without users, and five companies: 001 and
// 002 hold values a CSV must quote, 003 has other columns, 004 lacks the
// table (the text fails there), 005 has the table empty.
class RecolhaRun : public ExecutavelTeste {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mTemporaria.isValid());
        mInstancia = mInstalacao.Instancia("A6", 1, "REC");
        const orv::Instancia& instancia = mInstancia;
        const char* esquema = "CREATE TABLE itens(id INTEGER PRIMARY KEY, texto TEXT);";
        mBd["001"] = mInstalacao.Empresa(instancia, "001", "Alfa", QString(esquema) +
            "INSERT INTO itens VALUES (1, 'vírgula, aspas \"duplas\"' || char(10) || 'linha'), (2, 'Ção €—日本'), (3, NULL);");
        mBd["002"] = mInstalacao.Empresa(instancia, "002", "Beta, \"Lda\"", QString(esquema) +
            "INSERT INTO itens VALUES (1, 'a' || char(13, 10) || 'b'), (2, ''), (3, ' espaços ');");
        mBd["003"] = mInstalacao.Empresa(instancia, "003", "Gama", "CREATE TABLE itens(id INTEGER, descricao TEXT); "
                                                                   "INSERT INTO itens VALUES (1, 'fora');");
        mBd["004"] = mInstalacao.Empresa(instancia, "004", "Delta", "CREATE TABLE outra(n);");
        mBd["005"] = mInstalacao.Empresa(instancia, "005", "Épsilon", esquema);
        mInstalacao.Fecha();
        Escreve("itens.sql", "SELECT * FROM itens ORDER BY id;\n");
    }
    QStringList Base(const QString& recolha) const
    {
        return {"--release", "A6", "--line", "1", "--instance", "REC", "--report", Caminho("r.json"),
                "--log", Caminho("log.txt"), "--collect", recolha};
    }
    // The rows the file must hold for these companies: each database's rows, led by the company.
    std::vector<QStringList> Esperadas(const std::vector<std::pair<QString, QString>>& empresas) const
    {
        std::vector<QStringList> linhas{{"company_code", "company_year", "company_name", "id", "texto"}};
        for (const auto& [codigo, nome] : empresas)
            for (const QStringList& l : LinhasJson(ConsultaSqlite(mBd.at(codigo), kItens).toUtf8()))
                linhas.push_back(QStringList{codigo, "", nome} + l);
        return linhas;
    }
    // Files left in the folder of the target, the target aside.
    QStringList Restos(const QString& alvo) const
    {
        QStringList nomes = QDir(mTemporaria.path()).entryList(QDir::Files | QDir::Hidden);
        nomes.removeAll(QFileInfo(alvo).fileName());
        nomes.removeAll("r.json");
        nomes.removeAll("log.txt");
        nomes.removeAll("itens.sql");
        nomes.removeAll("texto.sql");
        return nomes;
    }

    InstalacaoTeste mInstalacao;
    orv::Instancia mInstancia;
    std::map<QString, QString> mBd;
};

}  // namespace

TEST_F(RecolhaRun, TheFileHoldsWhatEveryDatabaseHoldsAndLeavesOutTheOthers)
{
    const QString alvo = Caminho("linhas.csv");
    const Resultado r = Corre(Base(alvo) + QStringList{"--sql", Caminho("itens.sql")}, "");
    // 004 failed and 003 had other columns: both make the exit code 1.
    EXPECT_EQ(r.codigo, 1) << r.erros.toStdString();
    EXPECT_EQ(LeCsvPython(alvo), Esperadas({{"001", "Alfa"}, {"002", "Beta, \"Lda\""}})) << Le(alvo).toStdString();
    // RFC 4180: CR LF between records; line breaks inside values as they were.
    EXPECT_TRUE(Le(alvo).startsWith("company_code,company_year,company_name,id,texto\r\n001,,Alfa,1,\"vírgula, aspas "
                                    "\"\"duplas\"\"\nlinha\"\r\n"))
        << Le(alvo).toStdString();

    const QJsonObject rel = Relatorio();
    EXPECT_EQ(Desfechos(rel), (std::map<QString, QString>{{"001", "succeeded"}, {"002", "succeeded"}, {"003", "succeeded"},
                                                          {"004", "failed"}, {"005", "succeeded"}}));
    const QJsonObject recolha = rel["collect"].toObject();
    EXPECT_EQ(recolha["file"].toString(), alvo);
    EXPECT_EQ(recolha["mismatches"].toArray(),
              (QJsonArray{QJsonObject{{"code", "003"}, {"year", QJsonValue()}, {"name", "Gama"},
                                      {"columns", QJsonArray{"id", "descricao"}}}}));
    EXPECT_TRUE(r.erros.contains("003 - Gama: ") && r.erros.contains("(id, descricao)")) << r.erros.toStdString();
    // The log ends with the line naming the file; nothing is left beside it.
    const QString log = QString::fromUtf8(Le(Caminho("log.txt"))).trimmed();
    EXPECT_TRUE(log.endsWith(alvo)) << log.right(200).toStdString();
    EXPECT_TRUE(log.contains("(id, descricao)")) << log.toStdString();
    EXPECT_EQ(Restos(alvo), QStringList());
}

TEST_F(RecolhaRun, JsonLinesForANameEndingInJsonl)
{
    const QString alvo = Caminho("linhas.jsonl");
    const Resultado r = Corre(Base(alvo) + QStringList{"--sql", Caminho("itens.sql"), "--company", "001", "--company", "002"}, "");
    EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();
    std::vector<QJsonObject> linhas;
    for (const QByteArray& l : Le(alvo).split('\n'))
        if (!l.isEmpty()) {
            QJsonParseError erro{};
            linhas.push_back(QJsonDocument::fromJson(l, &erro).object());
            EXPECT_EQ(erro.error, QJsonParseError::NoError) << l.toStdString();
        }
    ASSERT_EQ(linhas.size(), 6u) << Le(alvo).toStdString();
    EXPECT_EQ(linhas[0], (QJsonObject{{"company_code", "001"}, {"company_year", QJsonValue()}, {"company_name", "Alfa"},
                                      {"row", QJsonObject{{"id", "1"}, {"texto", "vírgula, aspas \"duplas\"\nlinha"}}}}));
    // NULL is null, apart from the empty text.
    EXPECT_EQ(linhas[2]["row"].toObject()["texto"], QJsonValue(QJsonValue::Null));
    EXPECT_EQ(linhas[4]["row"].toObject()["texto"], QJsonValue(""));
    EXPECT_EQ(linhas[3]["company_name"].toString(), "Beta, \"Lda\"");
    EXPECT_EQ(linhas[3]["row"].toObject()["texto"].toString(), "a\r\nb");
}

// Names that would collide, and NULL beside the empty text, from the
// databases' own rows: the CSV compared byte for byte (a CSV reader gives
// both as an empty field), the JSON lines parsed, with every key there.
TEST_F(RecolhaRun, ColumnsOfOneNameAndNullApartFromTheEmptyText)
{
    Escreve("texto.sql", "SELECT id, texto AS id, CAST(id AS TEXT) AS company_code, texto AS \"\" FROM itens WHERE itens.id IN (2, 3) "
                         "ORDER BY itens.id;");
    const QStringList argumentos{"--sql", Caminho("texto.sql"), "--company", "001", "--company", "002"};
    const Resultado csv = Corre(Base(Caminho("linhas.csv")) + argumentos, "");
    EXPECT_EQ(csv.codigo, 0) << csv.erros.toStdString();
    EXPECT_EQ(Le(Caminho("linhas.csv")), "company_code,company_year,company_name,id,id_2,company_code_2,column\r\n"
                                         "001,,Alfa,2,Ção €—日本,2,Ção €—日本\r\n"
                                         "001,,Alfa,3,,3,\r\n"
                                         "002,,\"Beta, \"\"Lda\"\"\",2,\"\",2,\"\"\r\n"
                                         "002,,\"Beta, \"\"Lda\"\"\",3, espaços ,3, espaços \r\n")
        << Le(Caminho("linhas.csv")).toStdString();

    const Resultado json = Corre(Base(Caminho("linhas.jsonl")) + argumentos, "");
    EXPECT_EQ(json.codigo, 0) << json.erros.toStdString();
    const QList<QByteArray> linhas = Le(Caminho("linhas.jsonl")).split('\n');
    ASSERT_EQ(linhas.size(), 5) << Le(Caminho("linhas.jsonl")).toStdString();
    const QJsonValue nulo;
    const std::pair<const char*, QJsonObject> esperadas[] = {
        {"001", {{"id", "2"}, {"id_2", "Ção €—日本"}, {"company_code_2", "2"}, {"column", "Ção €—日本"}}},
        {"001", {{"id", "3"}, {"id_2", nulo}, {"company_code_2", "3"}, {"column", nulo}}},
        {"002", {{"id", "2"}, {"id_2", ""}, {"company_code_2", "2"}, {"column", ""}}},
        {"002", {{"id", "3"}, {"id_2", " espaços "}, {"company_code_2", "3"}, {"column", " espaços "}}},
    };
    for (size_t i = 0; i < std::size(esperadas); ++i) {
        const QByteArray& l = linhas[static_cast<qsizetype>(i)];
        const QJsonObject o = QJsonDocument::fromJson(l).object();
        EXPECT_EQ(o["company_code"].toString(), esperadas[i].first) << l.toStdString();
        EXPECT_EQ(o["row"].toObject(), esperadas[i].second) << l.toStdString() << " != " << QJsonDocument(esperadas[i].second).toJson(QJsonDocument::Compact).toStdString();
        // A key written twice would parse as one: none is.
        EXPECT_EQ(l.count("\":"), 8) << l.toStdString();
    }
}

// A relative FILE is named in the report and the log by its absolute path.
TEST_F(RecolhaRun, TheReportNamesTheFileByItsAbsolutePath)
{
    QProcess p;
    Prepara(p);
    p.setWorkingDirectory(mTemporaria.path());
    QStringList argumentos = Base("linhas.csv") + QStringList{"--sql", "itens.sql", "--company", "001"};
    p.start(TESSALY_RUN, argumentos);
    ASSERT_TRUE(p.waitForStarted());
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString alvo = QFileInfo(mTemporaria.path()).canonicalFilePath() + "/linhas.csv";
    EXPECT_EQ(Relatorio()["collect"].toObject()["file"].toString(), alvo);
    EXPECT_TRUE(QString::fromUtf8(Le(Caminho("log.txt"))).trimmed().endsWith(alvo)) << Le(Caminho("log.txt")).toStdString();
    EXPECT_EQ(LeCsvPython(alvo).size(), 4u);
}

// Which statement's rows are gathered: the last that returns rows, rows or none.
TEST_F(RecolhaRun, TheLastStatementThatReturnsRowsIsGathered)
{
    struct Caso {
        const char* texto;
        std::vector<QStringList> linhas;  // as the csv module reads the file
    };
    const QStringList cabeca{"company_code", "company_year", "company_name"};
    const std::vector<Caso> casos = {
        // A query with no rows: the header alone.
        {"SELECT id FROM itens WHERE id < 0;", {cabeca + QStringList{"id"}}},
        // Statements after it that return no rows do not replace it.
        {"SELECT id FROM itens WHERE id = 2;\nUPDATE itens SET id = id WHERE 0;",
         {cabeca + QStringList{"id"}, {"001", "", "Alfa", "2"}, {"002", "", "Beta, \"Lda\"", "2"}}},
        // A later query does.
        {"SELECT 1 AS x;\nSELECT count(*) AS n FROM itens;",
         {cabeca + QStringList{"n"}, {"001", "", "Alfa", "3"}, {"002", "", "Beta, \"Lda\"", "3"}, {"005", "", "Épsilon", "0"}}},
        // No statement returns rows: an empty file.
        {"UPDATE itens SET id = id WHERE 0;", {}},
    };
    for (const Caso& c : casos) {
        Escreve("texto.sql", c.texto);
        const QString alvo = Caminho("linhas.csv");
        const Resultado r = Corre(Base(alvo) + QStringList{"--sql", Caminho("texto.sql"), "--company", "001", "--company",
                                                           "002", "--company", "005"},
                                  "");
        EXPECT_EQ(r.codigo, 0) << c.texto << "\n" << r.erros.toStdString();
        EXPECT_EQ(LeCsvPython(alvo), c.linhas) << c.texto << "\n" << Le(alvo).toStdString();
    }
}

TEST_F(RecolhaRun, TheTargetIsReplacedOnlyByARunThatReachedACompany)
{
    // 006 has no database: the run stops before its text.
    mInstalacao.Empresa(mInstancia, "006", "Zeta", "");
    mInstalacao.Fecha();
    const QString alvo = Caminho("linhas.csv");
    Escreve("linhas.csv", "anterior\n");
    struct Caso {
        const char* nome;
        QStringList argumentos;
        int codigo;
    } casos[] = {
        {"an unknown company", {"--sql", Caminho("itens.sql"), "--company", "999"}, 64},
        {"no database reached", {"--sql", Caminho("itens.sql"), "--company", "006"}, 2},
    };
    for (const Caso& c : casos) {
        const Resultado r = Corre(Base(alvo) + c.argumentos, "");
        EXPECT_EQ(r.codigo, c.codigo) << c.nome << "\n" << r.erros.toStdString();
        EXPECT_EQ(Le(alvo), "anterior\n") << c.nome;
        EXPECT_EQ(Restos(alvo), QStringList()) << c.nome;
    }
    // Usage: --collect needs a run and a name.
    EXPECT_EQ(Corre(Base(alvo) + QStringList{"--dry-run"}, "").codigo, 64);
    EXPECT_EQ(Corre({"--release", "A6", "--sql", Caminho("itens.sql"), "--collect", ""}, "").codigo, 64);
    // A folder that is not there: nothing runs (73, an output that cannot be
    // written), and no log is written.
    QFile::remove(Caminho("log.txt"));
    const Resultado r = Corre(Base(Caminho("nada/linhas.csv")) + QStringList{"--sql", Caminho("itens.sql")}, "");
    EXPECT_EQ(r.codigo, 73) << r.erros.toStdString();
    EXPECT_TRUE(r.erros.contains("--collect")) << r.erros.toStdString();
    EXPECT_FALSE(QFile::exists(Caminho("log.txt")));
}

TEST_F(RecolhaRun, ThirdLineRowsSayTheirYear)
{
    const orv::Instancia livros = mInstalacao.Instancia("C", 1, "LIVROS");
    mInstalacao.Exercicio(livros, "001", "Alfa", 2024, "CREATE TABLE t(v); INSERT INTO t VALUES ('a');");
    mInstalacao.Exercicio(livros, "001", "Alfa", 2025, "CREATE TABLE t(v); INSERT INTO t VALUES ('b');");
    mInstalacao.Fecha();
    Escreve("texto.sql", "SELECT v FROM t;");
    const QString alvo = Caminho("anos.csv");
    const Resultado r = Corre({"--release", "C1", "--instance", "LIVROS", "--sql", Caminho("texto.sql"), "--collect", alvo}, "");
    EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_EQ(LeCsvPython(alvo), (std::vector<QStringList>{{"company_code", "company_year", "company_name", "v"},
                                                            {"001", "2024", "Alfa", "a"},
                                                            {"001", "2025", "Alfa", "b"}}));
}

// A file that cannot grow (a full disk, as a size limit on the program makes
// it here) stops the run after the company whose rows it was taking. That
// company's text completed, and the report says so, as the log does: running
// the failed ones again from it runs the text only where it did not run. The
// report's collect part and its stop name the failure; the target stays as it was.
TEST_F(RecolhaRun, AFileThatCannotBeWrittenStopsTheRun)
{
    const QString alvo = Caminho("linhas.csv");
    Escreve("linhas.csv", "anterior\n");
    Escreve("texto.sql", "INSERT INTO itens(texto) VALUES ('corrida');\n"
                         "WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < 50000)\n"
                         "SELECT i, 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx' AS v FROM g;");
    const auto corridas = [&] {
        return std::vector<QString>{ConsultaSqlite(mBd.at("001"), "SELECT count(*) FROM itens WHERE texto = 'corrida'"),
                                    ConsultaSqlite(mBd.at("002"), "SELECT count(*) FROM itens WHERE texto = 'corrida'")};
    };
    QProcess p;
    Prepara(p);
    LimitaFicheiros(p, 128 * 1024);
    p.start(TESSALY_RUN, Base(alvo) + QStringList{"--sql", Caminho("texto.sql"), "--company", "001", "--company", "002"});
    ASSERT_TRUE(p.waitForStarted());
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 2) << p.readAllStandardError().toStdString();
    EXPECT_EQ(corridas(), (std::vector<QString>{"1", "0"}));
    const QJsonObject rel = Relatorio();
    EXPECT_EQ(rel["stopped"].toObject()["number"].toInt(), 61) << QJsonDocument(rel).toJson().toStdString();
    EXPECT_EQ(rel["stopped"].toObject()["by"].toString(), "error");
    EXPECT_EQ(Desfechos(rel), (std::map<QString, QString>{{"001", "succeeded"}, {"002", "not_run"}}));
    const QJsonObject recolha = rel["collect"].toObject();
    EXPECT_EQ(recolha["written"], QJsonValue(false));
    EXPECT_EQ(recolha["error"].toObject()["number"].toInt(), 61);
    EXPECT_TRUE(recolha["error"].toObject()["description"].toString().contains(alvo));
    const QString log = QString::fromUtf8(Le(Caminho("log.txt")));
    EXPECT_TRUE(log.contains(alvo) && log.contains("61 - ")) << log.toStdString();
    EXPECT_EQ(Le(alvo), "anterior\n");
    EXPECT_EQ(Restos(alvo), QStringList());

    // The failed and not-run ones again, with room: 002 alone.
    QFile::copy(Caminho("r.json"), Caminho("antes.json"));
    const Resultado outra = Corre(Base(alvo) + QStringList{"--sql", Caminho("texto.sql"), "--only-failed", Caminho("antes.json")}, "");
    EXPECT_EQ(outra.codigo, 0) << outra.erros.toStdString();
    EXPECT_EQ(corridas(), (std::vector<QString>{"1", "1"})) << "once in each company";
    EXPECT_EQ(Relatorio()["collect"].toObject()["written"], QJsonValue(true));
}
