/*
 * Tests reading one employee into core::TRegDadosFunc through ReadEmployeeData,
 * ReadActiveEmployeeData and prepared EmployeeDataReader objects on the test database fixture.
 * Rows are seeded with exec and the fixture helpers, read back, then changed in place. This checks
 * that lookups, status filtering, company scoping and the triennium flag follow the stored data on
 * every read.
 */
#include "core/EmployeeData.h"

#include "CalcTestDatabase.h"

#include <gtest/gtest.h>

namespace {

class EmployeeDataTest : public calc_test::CalcDatabaseTest {};

}  // namespace

TEST_F(EmployeeDataTest, ReadsTheCompactRecord)
{
    // Lookup rows: table 03 holds the function description for code 01 and table 02 the department
    // description for code 05, which the read resolves through FUNCAO_FU and DEPTO_FU.
    exec("insert into TABELA (NUM_TA, COD_TA, DESC_TA) values ('03', '01', 'AUXILIAR')");
    exec("insert into TABELA (NUM_TA, COD_TA, DESC_TA) values ('02', '05', 'VENDAS')");
    // The record is created with status "D"; the active-only read below returns nothing for it
    // until STATUS_FU becomes 'A'.
    addEmployee(7, QDate(2021, 5, 3), "2345.67", 2, "D");
    exec("update FUNCIONARIO set FUNCAO_FU = '01', DEPTO_FU = '05', DTAVISOPREVIO_FU = '2024-01-10', "
         "TPAVISOPREVIO_FU = '2' where CODIGO_FU = 7");
    addFixedEntry(7, 9084, 2);  // the triennium count is not limited to the company

    const core::TRegDadosFunc data = core::ReadEmployeeData(dm, 7);
    EXPECT_EQ(data.code, 7);
    EXPECT_EQ(data.name, "FUNCIONARIO 7");
    EXPECT_EQ(data.functionCode, "01");
    EXPECT_EQ(data.functionDescription, "AUXILIAR");
    EXPECT_EQ(data.departmentDescription, "VENDAS");
    EXPECT_EQ(data.admissionDate.date(), QDate(2021, 5, 3));
    // Salary is held with four decimal places: 2345.67 × 10000 = 23456700.
    EXPECT_EQ(data.salary.raw(), 23456700);
    EXPECT_EQ(data.familyWageQuotas, 2);
    EXPECT_EQ(data.noticeDate.date(), QDate(2024, 1, 10));
    EXPECT_EQ(data.noticeType, 2);
    EXPECT_TRUE(data.hasTriennium);

    // Active employees only, and without the triennium count.
    const core::TRegDadosFunc inactive = core::ReadActiveEmployeeData(dm, 7);
    EXPECT_EQ(inactive.code, 7);
    EXPECT_TRUE(inactive.name.isEmpty());
    EXPECT_TRUE(inactive.salary.isZero());
    EXPECT_FALSE(inactive.admissionDate.isValid());
    exec("update FUNCIONARIO set STATUS_FU = 'A', TPAVISOPREVIO_FU = NULL where CODIGO_FU = 7");
    const core::TRegDadosFunc active = core::ReadActiveEmployeeData(dm, 7);
    EXPECT_EQ(active.name, "FUNCIONARIO 7");
    // A NULL notice type reads as 0.
    EXPECT_EQ(active.noticeType, 0);
    // The fixed entry 9084 is still stored, yet this read leaves hasTriennium false.
    EXPECT_FALSE(active.hasTriennium);

    // Another company's code gives only the code.
    dm.CurrentCompany = 2;
    // The record belongs to company 1, so under company 2 nothing matches and only the requested
    // code comes back.
    const core::TRegDadosFunc other = core::ReadEmployeeData(dm, 7);
    EXPECT_EQ(other.code, 7);
    EXPECT_TRUE(other.name.isEmpty());
}

TEST_F(EmployeeDataTest, PreparedReaderSeesEachCommittedChange)
{
    addEmployee(3, QDate(2022, 1, 3), "1500.00", 1, "A");
    // Both readers are built once on the same connection and then read(company, code) is called
    // repeatedly.
    core::EmployeeDataReader any(dm.connection(), core::EmployeeDataReader::Kind::AnyStatus);
    core::EmployeeDataReader active(dm.connection(), core::EmployeeDataReader::Kind::ActiveOnly);
    EXPECT_EQ(any.read(1, 3).salary.raw(), 15000000);
    EXPECT_EQ(active.read(1, 3).name, "FUNCIONARIO 3");
    // These changes come after both readers were built; the next reads still see them: 1600
    // becomes raw 16000000, and status 'F' hides the record from the active reader.
    exec("update FUNCIONARIO set SALARIO_FU = 1600, STATUS_FU = 'F' where CODIGO_FU = 3");
    addFixedEntry(3, 9084);
    const core::TRegDadosFunc again = any.read(1, 3);
    EXPECT_EQ(again.salary.raw(), 16000000);
    EXPECT_TRUE(again.hasTriennium);
    EXPECT_TRUE(active.read(1, 3).name.isEmpty());
    // A code with no row gives a record holding only that code.
    EXPECT_EQ(any.read(1, 4).code, 4);
    EXPECT_TRUE(any.read(1, 4).name.isEmpty());
}
