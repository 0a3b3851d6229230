/*
 * Gives each payslip test a freshly connected database with a current user and company, two
 * companies, function and department lookup rows, and helpers that insert employees, monthly
 * sheets and sheet lines through bound parameters. Every helper goes through dm's connection, so
 * none may run before SetUp has connected it. Lines point at a sheet by code and sheets point at
 * an employee and company by code, so tests insert employees first, then sheets, then lines.
 */
#pragma once

#include "core/AppConfig.h"
#include "core/Dialogs.h"
#include "core/IniFile.h"
#include "core/TdmPrinc.h"
#include "fixtures/TestDatabase.h"

#include <QDate>
#include <QString>

#include <gtest/gtest.h>

namespace payslip_test {

// A fresh database with company 1 (and a second company 2), two functions,
// two departments and the seeded entry types 1 (earning) and 4 (deduction).
class PayslipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The INI text carries only the test database's path under the [BDADOS] group; the
        // connection must exist before any execute or param call.
        dm.ConnectDatabase(core::AppConfig::fromIni(core::IniFile::parse("[BDADOS]\nDBPRINC=" + db.path() + "\n")));
        dm.CurrentUser = "MARIA";
        dm.CurrentCompany = 1;
        execute("insert into EMPRESA (CODIGO_EM, NOME_EM, CNPJ_EM) values (1, 'PADARIA PAO QUENTE', '11222333000181')");
        execute("insert into EMPRESA (CODIGO_EM, NOME_EM, CNPJ_EM) values (2, 'MERCADO', '11444777000161')");
        // NUM_TA '03' rows are read back as functions (employee function '01' shows as CAIXA) and
        // '02' rows as departments (department '02' shows as FABRICA), all with two-character
        // codes.
        for (const char* row : {"('03', '01', 'CAIXA', 2)", "('03', '02', 'PADEIRO', 2)", "('02', '01', 'LOJA', 2)",
                                "('02', '02', 'FABRICA', 2)"})
            execute(QStringLiteral("insert into TABELA (NUM_TA, COD_TA, DESC_TA, TAMCOD_TA) values ") + row);
    }

    void execute(const QString& sql, const fb::Params& params = {}) { dm.connection().execute(sql, params); }
    void param(const QString& group, const QString& name, const QString& value) { dm.WriteParam(group, name, value); }

    void insertEmployee(int code, const QString& name, const QString& depto = QStringLiteral("01"),
                        const QString& status = QStringLiteral("A"), int company = 1,
                        const QDate& birth = QDate(1990, 5, 6))
    {
        // Every employee gets function '01', a salary of 1500 and the same admission date; the CPF
        // text ends in the code so each employee's differs.
        execute("insert into FUNCIONARIO (EMPRESA_FU, CODIGO_FU, NOME_FU, CPF_FU, STATUS_FU, FUNCAO_FU, DEPTO_FU, "
                "SALARIO_FU, DTADMISSAO_FU, DTNASCTO_FU) values (:E, :C, :N, :CPF, :S, '01', :D, 1500, "
                "'2020-01-02', :B)",
                {{"E", company}, {"C", code}, {"N", name}, {"CPF", QString("000.000.000-%1").arg(code)},
                 {"S", status}, {"D", depto}, {"B", birth}});
    }

    // A sheet of the whole month (the 1st to the 28th is enough here).
    void insertSheet(int code, int employee, const QString& competence, const QString& order = QStringLiteral("S"),
                     int company = 1)
    {
        // competence is 'MM/yyyy': mid(3) is the year and left(2) the month, so '03/2024' starts
        // on 2024-03-01 and the period ends 31 days later minus one, on 2024-03-31.
        const QDate start(competence.mid(3).toInt(), competence.left(2).toInt(), 1);
        execute("insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL, PERIODO_INI_FL, "
                "PERIODO_FIM_FL) values (:C, :E, :F, :K, :O, :I, :T)",
                {{"C", code}, {"E", company}, {"F", employee}, {"K", competence}, {"O", order},
                 {"I", start}, {"T", start.addDays(start.daysInMonth() - 1)}});
    }

    void insertLine(int sheet, int order, int type, const QString& value, const QString& text = QString(),
                    const QString& quantity = QStringLiteral("0"), const QDate& date = QDate(2024, 3, 31))
    {
        // Value and quantity go in as decimal text so cents stay exact; the default date is the
        // last day of March 2024, the month most tests use.
        execute("insert into LANCFOLHA (CODFOLHA_LF, ORDEM_LF, TIPOLANC_LF, DATA_LF, VALOR_LF, DESCLANC_LF, QTDE_LF) "
                "values (:F, :O, :T, :D, :V, :X, :Q)",
                {{"F", sheet}, {"O", order}, {"T", type}, {"D", date}, {"V", fb::Value::decimalFromText(value)},
                 {"X", text}, {"Q", fb::Value::decimalFromText(quantity)}});
    }

    // `count` lines: odd ones salary earnings of 100,00, even ones absence
    // deductions of 10,00.
    void insertLines(int sheet, int count)
    {
        // Line i has type 1 when i is odd and 4 when even, so a count of 25 makes 13 earnings
        // (1300,00) and 12 deductions (120,00).
        for (int i = 1; i <= count; ++i)
            insertLine(sheet, i, i % 2 ? 1 : 4, i % 2 ? "100.00" : "10.00", QString("L%1").arg(i));
    }

    // db is declared before dm, so it is built first and destroyed last, outliving the connection
    // that uses its file.
    testing_support::TestDatabase db;
    core::TdmPrinc dm;
    // Tests read its entries, with their kind and text, to check which message the code under test
    // showed.
    core::DialogRecorder dialogs;
};

}  // namespace payslip_test
