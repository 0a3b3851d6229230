/*
 * Exercises TdmFuncionario against the test database set up by the EmployeeTest fixture, using its
 * helpers dm, insertEmployee, execute, executeDdl and count. Each test opens or builds an employee
 * through OpenEmployee and adds rows to the dependants, agenda and fixed-entry record sets. It
 * then calls SaveEmployee or DeleteEmployee and checks both the tables and the in-memory
 * record-set states. The failure tests create a Firebird exception and trigger to make one
 * statement fail. They show that the employee, its three lists and the LOG rows are written or
 * removed together or not at all, and that pending edits survive the failure so a second call can
 * succeed.
 */
#include "EmployeeFixture.h"

#include "employees/TdmFuncionario.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Error.h"

using employees::TdmFuncionario;
using fb::Value;

namespace {

class EmployeeDataTest : public employees_test::EmployeeTest {
protected:
    // Employee 5 of company 1 being inserted with one dependant, one agenda
    // entry and one fixed entry.
    void buildNewEmployee(TdmFuncionario& data)
    {
        // OpenEmployee has to come first: code 5 is not in the database, so it leaves the employee
        // in insert state and opens the child record sets that the New* calls append to.
        core::RecordSet& employee = data.OpenEmployee(5);
        employee.setValue("NOME_FU", "ANA");
        // Each post only commits the row to its record set; the failure test shows nothing reaches
        // the tables until SaveEmployee succeeds.
        data.NewDependent();
        data.dependants().setValue("NOME_FD", "LUCAS");
        data.dependants().setValue("DTNASC_FD", QDateTime(QDate(2015, 4, 1), QTime(0, 0)));
        data.dependants().post();
        data.NewAgendaEntry();
        // SetAgendaDate splits the date into separate columns; 9 July 2024 gives DIA_FA 9, MES_FA
        // 7 and ANO_FA 2024, which the save test queries for.
        data.SetAgendaDate(QDate(2024, 7, 9));
        data.agenda().setValue("DESC_AGENDAMENTO_FA", "EXAME");
        data.agenda().post();
        data.NewFixedEntry();
        data.fixedEntries().setValue("TIPOLANC_FL", 9001);
        data.fixedEntries().post();
    }
};

}  // namespace

TEST_F(EmployeeDataTest, NewCodeIsTheHighestOfAllCompaniesPlusOne)
{
    TdmFuncionario data(dm);
    // NextEmployeeCode ignores the company. It starts at 1 on an empty table, and with codes 1 to
    // 7 in company 1 and 8 in company 2 it gives 8 + 1 = 9, not 7 + 1.
    EXPECT_EQ(data.NextEmployeeCode(), 1);
    for (int code = 1; code <= 7; ++code)
        insertEmployee(1, code, QString("FUNC %1").arg(code));
    insertEmployee(2, 8, "OUTRA EMPRESA");
    EXPECT_EQ(data.NextEmployeeCode(), 9);
}

TEST_F(EmployeeDataTest, UnknownCodeStartsANewEmployee)
{
    insertEmployee(2, 3, "DE OUTRA EMPRESA");
    TdmFuncionario data(dm);
    core::RecordSet& employee = data.OpenEmployee(3);  // code 3 exists only in company 2
    // A code missing from the current company gives an insert-state record prefilled with that
    // code, company 1 and status A, and the three child lists are opened empty so entries can be
    // added before the first save.
    EXPECT_EQ(employee.state(), core::RecordSet::State::Insert);
    EXPECT_EQ(employee.value("CODIGO_FU").toInt(), 3);
    EXPECT_EQ(employee.value("EMPRESA_FU").toInt(), 1);
    EXPECT_EQ(employee.value("STATUS_FU").toString(), "A");
    EXPECT_TRUE(employee.value("NOME_FU").isNull());
    EXPECT_TRUE(data.isNewEmployee());
    EXPECT_EQ(data.currentEmployee(), 3);
    EXPECT_TRUE(data.dependants().isActive());
    EXPECT_TRUE(data.agenda().isActive());
    EXPECT_TRUE(data.fixedEntries().isActive());

    // New child rows carry the owner's code and company. The dependant's code starts at -1 and the
    // agenda id at 0 until the save replaces them with database codes.
    data.NewDependent();
    EXPECT_EQ(data.dependants().value("CODIGO_FD").toInt(), -1);
    EXPECT_EQ(data.dependants().value("CODFUNCIONARIO_FD").toInt(), 3);
    EXPECT_EQ(data.dependants().value("EMPRESA_FD").toInt(), 1);
    data.NewAgendaEntry();
    EXPECT_EQ(data.agenda().value("ID_FA").toInt(), 0);
    EXPECT_EQ(data.agenda().value("FUNCIONARIO_FA").toInt(), 3);
    EXPECT_EQ(data.agenda().value("EMPRESA_FA").toInt(), 1);
    // A leap day checks that the split keeps the date as given: 29, 2 and 2024.
    data.SetAgendaDate(QDate(2024, 2, 29));
    EXPECT_EQ(data.agenda().value("DIA_FA").toInt(), 29);
    EXPECT_EQ(data.agenda().value("MES_FA").toInt(), 2);
    EXPECT_EQ(data.agenda().value("ANO_FA").toInt(), 2024);
}

TEST_F(EmployeeDataTest, SheetsAreCountedInTheCurrentCompany)
{
    TdmFuncionario data(dm);
    execute("insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL) "
            "values (1, 2, 5, '01/2024', 'S')");
    // Employee 5 has a sheet only in company 2, so the count for the current company 1 stays 0
    // until a company-1 row is added.
    EXPECT_EQ(data.CountEmployeeSheets(5), 0);
    execute("insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL) "
            "values (2, 1, 5, '01/2024', 'S')");
    EXPECT_EQ(data.CountEmployeeSheets(5), 1);
}

TEST_F(EmployeeDataTest, SaveWritesEverythingInOneTransaction)
{
    TdmFuncionario data(dm);
    buildNewEmployee(data);
    // One call writes the employee, all three lists and the LOG rows. The employee's log key joins
    // company and code as '1|5', while the dependant's key '5|-1' keeps the temporary code it had
    // before the database replaced it.
    data.SaveEmployee();
    EXPECT_EQ(count("select count(*) from FUNCIONARIO where CODIGO_FU = 5 and EMPRESA_FU = 1 and NOME_FU = 'ANA'"), 1);
    EXPECT_EQ(count("select count(*) from FUNCIONARIO_DEPEND where CODFUNCIONARIO_FD = 5 and CODIGO_FD > 0"), 1);
    EXPECT_EQ(count("select count(*) from FUNCIONARIO_AGENDA where FUNCIONARIO_FA = 5 and ID_FA > 0 "
                    "and DIA_FA = 9 and MES_FA = 7 and ANO_FA = 2024"),
              1);
    EXPECT_EQ(count("select count(*) from FUNCIONARIO_LANCFOLHA where CODFUNC_FL = 5 and TIPOLANC_FL = 9001"), 1);
    EXPECT_EQ(count("select count(*) from LOG where ARQUIVO_LG = 'FUNCIONARIO' and CHAVE_LG = '1|5' "
                    "and CAMPO_LG = 'INSERIDO'"),
              1);
    EXPECT_EQ(count("select count(*) from LOG where ARQUIVO_LG = 'FUNCIONARIO_DEPEND' and CHAVE_LG = '5|-1'"), 1);
    EXPECT_EQ(count("select count(*) from LOG where ARQUIVO_LG = 'FUNCIONARIO_AGENDA'"), 1);
    // Loaded again: the new rows carry the codes the database gave them.
    EXPECT_EQ(data.employee().state(), core::RecordSet::State::Browse);
    EXPECT_GT(data.dependants().value("CODIGO_FD").toInt(), 0);
    EXPECT_GT(data.agenda().value("ID_FA").toInt(), 0);

    // A dependant deleted and saved goes away.
    data.employee().edit();
    data.dependants().remove();
    data.SaveEmployee();
    EXPECT_EQ(count("select count(*) from FUNCIONARIO_DEPEND"), 0);
}

TEST_F(EmployeeDataTest, FailureOnTheLastTableLeavesTheDatabaseAsItWas)
{
    executeDdl("create exception E_TESTE 'GRAVACAO RECUSADA'");
    // The trigger makes the FUNCIONARIO insert raise the exception text, so SaveEmployee throws
    // fb::Error and every table, LOG included, must still be empty afterwards.
    executeDdl("create trigger FUNCIONARIO_RECUSA for FUNCIONARIO before insert as begin exception E_TESTE; end");
    TdmFuncionario data(dm);
    buildNewEmployee(data);
    try {
        data.SaveEmployee();
        FAIL() << "the trigger should refuse the employee";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.message().contains("GRAVACAO RECUSADA")) << e.message().toStdString();
    }
    for (const char* table : {"FUNCIONARIO", "FUNCIONARIO_DEPEND", "FUNCIONARIO_AGENDA", "FUNCIONARIO_LANCFOLHA", "LOG"})
        EXPECT_EQ(count(QString("select count(*) from %1").arg(table)), 0) << table;
    // Nothing lost in memory: still being edited, every change pending.
    EXPECT_EQ(data.employee().state(), core::RecordSet::State::Edit);
    EXPECT_EQ(data.employee().value("NOME_FU").toString(), "ANA");
    // One pending change per list, namely the dependant, agenda entry and fixed entry from
    // buildNewEmployee, all kept for the next attempt.
    EXPECT_EQ(data.dependants().changeCount(), 1);
    EXPECT_EQ(data.agenda().changeCount(), 1);
    EXPECT_EQ(data.fixedEntries().changeCount(), 1);

    executeDdl("drop trigger FUNCIONARIO_RECUSA");
    // With the trigger gone, the same pending changes are saved without being entered again.
    data.SaveEmployee();
    EXPECT_EQ(count("select count(*) from FUNCIONARIO"), 1);
    EXPECT_EQ(count("select count(*) from FUNCIONARIO_DEPEND"), 1);
    EXPECT_EQ(count("select count(*) from FUNCIONARIO_AGENDA"), 1);
    EXPECT_EQ(count("select count(*) from FUNCIONARIO_LANCFOLHA"), 1);
}

TEST_F(EmployeeDataTest, FixedEntriesAreCheckedBeforeAnythingIsWritten)
{
    TdmFuncionario data(dm);
    buildNewEmployee(data);
    core::RecordSet& fixed = data.fixedEntries();
    auto add = [&](const Value& type, const QString& order) {
        data.NewFixedEntry();
        fixed.setValue("TIPOLANC_FL", type);
        fixed.setValue("COMPETENCIA_FL", order.isEmpty() ? Value() : Value(order));
        fixed.post();
    };
    add(Value(), "S");     // no type: dropped
    add(9084, "S");
    add(9084, "D");        // same type, another order: kept
    add(15, "");           // no order: dropped
    // Five rows are the 9001 from buildNewEmployee plus the four just added, so incomplete rows
    // are only dropped at save time, not on post.
    EXPECT_EQ(fixed.rowCount(), 5);
    add(9084, "S");        // a second 9084 of order S
    try {
        // The duplicate check runs before FUNCIONARIO is written. The employee stays in insert
        // state and the cursor is left on the offending row.
        data.SaveEmployee();
        FAIL() << "a duplicate fixed entry was accepted";
    } catch (const payroll::RuleError& e) {
        EXPECT_EQ(e.text(), "Já existe um lançamento com esse código");
    }
    EXPECT_EQ(count("select count(*) from FUNCIONARIO"), 0);
    EXPECT_EQ(count("select count(*) from FUNCIONARIO_LANCFOLHA"), 0);
    EXPECT_EQ(data.employee().state(), core::RecordSet::State::Insert);
    EXPECT_EQ(fixed.recNo(), fixed.rowCount() - 1);  // on the duplicate

    // With the duplicate gone, the save drops the typeless row and the row without an order. Three
    // rows remain, sorted by type and then order: 9001, 9084 D, 9084 S.
    fixed.remove();
    data.SaveEmployee();
    const auto rows = dm.connection()
                          .query("select TIPOLANC_FL, COMPETENCIA_FL from FUNCIONARIO_LANCFOLHA "
                                 "order by TIPOLANC_FL, COMPETENCIA_FL")
                          .rows;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0].toInt(), 9001);
    EXPECT_EQ(rows[1][1].toString(), "D");
    EXPECT_EQ(rows[2][1].toString(), "S");
}

TEST_F(EmployeeDataTest, DeletionTakesTheListsAlongInOneTransaction)
{
    TdmFuncionario data(dm);
    buildNewEmployee(data);
    data.SaveEmployee();
    insertEmployee(1, 6, "OUTRO");
    execute("insert into FUNCIONARIO_DEPEND (CODIGO_FD, CODFUNCIONARIO_FD, EMPRESA_FD, NOME_FD) values (0, 6, 1, 'X')");
    // LOG is emptied after the save so the counts below see only what the deletion writes.
    execute("delete from LOG");

    executeDdl("create exception E_TESTE 'EXCLUSAO RECUSADA'");
    // Refusing agenda deletes makes the deletion fail partway. Employee 5, its fixed entry, both
    // dependants and the empty LOG must survive, and the record set stays in edit with its
    // dependant loaded.
    executeDdl("create trigger AGENDA_RECUSA for FUNCIONARIO_AGENDA before delete as begin exception E_TESTE; end");
    data.OpenEmployee(5);
    data.employee().edit();
    EXPECT_THROW(data.DeleteEmployee(), fb::Error);
    EXPECT_EQ(count("select count(*) from FUNCIONARIO where CODIGO_FU = 5"), 1);
    EXPECT_EQ(count("select count(*) from FUNCIONARIO_LANCFOLHA"), 1);
    EXPECT_EQ(count("select count(*) from FUNCIONARIO_DEPEND"), 2);
    EXPECT_EQ(count("select count(*) from LOG"), 0);
    EXPECT_EQ(data.employee().state(), core::RecordSet::State::Edit);
    EXPECT_EQ(data.dependants().rowCount(), 1);

    executeDdl("drop trigger AGENDA_RECUSA");
    // On success only employee 6 and its dependant remain, each of the four tables gets one
    // EXCLUIDO log row, and the employee record set is closed.
    data.DeleteEmployee();
    EXPECT_EQ(count("select count(*) from FUNCIONARIO"), 1);
    EXPECT_EQ(count("select count(*) from FUNCIONARIO_DEPEND where CODFUNCIONARIO_FD = 6"), 1);
    EXPECT_EQ(count("select count(*) from FUNCIONARIO_DEPEND where CODFUNCIONARIO_FD = 5"), 0);
    EXPECT_EQ(count("select count(*) from FUNCIONARIO_LANCFOLHA"), 0);
    EXPECT_EQ(count("select count(*) from FUNCIONARIO_AGENDA"), 0);
    for (const char* table : {"FUNCIONARIO", "FUNCIONARIO_LANCFOLHA", "FUNCIONARIO_DEPEND", "FUNCIONARIO_AGENDA"})
        EXPECT_EQ(count(QString("select count(*) from LOG where ARQUIVO_LG = '%1' and CAMPO_LG = 'EXCLUIDO'").arg(table)), 1)
            << table;
    EXPECT_FALSE(data.employee().isActive());
}
