// tessaly-run --collect over PostgreSQL companies reached through psqlODBC:
// binary values written as the README says, and the columns whose values the
// driver rewrites named in the report. Skipped without a server.
#include "InstanciaPgTeste.h"
#include "OdbcTeste.h"

#include <QJsonArray>

namespace {

class TessalyRunValores : public ExecutavelPgTeste {};

TEST_F(TessalyRunValores, CollectWritesBytesAndTheReportNamesTheColumnsTheDriverRewrites)
{
    if (const QString falta = RegistaControladoresOdbc(); !falta.isEmpty()) GTEST_SKIP() << falta.toStdString();
    // The companies of an instance of the ODBC kind, its administrator the
    // PostgreSQL instance's.
    mInstancia = mInstalacao.Catalogo().AdicionaInstancia(InstanciaOdbcPostgres("ODBC", 1));
    mInstalacao.Utilizador(mInstancia, "ana", kPalavraChave, true);
    Empresa("V1", "orvval", "CREATE TABLE v(pago bool, dia date, b bytea, e bytea, n bytea)");
    mInstalacao.Fecha();
    mPg.Administra("INSERT INTO v VALUES (true, 'infinity', '\\x0d0aff', '', NULL)", mBd["V1"]);
    Escreve("v.sql", "SELECT b, e, n, pago, dia FROM v;\n");
    const Resultado r = Corre({"--release", "A6", "--line", "1", "--instance", "ODBC", "--user", "ana", "--password-stdin",
                               "--report", Caminho("r.json"), "--sql", Caminho("v.sql"), "--collect", Caminho("v.csv")});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_EQ(Le(Caminho("v.csv")), "company_code,company_year,company_name,b,e,n,pago,dia\r\n"
                                    "V1,,Empresa V1,\\x0d0aff,\\x,,1,0000-00-00\r\n");
    const QJsonArray alteradas = Relatorio()["collect"].toObject()["altered"].toArray();
    EXPECT_EQ(alteradas, (QJsonArray{QJsonObject{{"column", "pago"}, {"type", "bool"}},
                                     QJsonObject{{"column", "dia"}, {"type", "date"}}}));
}

}  // namespace
