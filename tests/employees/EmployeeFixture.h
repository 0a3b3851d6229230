/*
 * Provides the shared fixture for employee register tests. SetUp connects a TdmPrinc to a fresh
 * test database, makes company 1 current and seeds two companies and a few TABELA rows. Helpers
 * then run SQL, insert employees that satisfy the required columns and reach register widgets by
 * column name. The DialogRecorder member holds the messages shown, and tests set its answers to
 * script the questions.
 */
#pragma once

#include "core/AppConfig.h"
#include "core/Dialogs.h"
#include "core/IniFile.h"
#include "core/TdmPrinc.h"
#include "employees/LookupField.h"
#include "employees/TfrmCadFunc.h"
#include "fixtures/TestDatabase.h"
#include "platform/firebird/Transaction.h"

#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace employees_test {

// A fresh database with two companies, a few general-table rows, and the
// current company 1.
class EmployeeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm.ConnectDatabase(core::AppConfig::fromIni(core::IniFile::parse("[BDADOS]\nDBPRINC=" + db.path() + "\n")));
        dm.CurrentUser = "MARIA";
        // CurrentCompany is set by hand because ConnectDatabase runs while EMPRESA is still empty
        // and leaves it at 0.
        dm.CurrentCompany = 1;
        execute("insert into EMPRESA (CODIGO_EM, NOME_EM, CNPJ_EM) values (1, 'PADARIA', '11222333000181')");
        execute("insert into EMPRESA (CODIGO_EM, NOME_EM, CNPJ_EM) values (2, 'MERCADO', '11444777000161')");
        // Each row is (NUM_TA, COD_TA, DESC_TA, TAMCOD_TA); group FA supplies the agenda types,
        // for example 01 EXAME PERIODICO.
        for (const char* row : {"('03', '01', 'CAIXA', 2)", "('03', '02', 'PADEIRO', 2)", "('02', '01', 'LOJA', 2)",
                                "('FA', '01', 'EXAME PERIODICO', 2)", "('FA', '02', 'ANIVERSARIO', 2)"})
            execute(QStringLiteral("insert into TABELA (NUM_TA, COD_TA, DESC_TA, TAMCOD_TA) values ") + row);
    }

    void execute(const QString& sql) { dm.connection().execute(sql); }
    // Returns the first column of the result as a number, for use with count(*) selects.
    qint64 count(const QString& sql) { return dm.connection().query(sql).scalar(0).toInt(); }
    QString text(const QString& sql) { return dm.connection().query(sql).scalar(0).toString(); }
    // DDL runs through executeImmediate inside an explicit transaction, which is committed before
    // returning.
    void executeDdl(const QString& sql)
    {
        fb::Transaction tx(dm.connection());
        dm.connection().executeImmediate(tx, sql);
        tx.commit();
    }
    // Every required column is filled; without a CPF given, one of the code.
    void insertEmployee(int company, int code, const QString& name, const QString& cpf = QString(),
                        const QString& status = QStringLiteral("A"))
    {
        // The fixed function '01', salary and dates fill the other required columns. The default
        // CPF is built from the code, so code 4 gives 000.000.000-4 and employees with different
        // codes get different CPFs.
        dm.connection().execute(
            "insert into FUNCIONARIO (EMPRESA_FU, CODIGO_FU, NOME_FU, CPF_FU, STATUS_FU, FUNCAO_FU, SALARIO_FU, "
            "DTADMISSAO_FU, DTNASCTO_FU) values (:E, :C, :N, :CPF, :S, '01', 1500, '2020-01-02', '1990-05-06')",
            {{"E", company}, {"C", code}, {"N", name}, {"CPF", cpf.isEmpty() ? QString("000.000.000-%1").arg(code) : cpf}, {"S", status}});
    }

    // qobject_cast yields null when the widget under that column is of another type.
    static QLineEdit* edit(employees::TfrmCadFunc& screen, const QString& column)
    {
        return qobject_cast<QLineEdit*>(screen.field(column));
    }
    static QComboBox* combo(employees::TfrmCadFunc& screen, const QString& column)
    {
        return qobject_cast<QComboBox*>(screen.field(column));
    }
    static employees::LookupField* lookup(employees::TfrmCadFunc& screen, const QString& column)
    {
        return qobject_cast<employees::LookupField*>(screen.field(column));
    }
    // Fills every field the register requires.
    static void fillRequired(employees::TfrmCadFunc& screen, const QString& cpf = QStringLiteral("123.456.789-09"))
    {
        // Values use the forms the screen takes: decimal comma with dot grouping and dd/MM/yyyy
        // dates; the name includes an apostrophe and accents.
        edit(screen, "NOME_FU")->setText("JOÃO D'ÁVILA");
        lookup(screen, "FUNCAO_FU")->setCode("02");
        edit(screen, "SALARIO_FU")->setText("1.850,75");
        edit(screen, "DTADMISSAO_FU")->setText("01/03/2021");
        edit(screen, "CPF_FU")->setText(cpf);
        edit(screen, "DTNASCTO_FU")->setText("15/08/1985");
    }
    // Loads a code as typing it and pressing Enter does.
    static void typeCode(employees::TfrmCadFunc& screen, int code)
    {
        screen.codeBox()->setText(QString::number(code));
        screen.loadCode();
    }

    testing_support::TestDatabase db;
    core::TdmPrinc dm;
    core::DialogRecorder dialogs;
};

}  // namespace employees_test
