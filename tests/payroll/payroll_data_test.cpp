/*
 * Exercises the payroll data modules against a test Firebird database: entry types, fixed entries,
 * line amounts, and payroll sheets with their lines. Each test connects a TdmPrinc to a fresh
 * database through an INI built in memory. SetUp seeds one company, one function code and two
 * employees, and the sheet tests take snapshots from those employees. Tests drive the modules
 * through their record sets and their Save and Delete calls. They then check the stored tables and
 * the LOG audit rows with count queries, including saves that a trigger or a second connection
 * makes fail.
 */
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
#include "platform/firebird/SqlScript.h"
#include "platform/firebird/Transaction.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>

using core::Currency;
using fb::Value;

namespace {

class PayrollDataTest : public ::testing::Test {
protected:
    // Employee 5 (status A, function 07, salary 2500.50) and employee 6 (status D, function 03,
    // salary 1800) give SetSheetEmployee two different snapshots to copy into a sheet header.
    void SetUp() override
    {
        // The INI names only the main database, pointed at this test's file, so every module built
        // on dm works on the fixture database.
        dm.ConnectDatabase(core::AppConfig::fromIni(core::IniFile::parse("[BDADOS]\nDBPRINC=" + db.path() + "\n")));
        // The sheet and entry-type tests expect this user in USUARIO_LG of the LOG rows they
        // check.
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
    // Reads the first column of the first row as an integer, so callers pass a single-value select
    // such as count(*).
    qint64 count(const QString& sql) { return dm.connection().query(sql).scalar(0).toInt(); }
    // DDL runs through executeImmediate in its own transaction, committed at once, so an exception
    // created by one call can be named by the trigger created in the next.
    void executeDdl(const QString& sql)
    {
        fb::Transaction tx(dm.connection());
        dm.connection().executeImmediate(tx, sql);
        tx.commit();
    }

    // A new sheet of employee 5 with two lines, nothing stored yet.
    void buildNewSheet(payroll::TdmFolha& sheets)
    {
        // A result of 0 means no sheet is stored yet for employee 5, competence 03/2024 and order
        // S; once saved, the same call returns the sheet code.
        ASSERT_EQ(sheets.OpenSheet(5, "03/2024", "S"), 0);
        core::RecordSet& header = sheets.header();
        header.append();
        // Header and lines both carry kNewSheetCode until SaveSheet gives them the real code; a
        // later test checks that no FOLHA row with code -1 is left.
        header.setValue("CODIGO_FL", payroll::TdmFolha::kNewSheetCode);
        header.setValue("EMPRESA_FL", 1);
        header.setValue("COMPETENCIA_FL", "03/2024");
        header.setValue("ORDEM_FL", "S");
        // Called before post so the header is posted with the employee's snapshot; the next test
        // reads SALARIO_BASE_FL 2500.50 and FUNCAO_FL 07 back from it.
        sheets.SetSheetEmployee(5);
        header.post();
        core::RecordSet& lines = sheets.lines();
        // Two lines, orders 1 and 2: type 1 worth 2500.50 (250050 at scale 2) and type 7 worth
        // 275.00 (27500 at scale 2), both dated 1 March 2024.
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

    // Members are built in declaration order and destroyed in reverse, so the database exists
    // before dm connects and dm is destroyed before db.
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
    // cancel drops the row still in edit (85) and cancelUpdates drops the pending 84, so neither
    // reaches TIPOLANC.
    types.records().cancel();
    types.records().cancelUpdates();

    // With only codes of 900 and above left, there is no code below 900 to follow, and the next
    // code falls back to 1.
    execute("delete from TIPOLANC where CODIGO_TL < 900");
    types.OpenEntryTypes();
    EXPECT_EQ(types.NextEntryTypeCode(), 1);
}

TEST_F(PayrollDataTest, EntryTypeNeedsDebitOrCredit)
{
    payroll::TdmTipoLanc types(dm);
    types.OpenEntryTypes();
    // Three refused sides: an unknown letter, no value at all (the empty string skips setValue),
    // and a lower-case c, so the check is case-sensitive.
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
        // A refused save leaves the row in Insert so it can be corrected; cancelling it makes the
        // next NewEntryType start from a clean set.
        EXPECT_EQ(types.records().state(), core::RecordSet::State::Insert);  // still being typed
        types.records().cancel();
    }
    // None of the refused attempts took code 84 in the table.
    EXPECT_EQ(count("select count(*) from TIPOLANC where CODIGO_TL = 84"), 0);

    types.NewEntryType();
    types.records().setValue("DESC_TL", "VALE");
    types.records().setValue("DEBCRED_TL", "D");
    types.SaveEntryTypes();
    EXPECT_EQ(count("select count(*) from TIPOLANC where CODIGO_TL = 84 and DEBCRED_TL = 'D'"), 1);
    // One audit row is expected for the insert, keyed by the code as text, with INSERIDO in the
    // field column and the current user.
    EXPECT_EQ(count("select count(*) from LOG where ARQUIVO_LG = 'TIPOLANC' and CHAVE_LG = '84' "
                    "and CAMPO_LG = 'INSERIDO' and USUARIO_LG = 'ANA'"),
              1);
}

TEST_F(PayrollDataTest, FixedEntryTypeListIsEntryTypesThenCalculatedTypes)
{
    payroll::TdmLancFixos fixed(dm);
    const auto& list = fixed.typeList();
    const auto& calculated = payroll::CalculatedTypes::all();
    // The list holds every TIPOLANC row plus every calculated type, with nothing merged or
    // dropped.
    ASSERT_EQ(list.size(), count("select count(*) from TIPOLANC") + calculated.size());
    EXPECT_EQ(list.front().description, "1/3 DE FERIAS");  // by description
    // The calculated types start right after the stored ones; the first of them has code 9001.
    EXPECT_EQ(list[list.size() - calculated.size()].code, 9001);
    EXPECT_EQ(list.back().code, 9090);
    EXPECT_EQ(list.back().description, "CALCULAR TABELA INSS REFORMA PREV");
    EXPECT_EQ(calculated.size(), 24);
    EXPECT_EQ(calculated[11].code, 9102);  // listed in their own order, not by code
    // typeDescription resolves calculated codes as well as stored ones.
    EXPECT_EQ(fixed.typeDescription(9084), "CALCULAR TRIÊNIO");
    EXPECT_EQ(fixed.orderList().size(), 6);
}

TEST_F(PayrollDataTest, NewFixedEntryTakesItsDefaults)
{
    payroll::TdmLancFixos fixed(dm);
    // The record set returned here is the one NewFixedEntry fills, so entries reflects its
    // defaults at once.
    core::RecordSet& entries = fixed.OpenFixedEntries(5, 1);
    fixed.NewFixedEntry(5, 1);
    EXPECT_EQ(entries.value("CODFUNC_FL").toInt(), 5);
    EXPECT_EQ(entries.value("EMPRESA_FL").toInt(), 1);
    EXPECT_EQ(entries.value("COMPETENCIA_FL").toString(), "S");
    EXPECT_EQ(entries.value("QTDE_FL").toInt(), 1);
    entries.setValue("TIPOLANC_FL", 9084);
    // applyUpdates on the record set alone stores the row; the query below checks the type set
    // here together with each default.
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
    // decimal(12345, 2) is 123.45, read back as raw 1234500, so Currency keeps four decimal
    // places. D puts the amount on debit, while C or an empty side puts it on credit. A null
    // stored value gives zero on both sides.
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
    // fromRaw(505000) is 50.5000, written as "50.50"; with only a debit of 30.0000 the written
    // value is "30.00".
    EXPECT_EQ(payroll::LineAmounts::write(Currency::fromRaw(505000), Currency()).toString(), "50.50");
    EXPECT_EQ(payroll::LineAmounts::write(Currency(), Currency::fromRaw(300000)).toString(), "30.00");
    // With a credit of -1.0000 and a debit of 30.0000, the written value is still "30.00".
    EXPECT_EQ(payroll::LineAmounts::write(Currency::fromRaw(-10000), Currency::fromRaw(300000)).toString(), "30.00");
    // fromRaw(12345) is 1.2345, written with two decimals as "1.23".
    EXPECT_EQ(payroll::LineAmounts::write(Currency::fromRaw(12345), Currency()).toString(), "1.23");
}

TEST_F(PayrollDataTest, NewSheetGetsItsCodeAndSnapshotAndIsAudited)
{
    payroll::TdmFolha sheets(dm);
    buildNewSheet(sheets);
    EXPECT_EQ(sheets.header().value("SALARIO_BASE_FL").toString(), "2500.50");
    EXPECT_EQ(sheets.header().value("FUNCAO_FL").toString(), "07");

    // SaveSheet returns the code the new sheet received, which replaces the placeholder in the
    // header and in both lines.
    const int code = sheets.SaveSheet();
    EXPECT_GT(code, 0);
    EXPECT_EQ(count(QString("select count(*) from FOLHA where CODIGO_FL = %1 and FUNCIONARIO_FL = 5 "
                            "and SALARIO_BASE_FL = 2500.50 and FUNCAO_FL = '07'").arg(code)),
              1);
    EXPECT_EQ(count(QString("select count(*) from LANCFOLHA where CODFOLHA_LF = %1").arg(code)), 2);
    EXPECT_EQ(count("select count(*) from FOLHA where CODIGO_FL = -1"), 0);
    // The header insert is expected to log one row keyed by the sheet code.
    EXPECT_EQ(count(QString("select count(*) from LOG where ARQUIVO_LG = 'FOLHA' and CHAVE_LG = '%1'").arg(code)), 1);
    // Line log keys start with the sheet code and a bar, one row for each of the two lines.
    EXPECT_EQ(count(QString("select count(*) from LOG where ARQUIVO_LG = 'LANCFOLHA' and CHAVE_LG starting with '%1|'")
                        .arg(code)),
              2);
    EXPECT_FALSE(sheets.header().hasPendingChanges());

    // Found again by employee, competence and order; re-assigning the
    // employee takes a new snapshot, even of a dismissed employee.
    EXPECT_EQ(sheets.OpenSheet(5, "03/2024", "S"), code);
    EXPECT_EQ(sheets.lines().rowCount(), 2);
    // Re-assigning to employee 6 replaces the snapshot with 1800 and 03 on the same sheet code.
    sheets.SetSheetEmployee(6);
    sheets.SaveSheet();
    EXPECT_EQ(count(QString("select count(*) from FOLHA where CODIGO_FL = %1 and FUNCIONARIO_FL = 6 "
                            "and SALARIO_BASE_FL = 1800 and FUNCAO_FL = '03'").arg(code)),
              1);
    // The log keeps the old salary with a comma and without trailing zeros, as '2500,5', next to
    // '1800'.
    EXPECT_EQ(count("select count(*) from LOG where ARQUIVO_LG = 'FOLHA' and CAMPO_LG = 'SALARIO_BASE_FL' "
                    "and VALORANTIGO_LG = '2500,5' and VALORATUAL_LG = '1800'"),
              1);
}

TEST_F(PayrollDataTest, SheetSaveFailingOnTheLinesWritesNothing)
{
    executeDdl("create exception E_TESTE 'LINHA RECUSADA'");
    // The trigger refuses every LANCFOLHA insert, so the header insert of the same save must be
    // rolled back with the lines.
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
    // The failed save leaves the header change and both line changes pending, so the retry below
    // resends them unchanged.
    EXPECT_EQ(sheets.header().changeCount(), 1);  // still pending
    EXPECT_EQ(sheets.lines().changeCount(), 2);

    executeDdl("drop trigger LANCFOLHA_RECUSA");
    // With the trigger dropped, the same pending changes are saved and both lines are stored under
    // the new code.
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
    // Emptying LOG leaves only the rows written by the deletion to be counted.
    execute("delete from LOG");
    sheets.DeleteSheet(code);
    EXPECT_EQ(count("select count(*) from FOLHA"), 0);
    EXPECT_EQ(count("select count(*) from LANCFOLHA"), 0);
    const auto rows = dm.connection()
                          .query("select CHAVE_LG, ARQUIVO_LG, CAMPO_LG, VALORANTIGO_LG, VALORATUAL_LG from LOG")
                          .rows;
    // Deleting the header and its two lines yields a single audit row for the sheet, not one per
    // line.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toString(), QString::number(code));
    EXPECT_EQ(rows[0][1].toString(), "FOLHA");
    // Columns 2 to 4 are CAMPO_LG, VALORANTIGO_LG and VALORATUAL_LG, all expected to read
    // EXCLUIDO.
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(rows[0][size_t(i)].toString(), "EXCLUIDO");
}

TEST_F(PayrollDataTest, SchemaTiesLinesToTheirSheetAndOneSheetPerKey)
{
    execute("insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL) "
            "values (10, 1, 5, '03/2024', 'S')");
    execute("insert into LANCFOLHA (CODFOLHA_LF, ORDEM_LF, TIPOLANC_LF, DATA_LF, VALOR_LF) "
            "values (10, 1, 1, '2024-03-01', 100)");
    struct Case {
        const char* sql;
        const char* constraint;
    };
    // One case uses a line pointing at sheet 99, which does not exist; the other repeats the
    // company, employee, competence and order of sheet 10. Each error must name the constraint it
    // broke.
    for (const Case& c : {Case{"insert into LANCFOLHA (CODFOLHA_LF, ORDEM_LF, TIPOLANC_LF, DATA_LF, VALOR_LF) "
                               "values (99, 1, 1, '2024-03-01', 100)",
                               "FK_LANCFOLHA_FOLHA"},
                          Case{"insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL) "
                               "values (11, 1, 5, '03/2024', 'S')",
                               "UQ_FOLHA_EMP_FUNC_COMP"}}) {
        try {
            execute(c.sql);
            ADD_FAILURE() << c.sql;
        } catch (const fb::Error& e) {
            EXPECT_TRUE(e.message().contains(c.constraint)) << e.message().toStdString();
        }
    }
    // Other orders, competences, employees and companies are other sheets.
    execute("insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL) "
            "values (12, 1, 5, '03/2024', 'A')");
    execute("insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL) "
            "values (13, 2, 5, '03/2024', 'S')");
    // Deleting a header first takes its lines with it.
    execute("delete from FOLHA where CODIGO_FL = 10");
    EXPECT_EQ(count("select count(*) from LANCFOLHA"), 0);
}

TEST_F(PayrollDataTest, UpgradeTwoBringsAnOldDatabaseToTheSheetConstraints)
{
    // The structure of version 1, with what it let in: an orphan line.
    executeDdl("alter table LANCFOLHA drop constraint FK_LANCFOLHA_FOLHA");
    executeDdl("alter table FOLHA drop constraint UQ_FOLHA_EMP_FUNC_COMP");
    // A plain index on the four key columns takes the place of the unique constraint, so the
    // duplicate-prone layout can be loaded.
    executeDdl("create index FOLHA_EMP_FUNC_COMP on FOLHA (EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL)");
    execute("insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL) "
            "values (10, 1, 5, '03/2024', 'S')");
    execute("insert into LANCFOLHA (CODFOLHA_LF, ORDEM_LF, TIPOLANC_LF, DATA_LF, VALOR_LF) "
            "values (10, 1, 1, '2024-03-01', 100)");
    // Line of sheet 77, which has no header; the upgrade script is expected to remove it.
    execute("insert into LANCFOLHA (CODFOLHA_LF, ORDEM_LF, TIPOLANC_LF, DATA_LF, VALOR_LF) "
            "values (77, 1, 1, '2024-03-01', 100)");

    // The script is read from the source tree named by an environment variable; the test fails
    // rather than skips when that variable is unset.
    const char* source = std::getenv("TALVIK_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    QFile file(QString::fromLocal8Bit(source) + "/db/upgrade/002_sheet_constraints.sql");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    fb::SqlScript::run(dm.connection(), QString::fromUtf8(file.readAll()));

    EXPECT_EQ(count("select count(*) from LANCFOLHA"), 1);  // the orphan is gone, the sheet's line stays
    // Both constraints are found again by name in the Firebird system table after the script runs.
    EXPECT_EQ(count("select count(*) from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME in "
                    "('FK_LANCFOLHA_FOLHA', 'UQ_FOLHA_EMP_FUNC_COMP')"),
              2);
    // With the unique constraint back, a second header for the same key is refused.
    EXPECT_THROW(execute("insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL) "
                         "values (11, 1, 5, '03/2024', 'S')"),
                 fb::Error);
}

TEST_F(PayrollDataTest, StoredSheetIsSavedOnlyWhileItStillExists)
{
    payroll::TdmFolha sheets(dm);
    buildNewSheet(sheets);
    const int code = sheets.SaveSheet();
    ASSERT_EQ(sheets.OpenSheet(5, "03/2024", "S"), code);
    core::RecordSet& lines = sheets.lines();
    lines.append();
    lines.setValue("CODFOLHA_LF", code);
    lines.setValue("ORDEM_LF", 3);
    lines.setValue("TIPOLANC_LF", 1);
    lines.setValue("DATA_LF", QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    lines.setValue("VALOR_LF", Value::decimalFromText("5.00"));
    lines.post();
    // Another station deletes the sheet meanwhile.
    auto station = db.connect();
    station->execute("delete from FOLHA where CODIGO_FL = " + QString::number(code));
    execute("delete from LOG");
    try {
        // The save is expected to fail with the not-found message, because the stored header is
        // gone.
        sheets.SaveSheet();
        ADD_FAILURE() << "saved into a deleted sheet";
    } catch (const fb::Error& e) {
        EXPECT_EQ(e.message(), "Registro não encontrado ou alterado por outro usuário");
    }
    EXPECT_EQ(count("select count(*) from LANCFOLHA"), 0);
    EXPECT_EQ(count("select count(*) from LOG"), 0);
    // The line stays pending, so nothing typed is lost after the refusal.
    EXPECT_TRUE(lines.hasPendingChanges());
}

TEST_F(PayrollDataTest, SecondSheetForTheSameKeyIsRefusedWithAMessage)
{
    payroll::TdmFolha sheets(dm);
    buildNewSheet(sheets);
    // The generation of another station got there first.
    auto station = db.connect();
    // A second connection stores sheet 500 with the same company, employee, competence and order
    // before this station saves.
    station->execute("insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL) "
                     "values (500, 1, 5, '03/2024', 'S')");
    try {
        sheets.SaveSheet();
        ADD_FAILURE() << "second sheet saved";
    } catch (const payroll::RuleError& e) {
        // The unique-key failure reaches the caller as a RuleError carrying kDuplicateSheet, not
        // as a raw database error.
        EXPECT_EQ(e.text(), payroll::TdmFolha::kDuplicateSheet);
    }
    // Only the other connection's header remains, and none of this station's lines were stored.
    EXPECT_EQ(count("select count(*) from FOLHA"), 1);
    EXPECT_EQ(count("select count(*) from LANCFOLHA"), 0);
}

TEST_F(PayrollDataTest, EntryTypeInUseCannotBeDeleted)
{
    // Type 50 is used by a sheet line, type 51 by a fixed entry and type 52 by nothing.
    execute("insert into TIPOLANC (CODIGO_TL, DESC_TL, DEBCRED_TL) values (50, 'BONUS', 'C')");
    execute("insert into TIPOLANC (CODIGO_TL, DESC_TL, DEBCRED_TL) values (51, 'VALE', 'D')");
    execute("insert into TIPOLANC (CODIGO_TL, DESC_TL, DEBCRED_TL) values (52, 'LIVRE', 'C')");
    execute("insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL) "
            "values (10, 1, 5, '03/2024', 'S')");
    execute("insert into LANCFOLHA (CODFOLHA_LF, ORDEM_LF, TIPOLANC_LF, DATA_LF, VALOR_LF) "
            "values (10, 1, 50, '2024-03-01', 100)");
    execute("insert into FUNCIONARIO_LANCFOLHA (CODFUNC_FL, TIPOLANC_FL, VALOR_FL, COMPETENCIA_FL, QTDE_FL, EMPRESA_FL) "
            "values (5, 51, 20, 'S', 1, 1)");
    payroll::TdmTipoLanc types(dm);
    struct Case {
        int code;
        bool refused;
    };
    for (const Case& c : {Case{50, true}, Case{51, true}, Case{52, false}}) {
        // The set is reopened on each pass so it reflects the deletion of the previous case.
        core::RecordSet& records = types.OpenEntryTypes();
        ASSERT_TRUE(records.locate("CODIGO_TL", c.code));
        if (c.refused) {
            try {
                types.DeleteEntryType();
                ADD_FAILURE() << c.code;
            } catch (const payroll::RuleError& e) {
                EXPECT_EQ(e.text(), payroll::TdmTipoLanc::kTypeInUse);
            }
        } else {
            types.DeleteEntryType();
        }
        EXPECT_EQ(count("select count(*) from TIPOLANC where CODIGO_TL = " + QString::number(c.code)),
                  c.refused ? 1 : 0)
            << c.code;
    }
}
