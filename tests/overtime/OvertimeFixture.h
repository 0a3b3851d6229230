/*
 * Gives each overtime test a database of its own with two seeded companies, plus a main data
 * module and payroll routines that work on it as company 1 for user ANA. Test data is written
 * through a second, direct connection that opens on first use, while the read helpers go through
 * the data module's own connection, which is the one the code under test uses. SetUp inserts the
 * companies before the data module connects. Members are built in declaration order, so db exists
 * before either connection and funcoes gets an already constructed dm.
 */
#pragma once

// A fresh database with two companies, a main data module connected to the
// first, the shared payroll routines and helpers that write the rows the
// overtime screens read.

#include "calculation/TFuncoes.h"
#include "core/AppConfig.h"
#include "core/Dialogs.h"
#include "core/IniFile.h"
#include "core/TdmPrinc.h"
#include "fixtures/TestDatabase.h"
#include "platform/firebird/Transaction.h"

#include <QDate>

#include <gtest/gtest.h>

namespace overtime_test {

class OvertimeTest : public ::testing::Test {
protected:
    // Company the data module works in; every helper's company argument defaults to it, and the
    // second seeded company is there only so tests can check that rows of another company are left
    // out.
    static constexpr int kCompany = 1;

    void SetUp() override
    {
        exec("insert into EMPRESA (CODIGO_EM, NOME_EM, CNPJ_EM, SELEC_EM, CIDADE_EM) values (1, 'PADARIA PAO BOM', "
             "'11222333000181', 10, 'CURITIBA')");
        exec("insert into EMPRESA (CODIGO_EM, NOME_EM, CNPJ_EM, SELEC_EM) values (2, 'OUTRA', '33000167000101', 0)");
        // The configuration is parsed from an INI text whose BDADOS/DBPRINC key is db.path(), so
        // the data module opens the same database file the direct connection writes to.
        dm.ConnectDatabase(
            core::AppConfig::fromIni(core::IniFile::parse("[BDADOS]\nDBPRINC=" + db.path() + "\n")));
        dm.CurrentUser = "ANA";
        dm.CurrentCompany = kCompany;
    }

    // Opens the direct connection on the first call and reuses it for every later exec and ddl.
    void exec(const QString& sql, const fb::Params& params = {})
    {
        if (!direct)
            direct = db.connect();
        direct->execute(sql, params);
    }
    void ddl(const QString& sql)
    {
        if (!direct)
            direct = db.connect();
        // Runs the statement in an explicit transaction of its own and commits it right away,
        // which is what create exception and create trigger statements need.
        fb::Transaction tx(*direct);
        direct->executeImmediate(tx, sql);
        tx.commit();
    }
    // Reads go through dm's connection, so they see the database as the code under test sees it;
    // count converts the first column of the scalar to int.
    fb::ResultSet query(const QString& sql, const fb::Params& params = {}) { return dm.connection().query(sql, params); }
    qint64 count(const QString& sql, const fb::Params& params = {}) { return query(sql, params).scalar(0).toInt(); }

    void addEmployee(int code, const QString& name, const char* salary, const char* status = "A",
                     int company = kCompany, const char* dept = nullptr, const char* function = nullptr)
    {
        // The admission date is always 06/01/2020, and the salary is passed as decimal text so
        // that "2200.00" is stored exactly; a null department or function pointer writes NULL.
        exec("insert into FUNCIONARIO (EMPRESA_FU, CODIGO_FU, NOME_FU, DTADMISSAO_FU, SALARIO_FU, STATUS_FU, "
             "DEPTO_FU, FUNCAO_FU) values (:E, :C, :N, :D, :S, :ST, :DP, :FN)",
             {{"E", company},
              {"C", code},
              {"N", name},
              {"D", QDate(2020, 1, 6)},
              {"S", fb::Value::decimalFromText(salary)},
              {"ST", status},
              {"DP", dept ? fb::Value(dept) : fb::Value()},
              {"FN", function ? fb::Value(function) : fb::Value()}});
    }
    // Hours as "h:mm" texts; an empty text is no hours.
    void addOvertime(int employee, const QDate& date, int percentage, int creditMinutes, int debitMinutes,
                     const char* value = "0", const QDate& paid = QDate(), int company = kCompany,
                     const char* note = nullptr)
    {
        // Hours are given in minutes and stored in seconds, so 90 becomes 5400. An invalid paid
        // date writes a NULL payment, which marks the record as open, and a valid one is stored as
        // a timestamp at midnight.
        exec("insert into HORA_EXTRA (FUNCIONARIO_HE, DATA_HE, PERCENTUAL_HE, EMPRESA_HE, CREDITO_HE, DEBITO_HE, "
             "VALOR_HE, DTPAGTO_HE, OBS_HE) values (:F, :D, :P, :E, :C, :DB, :V, :PG, :O)",
             {{"F", employee},
              {"D", date},
              {"P", percentage},
              {"E", company},
              {"C", creditMinutes * 60},
              {"DB", debitMinutes * 60},
              {"V", fb::Value::decimalFromText(value)},
              {"PG", paid.isValid() ? fb::Value(QDateTime(paid, QTime(0, 0))) : fb::Value()},
              {"O", note ? fb::Value(note) : fb::Value()}});
    }
    void addSheet(int code, int employee, const char* competence, const char* order = "S", int company = kCompany)
    {
        // The competence is "MM/yyyy": "03/2024" becomes 01/03/2024, and the period runs to the
        // month's last day through daysInMonth (31/03/2024).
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
    // "ORDEM:TIPO qtde=Q valor=V" of a sheet's lines.
    QStringList sheetLines(int sheet)
    {
        QStringList out;
        // Lines come in ORDEM_LF order with the date as dd/MM/yyyy; the tests expect a NULL
        // quantity to print as an empty text ("qtde=").
        for (const auto& r : query("select ORDEM_LF, TIPOLANC_LF, QTDE_LF, VALOR_LF, DATA_LF from LANCFOLHA where "
                                   "CODFOLHA_LF = :S order by ORDEM_LF",
                                   {{"S", sheet}})
                                 .rows)
            out << QString("%1:%2 qtde=%3 valor=%4 data=%5")
                       .arg(r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(),
                            r[4].toDate().toString("dd/MM/yyyy"));
        return out;
    }
    // Payment dates of an employee's records by date: "dd/MM=dd/MM/yyyy" or "dd/MM=open".
    QStringList paymentState(int employee)
    {
        QStringList out;
        // Only company 1 is read, ordered by date and then percentage; a NULL payment date prints
        // as "open".
        for (const auto& r : query("select DATA_HE, DTPAGTO_HE from HORA_EXTRA where FUNCIONARIO_HE = :F and "
                                   "EMPRESA_HE = 1 order by DATA_HE, PERCENTUAL_HE",
                                   {{"F", employee}})
                                 .rows)
            out << r[0].toDate().toString("dd/MM") + '='
                       + (r[1].isNull() ? QString("open") : r[1].toDateTime().toString("dd/MM/yyyy"));
        return out;
    }

    // Destroyed in reverse order, so funcoes, dm and the direct connection go before db.
    testing_support::TestDatabase db;
    std::unique_ptr<fb::Connection> direct;
    core::TdmPrinc dm;
    // Holds a reference to dm, so it must be declared after dm.
    calculation::TFuncoes funcoes{dm};
    core::DialogRecorder dialogs;
};

}  // namespace overtime_test
