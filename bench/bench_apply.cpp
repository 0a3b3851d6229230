// Applying 10,000 inserted rows of a record set against inserting the same
// rows with one prepared statement in one transaction, in the same run.
// Prints "RESULT <name> <value> <unit>" lines.

#include "core/DatabaseInstaller.h"
#include "core/RecordSet.h"
#include "platform/firebird/Connection.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/SqlScript.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Both paths insert this many rows, so the count check further down expects twice this number in
// LANCFOLHA.
constexpr int kRows = 10000;

// Row i's amount at two decimals, the same for both paths; for i = 3 the unscaled value is 100000
// + 21 = 100021.
fb::Value amount(int i) { return fb::Value::decimal(100000 + i * 7, 2); }

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    fb::ConnectionSettings settings;
    settings.address = dir.filePath("bench.fdb");
    try {
        core::DatabaseInstaller::create(core::DatabaseInstaller::Kind::Main, settings);
        fb::Connection connection(settings);
        // Two FOLHA headers: the record set's rows hang on sheet 1 and the prepared inserts on
        // sheet 2, so the (CODFOLHA_LF, ORDEM_LF) pairs of the two batches never collide.
        fb::SqlScript::run(connection, "insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL) "
                                       "values (1, 1, 1, '01/2024', 'S');"
                                       "insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL) "
                                       "values (2, 1, 2, '01/2024', 'S');");

        // Record set: inserted rows applied through its change log.
        core::RecordSet lines;
        // Sheet code -1 matches no row, so the set opens empty with LANCFOLHA's columns and every
        // row appended below is a new row.
        lines.open(connection, "select * from LANCFOLHA where CODFOLHA_LF = -1");
        lines.setTableName("LANCFOLHA");
        // Table and key fields are set before any row is appended; the keys are the sheet and
        // order pair that each row varies.
        lines.setKeyFields("CODFOLHA_LF;ORDEM_LF");
        for (int i = 1; i <= kRows; ++i) {
            lines.append();
            lines.setValue("CODFOLHA_LF", 1);
            lines.setValue("ORDEM_LF", i);
            lines.setValue("TIPOLANC_LF", 1);
            lines.setValue("DATA_LF", QDate(2024, 1, 31));
            lines.setValue("VALOR_LF", amount(i));
            lines.post();
        }
        // Only applyUpdates is timed; appending and posting the 10,000 rows in memory above is
        // left out.
        QElapsedTimer timer;
        timer.start();
        lines.applyUpdates(connection);
        const double recordSetMs = double(timer.nsecsElapsed()) / 1e6;

        // The same rows through one prepared statement.
        timer.restart();
        {
            fb::Transaction tx(connection);
            fb::Statement insert(connection, tx,
                                 "insert into LANCFOLHA (CODFOLHA_LF, ORDEM_LF, TIPOLANC_LF, DATA_LF, VALOR_LF) "
                                 "values (:F, :O, :T, :D, :V)");
            for (int i = 1; i <= kRows; ++i)
                insert.run(tx, {{"F", 2}, {"O", i}, {"T", 1}, {"D", QDate(2024, 1, 31)}, {"V", amount(i)}});
            tx.commit();
        }
        const double directMs = double(timer.nsecsElapsed()) / 1e6;

        // Counts both batches together; anything other than 20,000 means one path lost or added
        // rows, and no timings are printed.
        const qint64 count = connection.query("select count(*) from LANCFOLHA").scalar(0).toInt();
        if (count != 2 * kRows) {
            std::fprintf(stderr, "expected %d rows, found %lld\n", 2 * kRows, static_cast<long long>(count));
            return 1;
        }
        std::printf("RESULT apply_recordset_10000 %.1f ms\n", recordSetMs);
        std::printf("RESULT insert_prepared_10000 %.1f ms\n", directMs);
        // Above 1 the record set is slower; 300 ms against 100 ms prints 3.00 x.
        std::printf("RESULT apply_vs_prepared_ratio %.2f x\n", recordSetMs / directMs);
    } catch (const fb::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
