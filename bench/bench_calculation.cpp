// The payroll calculations of a typical salary sheet (salary, INSS by the
// progressive table, family wage, overtime at 50% and 100%, triennium) for
// 10,000 employees of an embedded database: PrepareContext plus the six
// calculations per employee, in one generation run (parameters and INSS
// brackets read once) and, for a sample, without the run's cache.
// Prints "RESULT <name> <value> <unit>" lines.

#include "calculation/TFuncoes.h"
#include "core/AppConfig.h"
#include "core/DatabaseInstaller.h"
#include "core/IniFile.h"
#include "core/TdmPrinc.h"
#include "platform/firebird/Connection.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

// Employees filled and calculated inside the generation run.
constexpr int kEmployees = 10000;
// Only employees 1 to 1000 are recalculated without the run cache, since that pass is slower per
// employee.
constexpr int kUncachedSample = 1000;

// The six results in the order calculate produces them; same compares them by index.
struct Sheet {
    core::CalcResult lines[6];
};

// A braced initializer evaluates its elements left to right, so the six calculations run in the
// listed order, all after PrepareContext has been called for this employee and May 2023.
Sheet calculate(calculation::TFuncoes& funcoes, int employee)
{
    funcoes.PrepareContext(employee, QDate(2023, 5, 1), QDate(2023, 5, 31));
    return Sheet{{funcoes.CalcSalary(), funcoes.CalcInssReform(), funcoes.CalcFamilyWage1(), funcoes.CalcOvertime50(),
                  funcoes.CalcOvertime100(), funcoes.CalcTriennium(employee)}};
}

// Entry type, quantity, credit, debit and date are compared; one difference in any of the six
// lines makes the sheets differ.
bool same(const Sheet& a, const Sheet& b)
{
    for (int i = 0; i < 6; ++i) {
        const auto& x = a.lines[i];
        const auto& y = b.lines[i];
        if (x.entryType != y.entryType || x.quantity != y.quantity || x.credit != y.credit || x.debit != y.debit
            || x.date != y.date)
            return false;
    }
    return true;
}

void fill(fb::Connection& connection)
{
    fb::Transaction tx(connection);
    // Company 1, the company every employee row below belongs to.
    connection.executeImmediate(tx, "insert into EMPRESA (CODIGO_EM, NOME_EM, CNPJ_EM, SELEC_EM) "
                                    "values (1, 'EMPRESA', '11222333000181', 10)");
    fb::Statement employee(connection, tx,
                           "insert into FUNCIONARIO (EMPRESA_FU, CODIGO_FU, NOME_FU, DTADMISSAO_FU, SALARIO_FU, "
                           "NUMSALFAM_FU, STATUS_FU) values (1, :C, :N, :D, :S, :Q, 'A')");
    fb::Statement triennium(connection, tx,
                            "insert into FUNCIONARIO_LANCFOLHA (CODFUNC_FL, TIPOLANC_FL, COMPETENCIA_FL, EMPRESA_FL) "
                            "values (:C, 9084, 'S', 1)");
    for (int i = 1; i <= kEmployees; ++i) {
        // For i = 15: admitted 2011-04-16 with salary 141200 + 15000 = 156200 at two decimals;
        // salaries repeat every 700 employees and the years span 2010 to 2023.
        employee.run(tx, {{"C", i},
                          {"N", QString("FUNCIONARIO %1").arg(i)},
                          {"D", QDate(2010 + i % 14, 1 + i % 12, 1 + i % 28)},
                          {"S", fb::Value::decimal(141200 + qint64(i % 700) * 1000, 2)},
                          {"Q", i % 3}});
        // Only every fourth employee gets a type 9084 fixed entry, so that calculation meets both
        // cases.
        if (i % 4 == 0)
            triennium.run(tx, {{"C", i}});
    }
    // The first parameter uses update or insert so it works whether or not the row already exists;
    // the other two are plain inserts.
    for (const char* sql : {"update or insert into PARAM (GRUPO_PA, PARAM_PA, VALOR_PA) values ('FOLHA', "
                            "'SALARIO_FAMILIA_TIPO1', '62,04') matching (GRUPO_PA, PARAM_PA)",
                            "insert into PARAM (GRUPO_PA, PARAM_PA, VALOR_PA) values ('FOLHA', 'ADIANTAMENTO', '40')",
                            "insert into PARAM (GRUPO_PA, PARAM_PA, VALOR_PA) values ('FOLHA', "
                            "'CONSIDERAR_DIAS_MES_CALC', 'N')"})
        connection.executeImmediate(tx, sql);
    tx.commit();
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    fb::ConnectionSettings settings;
    settings.address = dir.filePath("bench.fdb");
    try {
        core::DatabaseInstaller::create(core::DatabaseInstaller::Kind::Main, settings);
        {
            fb::Connection connection(settings);
            fill(connection);
        }
        core::TdmPrinc dm;
        // The configuration comes from an ini text held in memory that names only the main
        // database.
        dm.ConnectDatabase(core::AppConfig::fromIni(core::IniFile::parse("[BDADOS]\nDBPRINC=" + settings.address)));
        calculation::TFuncoes funcoes(dm);

        std::vector<Sheet> sheets;
        // Reserving the space keeps vector growth out of the timed loop.
        sheets.reserve(kEmployees);
        QElapsedTimer timer;
        timer.start();
        {
            // The scope lasts just for this loop; once the block closes, calls on funcoes run
            // without the run's cache, which the sample below relies on.
            calculation::TFuncoes::BatchScope run(funcoes);
            for (int i = 1; i <= kEmployees; ++i)
                sheets.push_back(calculate(funcoes, i));
        }
        const double runMs = double(timer.nsecsElapsed()) / 1e6;

        // Without a generation run every parameter and bracket is read when
        // needed; the results must not differ.
        timer.restart();
        for (int i = 1; i <= kUncachedSample; ++i) {
            // Employee i's cached sheet sits at index i - 1, because the run pushed employees 1 to
            // 10,000 in order.
            if (!same(calculate(funcoes, i), sheets[size_t(i - 1)])) {
                std::fprintf(stderr, "employee %d: results differ without the run cache\n", i);
                return 1;
            }
        }
        const double uncachedMs = double(timer.nsecsElapsed()) / 1e6;

        qint64 inss = 0;
        for (const Sheet& s : sheets)
            inss += s.lines[1].debit.raw();
        // Milliseconds for the whole run become microseconds per employee: 2500 ms gives 2500 *
        // 1000 / 10000 = 250.0 us.
        std::printf("RESULT calc_sheet_per_employee %.1f us\n", runMs * 1000.0 / kEmployees);
        std::printf("RESULT calc_sheet_10000_employees %.1f ms\n", runMs);
        std::printf("RESULT calc_sheet_per_employee_without_run_cache %.1f us\n",
                    uncachedMs * 1000.0 / kUncachedSample);
        std::printf("RESULT calc_sheet_inss_total %.2f BRL\n", double(inss) / 10000.0);
    } catch (const fb::Error& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
