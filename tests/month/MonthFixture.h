/*
 * Fixture for the month payroll tests: it builds a temporary database holding two company rows,
 * then connects the main data module to it as user "ANA" on company 1. Setup rows go through a
 * second, direct connection, opened lazily by whichever helper runs first, while reads go through
 * the data module's connection, the same one the screens use. The company rows are inserted before
 * the data module connects. Derived fixtures must call this SetUp before adding their own rows.
 * DDL runs in its own transaction, committed at once, so triggers and exceptions are in place
 * before the next step.
 */
#pragma once

// A fresh database with one company, a main data module connected to it,
// the shared payroll routines and helpers that write the rows the month's
// payroll reads.

#include "calculation/TFuncoes.h"
#include "core/AppConfig.h"
#include "core/Dialogs.h"
#include "core/IniFile.h"
#include "core/TdmPrinc.h"
#include "fixtures/TestDatabase.h"
#include "platform/firebird/Transaction.h"

#include <QDate>

#include <gtest/gtest.h>

namespace month_test {

class MonthTest : public ::testing::Test {
protected:
    // Matches the code of the first company inserted in SetUp.
    static constexpr int kCompany = 1;

    void SetUp() override
    {
        exec("insert into EMPRESA (CODIGO_EM, NOME_EM, CNPJ_EM, SELEC_EM) values (1, 'PADARIA', '11222333000181', 10)");
        // A second company, so rows can be written for a company other than the current one.
        exec("insert into EMPRESA (CODIGO_EM, NOME_EM, CNPJ_EM, SELEC_EM) values (2, 'OUTRA', '33000167000101', 0)");
        dm.ConnectDatabase(
            core::AppConfig::fromIni(core::IniFile::parse("[BDADOS]\nDBPRINC=" + db.path() + "\n")));
        dm.CurrentUser = "ANA";
        dm.CurrentCompany = kCompany;
    }

    // The first call opens the direct connection. SetUp's inserts are normally that call, so the
    // connection lives from then on.
    void exec(const QString& sql, const fb::Params& params = {})
    {
        if (!direct)
            direct = db.connect();
        direct->execute(sql, params);
    }
    // Runs the statement through an explicit transaction and commits it before returning, as the
    // trigger tests need their objects to exist before the screen saves.
    void ddl(const QString& sql)
    {
        if (!direct)
            direct = db.connect();
        fb::Transaction tx(*direct);
        direct->executeImmediate(tx, sql);
        tx.commit();
    }
    // Reads through the data module's connection, so results reflect what the screen under test
    // has written.
    fb::ResultSet query(const QString& sql, const fb::Params& params = {}) { return dm.connection().query(sql, params); }
    qint64 count(const QString& sql, const fb::Params& params = {}) { return query(sql, params).scalar(0).toInt(); }

    // The salary is given as decimal text, such as "3000.00", and converted with decimalFromText.
    // A null department or function pointer stores SQL null.
    void addEmployee(int code, const QString& name, const char* salary, const QDate& admission = QDate(2020, 1, 6),
                     const char* status = "A", int company = kCompany, const char* dept = nullptr,
                     const char* function = nullptr)
    {
        exec("insert into FUNCIONARIO (EMPRESA_FU, CODIGO_FU, NOME_FU, DTADMISSAO_FU, SALARIO_FU, STATUS_FU, "
             "DEPTO_FU, FUNCAO_FU) values (:E, :C, :N, :D, :S, :ST, :DP, :FN)",
             {{"E", company},
              {"C", code},
              {"N", name},
              {"D", admission},
              {"S", fb::Value::decimalFromText(salary)},
              {"ST", status},
              {"DP", dept ? fb::Value(dept) : fb::Value()},
              {"FN", function ? fb::Value(function) : fb::Value()}});
    }
    // A null value pointer stores SQL null, which the calculation entry types use. The quantity is
    // stored as given, zero included.
    void addFixedEntry(int employee, int type, const char* value, int quantity, const char* order = "S",
                       int company = kCompany)
    {
        exec("insert into FUNCIONARIO_LANCFOLHA (CODFUNC_FL, TIPOLANC_FL, VALOR_FL, COMPETENCIA_FL, QTDE_FL, "
             "EMPRESA_FL) values (:F, :T, :V, :O, :Q, :E)",
             {{"F", employee},
              {"T", type},
              {"V", value ? fb::Value::decimalFromText(value) : fb::Value()},
              {"O", order},
              {"Q", quantity},
              {"E", company}});
    }
    // The competence "MM/yyyy" gets "01/" in front to form the first day of the period, and the
    // end is that month's last day, so a February competence in a leap year ends on the 29th.
    void addSheet(int code, int employee, const char* competence, const char* order, int company = kCompany)
    {
        const QDate first = QDate::fromString(QString("01/") + competence, "dd/MM/yyyy");
        exec("insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL, PERIODO_INI_FL, "
             "PERIODO_FIM_FL) values (:C, :E, :F, :COMP, :O, :I, :FIM)",
             {{"C", code},
              {"E", company},
              {"F", employee},
              {"COMP", competence},
              {"O", order},
              {"I", first},
              {"FIM", QDate(first.year(), first.month(), first.daysInMonth())}});
    }
    void addLine(int sheet, int order, int type, const char* value, const QDate& date = QDate(2024, 3, 1))
    {
        exec("insert into LANCFOLHA (CODFOLHA_LF, ORDEM_LF, TIPOLANC_LF, DATA_LF, VALOR_LF) "
             "values (:S, :O, :T, :D, :V)",
             {{"S", sheet}, {"O", order}, {"T", type}, {"D", date}, {"V", fb::Value::decimalFromText(value)}});
    }
    // "ORDEM:TIPO=VALOR" of the stored lines of a sheet, by ORDEM_LF.
    QStringList storedLines(int sheet)
    {
        // Values come back as the database's text, so amounts read "3000.00", unlike the screen's
        // "3.000,00".
        QStringList out;
        for (const auto& r : query("select ORDEM_LF, TIPOLANC_LF, VALOR_LF from LANCFOLHA where CODFOLHA_LF = :S "
                                   "order by ORDEM_LF",
                                   {{"S", sheet}})
                                 .rows)
            out << QString("%1:%2=%3").arg(r[0].toString(), r[1].toString(), r[2].toString());
        return out;
    }
    int sheetOf(int employee, const char* competence, const char* order)
    {
        // Looks the sheet up by its key fields for company 1 and returns its code.
        return int(query("select CODIGO_FL from FOLHA where EMPRESA_FL = 1 and FUNCIONARIO_FL = :F and "
                         "COMPETENCIA_FL = :C and ORDEM_FL = :O",
                         {{"F", employee}, {"C", competence}, {"O", order}})
                       .scalar(0)
                       .toInt());
    }
    // Goes through the data module, so the screens read the parameter just written.
    void setParam(const QString& group, const QString& name, const QString& value) { dm.WriteParam(group, name, value); }

    // Declared first, so it is destroyed last, after the connections that use it.
    testing_support::TestDatabase db;
    std::unique_ptr<fb::Connection> direct;
    core::TdmPrinc dm;
    // Built from the data module declared just above it.
    calculation::TFuncoes funcoes{dm};
    // Records every message box text, with its kind and queued answers, in place of real dialogs.
    core::DialogRecorder dialogs;
};

}  // namespace month_test
