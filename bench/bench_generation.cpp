// Generation of the "S" sheets of one competence for 1,000 and for 10,000
// active employees (five fixed entries each: salary, INSS by the
// progressive table, family wage, an ordinary type with quantity, the
// triennium), against the floor: the same number of header and line rows
// inserted with one prepared statement in one transaction, on the same
// database. Databases are created as users create them, with forced
// (synchronous) writes; the 10,000 run is repeated without them for
// comparison. Prints "RESULT <name> <value> <unit>" lines.

#include "BenchData.h"

#include "calculation/TFuncoes.h"
#include "core/AppConfig.h"
#include "core/DatabaseInstaller.h"
#include "core/IniFile.h"
#include "core/TdmPrinc.h"
#include "month/TdmGerarFolha.h"
#include "platform/firebird/Connection.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Fills company, employees and their fixed entries in one transaction and commits once at the end.
void fill(fb::Connection& connection, int employees)
{
    fb::Transaction tx(connection);
    fb::Statement fixed(connection, tx,
                        "insert into FUNCIONARIO_LANCFOLHA (CODFUNC_FL, TIPOLANC_FL, VALOR_FL, COMPETENCIA_FL, "
                        "QTDE_FL, EMPRESA_FL) values (:C, :T, :V, 'S', :Q, 1)");
    // dismissedEvery is 0, so every employee is active and the generation must produce a sheet for
    // each one.
    bench::addCompanyAndEmployees(connection, tx, employees, 0, [&](int i, const fb::Value&) {
        // Each tuple is type, value and quantity; only type 5 carries a value (1250 at two
        // decimals) and a quantity of 2, the others get a null value.
        for (const auto& [type, value, quantity] :
             {std::tuple{9001, fb::Value(), 1}, std::tuple{9090, fb::Value(), 1}, std::tuple{9008, fb::Value(), 1},
              std::tuple{5, fb::Value::decimal(1250, 2), 2}, std::tuple{9084, fb::Value(), 1}})
            fixed.run(tx, {{"C", i}, {"T", type}, {"V", value}, {"Q", quantity}});
    });
    // Update or insert works whether or not the parameter row already exists.
    connection.executeImmediate(tx, "update or insert into PARAM (GRUPO_PA, PARAM_PA, VALOR_PA) values ('FOLHA', "
                                    "'SALARIO_FAMILIA_TIPO1', '62,04') matching (GRUPO_PA, PARAM_PA)");
    tx.commit();
}

// Sheets generated per run, seconds.
double generate(const QString& address, int employees, int* lines)
{
    // Opens its own data module on the address; user and company are set before the generator is
    // built on it.
    core::TdmPrinc dm;
    dm.ConnectDatabase(core::AppConfig::fromIni(core::IniFile::parse("[BDADOS]\nDBPRINC=" + address)));
    dm.CurrentUser = "BENCH";
    dm.CurrentCompany = 1;
    calculation::TFuncoes funcoes(dm);
    month::TdmGerarFolha generator(dm, funcoes);
    month::TFiltrosGerarFolha f;
    f.competence = "05/2023";
    f.order = "S";
    f.periodStart = QDate(2023, 5, 1);
    f.periodEnd = QDate(2023, 5, 31);
    QElapsedTimer timer;
    timer.start();
    // Search and Generate are both timed; when the count Generate returns is not the employee
    // count, the exception ends the whole benchmark through main's catch.
    const auto rows = generator.Search(f);
    if (generator.Generate(f, rows) != employees)
        throw std::runtime_error("not every employee was generated");
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    *lines = int(dm.connection().query("select count(*) from LANCFOLHA").scalar(0).toInt());
    return seconds;
}

// Inserts `headers` sheets and spreads `lines` lines over them in one transaction, opening its own
// connection.
double floor(const QString& address, int headers, int lines)
{
    fb::ConnectionSettings settings;
    settings.address = address;
    fb::Connection connection(settings);
    QElapsedTimer timer;
    timer.start();
    fb::Transaction tx(connection);
    // Company 2 and competence 06/2023 keep these rows apart from the generated 05/2023 sheets of
    // company 1.
    fb::Statement header(connection, tx,
                         "insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL, "
                         "PERIODO_INI_FL, PERIODO_FIM_FL) values (:C, 2, :F, '06/2023', 'S', :I, :E)");
    fb::Statement line(connection, tx,
                       "insert into LANCFOLHA (CODFOLHA_LF, ORDEM_LF, TIPOLANC_LF, DATA_LF, VALOR_LF, QTDE_LF) "
                       "values (:C, :O, 1, :D, 100.00, 1)");
    // Ceiling division: 1000 headers and 5000 lines give 5 per sheet, 5001 lines give 6, and
    // `written` stops at 5001 so the last sheets get fewer; zero headers avoids dividing by zero.
    const int perSheet = headers > 0 ? (lines + headers - 1) / headers : 0;
    int written = 0;
    for (int h = 1; h <= headers; ++h) {
        // Codes start at 1000001 so they stay clear of the sheet codes the generation assigned.
        const int code = 1000000 + h;
        header.run(tx, {{"C", code}, {"F", h}, {"I", QDate(2023, 6, 1)}, {"E", QDate(2023, 6, 30)}});
        for (int o = 1; o <= perSheet && written < lines; ++o, ++written)
            line.run(tx, {{"C", code}, {"O", o}, {"D", QDate(2023, 6, 1)}});
    }
    tx.commit();
    return double(timer.nsecsElapsed()) / 1e9;
}

}  // namespace

namespace {

// One measurement: generation and floor seconds, generated line count, and whether the database
// really had forced writes.
struct Run {
    double seconds = 0;
    double floor = 0;
    int lines = 0;
    bool forcedWrites = false;
};

// Each call gets a fresh database in its own temporary folder, deleted when the QTemporaryDir is
// destroyed on return.
Run measure(int employees, bool forcedWrites)
{
    QTemporaryDir dir;
    fb::ConnectionSettings settings;
    settings.address = dir.filePath("bench.fdb");
    settings.forcedWrites = forcedWrites;
    core::DatabaseInstaller::create(core::DatabaseInstaller::Kind::Main, settings);
    Run run;
    {
        fb::Connection connection(settings);
        fill(connection, employees);
        // Reads the flag from the monitoring table, so a setting the server did not apply is
        // caught rather than assumed.
        run.forcedWrites =
            connection.query("select MON$FORCED_WRITES from MON$DATABASE").scalar(0).toInt() == 1;
    }
    run.seconds = generate(settings.address, employees, &run.lines);
    // The floor runs after the generation on the same database, with one header per employee and
    // the generated line count.
    run.floor = floor(settings.address, employees, run.lines);
    return run;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    try {
        // The 1,000 run comes first; the scaling ratios below divide the 10,000 figures by the
        // 1,000 ones.
        const int sizes[2] = {1000, 10000};
        Run forced[2];
        for (int k = 0; k < 2; ++k) {
            forced[k] = measure(sizes[k], true);
            // Both sizes must have forced writes, which is what lets the constant flag line below
            // be printed.
            if (!forced[k].forcedWrites)
                throw std::runtime_error("the database was not created with forced writes");
            std::printf("RESULT generation_%dk_seconds %.3f s\n", sizes[k] / 1000, forced[k].seconds);
            std::printf("RESULT generation_floor_%dk_seconds %.3f s\n", sizes[k] / 1000, forced[k].floor);
            std::printf("RESULT generation_%dk_lines %d rows\n", sizes[k] / 1000, forced[k].lines);
            // Flushed each round so the finished size's results are kept if the next size throws.
            std::fflush(stdout);
        }
        std::printf("RESULT generation_forced_writes 1 flag\n");
        std::printf("RESULT generation_vs_floor %.2f x\n", forced[1].seconds / forced[1].floor);
        std::printf("RESULT generation_1k_vs_floor %.2f x\n", forced[0].seconds / forced[0].floor);
        // Linear: 10 times the employees take 10 times as long, and each
        // employee costs the same at 10,000 as at 1,000.
        std::printf("RESULT generation_scaling_10k_over_1k %.2f x\n", forced[1].seconds / forced[0].seconds);
        // Cost per employee at 10k over 1k: 2 s for 1,000 and 22 s for 10,000 give 0.0022 / 0.002
        // = 1.10 x.
        std::printf("RESULT generation_per_employee_10k_over_1k %.2f x\n",
                    (forced[1].seconds / sizes[1]) / (forced[0].seconds / sizes[0]));
        // The run without forced writes is taken at 10,000 employees only, as the comparison.
        const Run unforced = measure(sizes[1], false);
        std::printf("RESULT generation_unforced_10k_seconds %.3f s\n", unforced.seconds);
        std::printf("RESULT generation_unforced_floor_10k_seconds %.3f s\n", unforced.floor);
        std::printf("RESULT generation_unforced_vs_floor %.2f x\n", unforced.seconds / unforced.floor);
    } catch (const fb::Error& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
