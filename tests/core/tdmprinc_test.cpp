/*
 * Exercises TdmPrinc, the data module, against a freshly built test database. Each fixture test
 * connects it through INI text whose BDADOS section names the database file. It then checks shared
 * selects, company choice, parameters, server time, query case handling and the transaction of
 * applyShared. Two further tests need no fixture: one connects with an empty INI and expects a
 * driver error, and the other opens a delivered database directly to check its generator,
 * procedure and seed values.
 */
#include "core/AppConfig.h"
#include "core/DatabaseInstaller.h"
#include "core/DatabaseUpgrader.h"
#include "core/TdmPrinc.h"
#include "fixtures/TestDatabase.h"
#include "platform/firebird/Error.h"

#include <gtest/gtest.h>

using core::SharedSet;
using core::TdmPrinc;
using fb::Value;

namespace {

class TdmPrincTest : public ::testing::Test {
protected:
    // Builds the INI text in code so the module connects to this test's own database file rather
    // than to a configured one.
    void SetUp() override
    {
        core::IniFile ini = core::IniFile::parse("[BDADOS]\nDBPRINC=" + db.path() + "\n");
        dm.ConnectDatabase(core::AppConfig::fromIni(ini));
        dm.CurrentUser = "ANA";
    }
    testing_support::TestDatabase db;
    TdmPrinc dm;
};

}  // namespace

TEST_F(TdmPrincTest, EverySharedSelectRunsAgainstTheDeliveredStructure)
{
    // One bag of values is passed to every set, so it holds each parameter name the shared selects
    // bind, in both spellings where they differ (COD and codigo, codFunc and CODFUNC).
    const fb::Params params{{"COD", 1},     {"GRUPO", "FOLHA"}, {"EMPRESA", 1}, {"codFunc", 1}, {"codigo", 1},
                            {"func", 1},    {"data", QDate(2024, 1, 1)},        {"perc", 50},   {"CODFUNC", 1}};
    // SharedSet::Count ends the enumeration, so the loop opens each set from 0 up to Count minus
    // one; on a throw the set's select text is printed to show which one failed.
    for (int i = 0; i < int(SharedSet::Count); ++i) {
        const auto set = SharedSet(i);
        EXPECT_NO_THROW(dm.openShared(set, params)) << core::sharedSetDefinition(set).select.toStdString();
    }
    // Orders was opened by the loop above and reads 6 rows from the delivered structure;
    // InssBrackets, opened again with no parameters, must already hold seed rows.
    EXPECT_EQ(dm.orders().rowCount(), 6);
    EXPECT_GT(dm.openShared(SharedSet::InssBrackets).rowCount(), 0);
}

TEST_F(TdmPrincTest, ConnectDatabaseReadsCompanyOrdersAndSortFlag)
{
    // A fresh database has no EMPRESA row, so the module reports company 0 and the sort flag off.
    EXPECT_EQ(dm.CurrentCompany, 0);
    EXPECT_FALSE(dm.sortLinesByType());
    dm.connection().execute("insert into EMPRESA (CODIGO_EM, NOME_EM, CNPJ_EM, SELEC_EM) values (1, 'A', '1', 0)");
    dm.connection().execute("insert into EMPRESA (CODIGO_EM, NOME_EM, CNPJ_EM, SELEC_EM) values (2, 'B', '2', 10)");
    dm.WriteParam("FOLHA_PAGAMENTO", "ORDENAR_POR_TIPO", "S");

    // A second module on the same file reads this state when it connects: of the two companies,
    // the one with SELEC_EM 10 is chosen over the one with 0, and the S stored under
    // FOLHA_PAGAMENTO / ORDENAR_POR_TIPO turns the sort flag on.
    TdmPrinc again;
    again.ConnectDatabase(core::AppConfig::fromIni(core::IniFile::parse("[BDADOS]\nDBPRINC=" + db.path())));
    EXPECT_EQ(again.CurrentCompany, 2);
    EXPECT_TRUE(again.sortLinesByType());
    // SelectCompany changes both CurrentCompany and what SelectedCompany reports.
    again.SelectCompany(1);
    EXPECT_EQ(again.CurrentCompany, 1);
    EXPECT_EQ(again.SelectedCompany(), 1);
}

TEST_F(TdmPrincTest, ParametersReadWriteAndGroup)
{
    // A missing group and name read as an empty string, not as an error.
    EXPECT_EQ(dm.ReadParam("NAO", "EXISTE"), "");
    dm.WriteParam("TESTE", "INSS", "8");
    dm.WriteParam("TESTE", "ADIANTAMENTO", "40");
    // Writing an existing group and name replaces the value rather than adding a row, so 8 becomes
    // 9,5.
    dm.WriteParam("TESTE", "INSS", "9,5");
    EXPECT_EQ(dm.ReadParam("TESTE", "INSS"), "9,5");
    EXPECT_EQ(dm.ReadParam("teste", "INSS"), "");  // compared exactly as stored
    // The group reads as NAME=VALUE entries; ADIANTAMENTO comes first although it was written
    // after INSS.
    EXPECT_EQ(dm.ReadParamGroup("TESTE"), (QStringList{"ADIANTAMENTO=40", "INSS=9,5"}));
}

TEST_F(TdmPrincTest, ServerNowNeedsACompanyRow)
{
    // Without any EMPRESA row ServerNow gives an invalid QDateTime; once a row exists, the server
    // time must be within two minutes of the local clock.
    EXPECT_FALSE(dm.ServerNow().isValid());
    dm.connection().execute("insert into EMPRESA (CODIGO_EM, NOME_EM, CNPJ_EM) values (1, 'A', '1')");
    const QDateTime now = dm.ServerNow();
    EXPECT_LT(std::abs(now.secsTo(QDateTime::currentDateTime())), 120);
}

TEST_F(TdmPrincTest, QueryCaseConversions)
{
    // Both queries look for the same row in opposite cases. FillRecordSet finds it although 'co'
    // and 's' are typed in lower case, while QueryRecordSet misses it with 'CO'. Each therefore
    // changes the case of the whole text, literals included. OpenQuery's row is read by column
    // name.
    core::RecordSet rs;
    dm.FillRecordSet(rs, "select cod_ta from tabela where num_ta = 'co' and cod_ta = 's'");
    EXPECT_EQ(rs.rowCount(), 1);  // the text ran in upper case
    const core::RecordSet lower = dm.QueryRecordSet("SELECT COD_TA FROM TABELA WHERE NUM_TA = 'CO'");
    EXPECT_EQ(lower.rowCount(), 0);  // ... and here in lower case
    EXPECT_EQ(dm.OpenQuery("select count(*) as N from UFS").value("N").toInt(), 27);
}

TEST_F(TdmPrincTest, ApplySharedWritesAuditAndChangesTogether)
{
    // Opens the Params set for the FOLHA group and appends one pending row; applyShared under the
    // name PARAM stores it and adds exactly one LOG row.
    core::RecordSet& params = dm.openShared(SharedSet::Params, {{"GRUPO", "FOLHA"}});
    params.append();
    params.setValue("GRUPO_PA", "FOLHA");
    params.setValue("PARAM_PA", "INSS_TESTE");
    params.setValue("VALOR_PA", "8");
    dm.applyShared(SharedSet::Params, "PARAM");
    EXPECT_EQ(dm.ReadParam("FOLHA", "INSS_TESTE"), "8");
    EXPECT_EQ(dm.connection().query("select count(*) from LOG").scalar(0).toInt(), 1);

    // A failing apply leaves neither the audit rows nor the changes.
    params.append();
    // This second row has no VALOR_PA, so applying it raises fb::Error. The LOG count stays at 1,
    // and the row is still counted as a pending change, ready to be applied again.
    params.setValue("GRUPO_PA", "FOLHA");
    params.setValue("PARAM_PA", "INSS_TESTE");
    EXPECT_THROW(dm.applyShared(SharedSet::Params, "PARAM"), fb::Error);
    EXPECT_EQ(dm.connection().query("select count(*) from LOG").scalar(0).toInt(), 1);
    EXPECT_EQ(params.changeCount(), 1);
}

TEST(TdmPrincConnect, UnreachableDatabaseRaisesTheDriverMessage)
{
    TdmPrinc dm;
    // An empty IniFile leaves the configuration at its defaults, so ConnectDatabase must throw;
    // FAIL marks the test failed if it returns instead.
    core::AppConfig config = core::AppConfig::fromIni(core::IniFile());  // address ERRO/5368:ERRO
    try {
        dm.ConnectDatabase(config);
        FAIL();
    } catch (const fb::Error& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
}

TEST(DatabaseStructure, GeneratorsProceduresAndSeedsAreDelivered)
{
    // Opens the delivered database directly, without TdmPrinc, so these checks see only what
    // installation and the upgrades put in place.
    testing_support::TestDatabase db;
    auto c = db.connect();
    EXPECT_EQ(core::DatabaseInstaller::schemaVersion(*c), core::DatabaseUpgrader::LatestVersion());
    struct Expect {
        const char* sql;
        qint64 value;
    };
    // Each entry pairs a select returning one number with the value the delivered structure must
    // give: the next code from a generator or procedure, or a count of seed rows.
    for (const Expect& e : {
             Expect{"select CODIGO from GEN_COD_FOLHA", 1},
             Expect{"select ID from PROC_COD_TRANSACAO", 11},
             Expect{"select CODIGO from PROC_COD_LAYOUT_FORMULARIOS", 20},
             Expect{"select CODIGO from PROC_COD_RESCISAO", 1},
             Expect{"select CODIGO from PROC_COD_RESCISAO_ITENS", 1},
             Expect{"select CODIGO from PROC_COD_TIPOLANC_RESCISAO", 1},
             Expect{"select gen_id(COD_REPORTS, 1) from RDB$DATABASE", 1},
             Expect{"select count(*) from UFS", 27},
             Expect{"select count(*) from TABELA where NUM_TA = 'CO'", 6},
             Expect{"select count(*) from TIPOLANC where CODIGO_TL between 900 and 919", 19},
             Expect{"select count(*) from TIPOLANC where CODIGO_TL between 80 and 83", 4},
             Expect{"select count(*) from TABELA where NUM_TA = '09' and COD_TA = '001'", 1},
         }) {
        EXPECT_EQ(c->query(e.sql).scalar(0).toInt(), e.value) << e.sql;
    }
    c->execute("insert into LAYOUT_BANCO (ID_LB) values (0)");
    EXPECT_EQ(c->query("select max(ID_LB) from LAYOUT_BANCO").scalar(0).toInt(), 51);

    // The Access kind builds a separate database whose USUARIOS table is delivered empty.
    testing_support::TestDatabase access(testing_support::TestDatabase::Kind::Access);
    auto a = access.connect();
    EXPECT_EQ(a->query("select count(*) from USUARIOS").scalar(0).toInt(), 0);
}
