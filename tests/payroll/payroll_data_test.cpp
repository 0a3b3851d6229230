#include "core/AppConfig.h"
#include "core/IniFile.h"
#include "core/TdmPrinc.h"
#include "fixtures/TestDatabase.h"
#include "payroll/CalculatedTypes.h"
#include "payroll/LineAmounts.h"
#include "payroll/RuleError.h"
#include "payroll/TdmFolha.h"
#include "payroll/TdmLancFixos.h"
#include "payroll/TdmTipoLanc.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Transaction.h"

#include <gtest/gtest.h>

using core::Currency;
using fb::Value;

namespace {

class PayrollDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm.ConnectDatabase(core::AppConfig::fromIni(core::IniFile::parse("[BDADOS]\nDBPRINC=" + db.path() + "\n")));
        dm.CurrentUser = "ANA";
        dm.CurrentCompany = 1;
        execute("insert into EMPRESA (CODIGO_EM, NOME_EM, CNPJ_EM) values (1, 'PADARIA', '11222333000181')");
        execute("insert into TABELA (NUM_TA, COD_TA, DESC_TA, TAMCOD_TA) values ('03', '07', 'PADEIRO', 2)");
        execute("insert into FUNCIONARIO (EMPRESA_FU, CODIGO_FU, NOME_FU, FUNCAO_FU, SALARIO_FU, STATUS_FU) "
                "values (1, 5, 'ANA', '07', 2500.50, 'A')");
        execute("insert into FUNCIONARIO (EMPRESA_FU, CODIGO_FU, NOME_FU, FUNCAO_FU, SALARIO_FU, STATUS_FU) "
                "values (1, 6, 'BIA', '03', 1800, 'D')");
    }
    void execute(const QString& sql) { dm.connection().execute(sql); }
    qint64 count(const QString& sql) { return dm.connection().query(sql).scalar(0).toInt(); }
    void executeDdl(const QString& sql)
    {
        fb::Transaction tx(dm.connection());
        dm.connection().executeImmediate(tx, sql);
        tx.commit();
    }

    // A new sheet of employee 5 with two lines, nothing stored yet.
    void buildNewSheet(payroll::TdmFolha& sheets)
    {
        ASSERT_EQ(sheets.OpenSheet(5, "03/2024", "S"), 0);
        core::RecordSet& header = sheets.header();
        header.append();
        header.setValue("CODIGO_FL", payroll::TdmFolha::kNewSheetCode);
        header.setValue("EMPRESA_FL", 1);
        header.setValue("COMPETENCIA_FL", "03/2024");
        header.setValue("ORDEM_FL", "S");
        sheets.SetSheetEmployee(5);
        header.post();
        core::RecordSet& lines = sheets.lines();
        for (int order : {1, 2}) {
            lines.append();
            lines.setValue("CODFOLHA_LF", payroll::TdmFolha::kNewSheetCode);
            lines.setValue("ORDEM_LF", order);
            lines.setValue("TIPOLANC_LF", order == 1 ? 1 : 7);
            lines.setValue("DATA_LF", QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
            lines.setValue("VALOR_LF", Value::decimal(order == 1 ? 250050 : 27500, 2));
            lines.post();
        }
    }

    testing_support::TestDatabase db;
    core::TdmPrinc dm;
};

}  // namespace

TEST_F(PayrollDataTest, NewEntryTypeCodeIsHighestBelow900PlusOne)
{
    payroll::TdmTipoLanc types(dm);
    types.OpenEntryTypes();
    EXPECT_EQ(types.NextEntryTypeCode(), 84);  // 1-15, 80-83 and 900-919 are delivered
    types.NewEntryType();
    types.records().setValue("DEBCRED_TL", "C");
    types.NewEntryType();  // the unsaved 84 counts
    EXPECT_EQ(types.records().value("CODIGO_TL").toInt(), 85);
    types.records().cancel();
    types.records().cancelUpdates();

    execute("delete from TIPOLANC where CODIGO_TL < 900");
    types.OpenEntryTypes();
    EXPECT_EQ(types.NextEntryTypeCode(), 1);
}

TEST_F(PayrollDataTest, EntryTypeNeedsDebitOrCredit)
{
    payroll::TdmTipoLanc types(dm);
    types.OpenEntryTypes();
    for (const char* side : {"X", "", "c"}) {
        types.NewEntryType();
        types.records().setValue("DESC_TL", "VALE");
        if (*side)
            types.records().setValue("DEBCRED_TL", side);
        try {
            types.SaveEntryTypes();
            ADD_FAILURE() << "accepted '" << side << "'";
        } catch (const payroll::RuleError& e) {
            EXPECT_EQ(e.text(), "Informe D para débito e C para crédito.");
            EXPECT_EQ(e.field(), "DEBCRED_TL");
        }
        EXPECT_EQ(types.records().state(), core::RecordSet::State::Insert);  // still being typed
        types.records().cancel();
    }
    EXPECT_EQ(count("select count(*) from TIPOLANC where CODIGO_TL = 84"), 0);

    types.NewEntryType();
    types.records().setValue("DESC_TL", "VALE");
    types.records().setValue("DEBCRED_TL", "D");
    types.SaveEntryTypes();
    EXPECT_EQ(count("select count(*) from TIPOLANC where CODIGO_TL = 84 and DEBCRED_TL = 'D'"), 1);
    EXPECT_EQ(count("select count(*) from LOG where ARQUIVO_LG = 'TIPOLANC' and CHAVE_LG = '84' "
                    "and CAMPO_LG = 'INSERIDO' and USUARIO_LG = 'ANA'"),
              1);
}

TEST_F(PayrollDataTest, FixedEntryTypeListIsEntryTypesThenCalculatedTypes)
{
    payroll::TdmLancFixos fixed(dm);
    const auto& list = fixed.typeList();
    const auto& calculated = payroll::CalculatedTypes::all();
    ASSERT_EQ(list.size(), count("select count(*) from TIPOLANC") + calculated.size());
    EXPECT_EQ(list.front().description, "1/3 DE FERIAS");  // by description
    EXPECT_EQ(list[list.size() - calculated.size()].code, 9001);
    EXPECT_EQ(list.back().code, 9090);
    EXPECT_EQ(list.back().description, "CALCULAR TABELA INSS REFORMA PREV");
    EXPECT_EQ(calculated.size(), 24);
    EXPECT_EQ(calculated[11].code, 9102);  // listed in their own order, not by code
    EXPECT_EQ(fixed.typeDescription(9084), "CALCULAR TRIÊNIO");
    EXPECT_EQ(fixed.orderList().size(), 6);
}

TEST_F(PayrollDataTest, NewFixedEntryTakesItsDefaults)
{
    payroll::TdmLancFixos fixed(dm);
    core::RecordSet& entries = fixed.OpenFixedEntries(5, 1);
    fixed.NewFixedEntry(5, 1);
    EXPECT_EQ(entries.value("CODFUNC_FL").toInt(), 5);
    EXPECT_EQ(entries.value("EMPRESA_FL").toInt(), 1);
    EXPECT_EQ(entries.value("COMPETENCIA_FL").toString(), "S");
    EXPECT_EQ(entries.value("QTDE_FL").toInt(), 1);
    entries.setValue("TIPOLANC_FL", 9084);
    entries.applyUpdates(dm.connection());
    EXPECT_EQ(count("select count(*) from FUNCIONARIO_LANCFOLHA where CODFUNC_FL = 5 and TIPOLANC_FL = 9084 "
                    "and COMPETENCIA_FL = 'S' and QTDE_FL = 1 and EMPRESA_FL = 1"),
              1);
}

TEST_F(PayrollDataTest, LineAmountsBySide)
{
    struct Case {
        Value stored;
        QString side;
        qint64 credit;
        qint64 debit;
    };
    const Case cases[] = {
        {Value::decimal(12345, 2), "D", 0, 1234500},
        {Value::decimal(12345, 2), "C", 1234500, 0},
        {Value::decimal(12345, 2), "", 1234500, 0},  // type missing from TIPOLANC
        {Value(), "D", 0, 0},
    };
    for (const Case& c : cases) {
        const payroll::LineAmount amount = payroll::LineAmounts::read(c.stored, c.side);
        EXPECT_EQ(amount.credit.raw(), c.credit) << c.side.toStdString();
        EXPECT_EQ(amount.debit.raw(), c.debit) << c.side.toStdString();
    }
    EXPECT_EQ(payroll::LineAmounts::write(Currency::fromRaw(505000), Currency()).toString(), "50.50");
    EXPECT_EQ(payroll::LineAmounts::write(Currency(), Currency::fromRaw(300000)).toString(), "30.00");
    EXPECT_EQ(payroll::LineAmounts::write(Currency::fromRaw(-10000), Currency::fromRaw(300000)).toString(), "30.00");
    EXPECT_EQ(payroll::LineAmounts::write(Currency::fromRaw(12345), Currency()).toString(), "1.23");
}

TEST_F(PayrollDataTest, NewSheetGetsItsCodeAndSnapshotAndIsAudited)
{
    payroll::TdmFolha sheets(dm);
    buildNewSheet(sheets);
    EXPECT_EQ(sheets.header().value("SALARIO_BASE_FL").toString(), "2500.50");
    EXPECT_EQ(sheets.header().value("FUNCAO_FL").toString(), "07");

    const int code = sheets.SaveSheet();
    EXPECT_GT(code, 0);
    EXPECT_EQ(count(QString("select count(*) from FOLHA where CODIGO_FL = %1 and FUNCIONARIO_FL = 5 "
                            "and SALARIO_BASE_FL = 2500.50 and FUNCAO_FL = '07'").arg(code)),
              1);
    EXPECT_EQ(count(QString("select count(*) from LANCFOLHA where CODFOLHA_LF = %1").arg(code)), 2);
    EXPECT_EQ(count("select count(*) from FOLHA where CODIGO_FL = -1"), 0);
    EXPECT_EQ(count(QString("select count(*) from LOG where ARQUIVO_LG = 'FOLHA' and CHAVE_LG = '%1'").arg(code)), 1);
    EXPECT_EQ(count(QString("select count(*) from LOG where ARQUIVO_LG = 'LANCFOLHA' and CHAVE_LG starting with '%1|'")
                        .arg(code)),
              2);
    EXPECT_FALSE(sheets.header().hasPendingChanges());

    // Found again by employee, competence and order; re-assigning the
    // employee takes a new snapshot, even of a dismissed employee.
    EXPECT_EQ(sheets.OpenSheet(5, "03/2024", "S"), code);
    EXPECT_EQ(sheets.lines().rowCount(), 2);
    sheets.SetSheetEmployee(6);
    sheets.SaveSheet();
    EXPECT_EQ(count(QString("select count(*) from FOLHA where CODIGO_FL = %1 and FUNCIONARIO_FL = 6 "
                            "and SALARIO_BASE_FL = 1800 and FUNCAO_FL = '03'").arg(code)),
              1);
    EXPECT_EQ(count("select count(*) from LOG where ARQUIVO_LG = 'FOLHA' and CAMPO_LG = 'SALARIO_BASE_FL' "
                    "and VALORANTIGO_LG = '2500,5' and VALORATUAL_LG = '1800'"),
              1);
}

TEST_F(PayrollDataTest, SheetSaveFailingOnTheLinesWritesNothing)
{
    executeDdl("create exception E_TESTE 'LINHA RECUSADA'");
    executeDdl("create trigger LANCFOLHA_RECUSA for LANCFOLHA before insert as begin exception E_TESTE; end");
    payroll::TdmFolha sheets(dm);
    buildNewSheet(sheets);
    try {
        sheets.SaveSheet();
        FAIL() << "the trigger should refuse the lines";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.message().contains("LINHA RECUSADA")) << e.message().toStdString();
    }
    EXPECT_EQ(count("select count(*) from FOLHA"), 0);
    EXPECT_EQ(count("select count(*) from LANCFOLHA"), 0);
    EXPECT_EQ(count("select count(*) from LOG"), 0);
    EXPECT_EQ(sheets.header().changeCount(), 1);  // still pending
    EXPECT_EQ(sheets.lines().changeCount(), 2);

    executeDdl("drop trigger LANCFOLHA_RECUSA");
    const int code = sheets.SaveSheet();
    EXPECT_EQ(count(QString("select count(*) from LANCFOLHA where CODFOLHA_LF = %1").arg(code)), 2);
}

TEST_F(PayrollDataTest, LinesAreUpdatedByTheirKeyOnly)
{
    payroll::TdmFolha sheets(dm);
    buildNewSheet(sheets);
    const int code = sheets.SaveSheet();
    sheets.OpenSheet(5, "03/2024", "S");
    // Another station changes a column this station does not touch.
    execute(QString("update LANCFOLHA set DESCLANC_LF = 'OUTRA ESTACAO' where CODFOLHA_LF = %1").arg(code));
    core::RecordSet& lines = sheets.lines();
    ASSERT_TRUE(lines.locate("ORDEM_LF", 2));
    lines.setValue("VALOR_LF", Value::decimal(30000, 2));
    sheets.SaveSheet();
    EXPECT_EQ(count(QString("select count(*) from LANCFOLHA where CODFOLHA_LF = %1 and ORDEM_LF = 2 "
                            "and VALOR_LF = 300 and DESCLANC_LF = 'OUTRA ESTACAO'").arg(code)),
              1);
}

TEST_F(PayrollDataTest, WholeSheetDeletionIsOneAuditRow)
{
    payroll::TdmFolha sheets(dm);
    buildNewSheet(sheets);
    const int code = sheets.SaveSheet();
    execute("delete from LOG");
    sheets.DeleteSheet(code);
    EXPECT_EQ(count("select count(*) from FOLHA"), 0);
    EXPECT_EQ(count("select count(*) from LANCFOLHA"), 0);
    const auto rows = dm.connection()
                          .query("select CHAVE_LG, ARQUIVO_LG, CAMPO_LG, VALORANTIGO_LG, VALORATUAL_LG from LOG")
                          .rows;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toString(), QString::number(code));
    EXPECT_EQ(rows[0][1].toString(), "FOLHA");
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(rows[0][size_t(i)].toString(), "EXCLUIDO");
}
