// Printing the dot-matrix payslips of 1,000 sheets (five lines each) to the
// text printer's page model: building the payslip records and placing them,
// two to a 66-line page. Prints "RESULT <name> <value> <unit>" lines.

#include "payslip/DotMatrixPayslip.h"
#include "payslip/PayslipBuilder.h"
#include "platform/firebird/Value.h"
#include "platform/textprinter/TextPrinter.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

// Sheets built; the page check below expects half this many pages.
constexpr int kSheets = 1000;

// The input is built before the timer starts, so only building records and printing them are
// measured.
QList<payslip::PayslipSheet> sheets()
{
    QList<payslip::PayslipSheet> out;
    for (int i = 1; i <= kSheets; ++i) {
        payslip::PayslipSheet sheet;
        sheet.code = i;
        sheet.employee = i;
        sheet.periodStart = QDate(2024, 3, 1);
        sheet.periodEnd = QDate(2024, 3, 31);
        sheet.competence = QStringLiteral("03/2024");
        sheet.employeeName = QStringLiteral("FUNCIONARIO %1").arg(i);
        sheet.birthDate = QDate(1990, 1 + i % 12, 1 + i % 28);
        sheet.functionDescription = QStringLiteral("AUXILIAR");
        // Salaries differ by i so that no two payslips are identical.
        sheet.salary = fb::Value::decimal(250000 + i, 2);
        // Each line is type, description, side (C or D) and amount in hundredths; i is added to
        // each amount per sheet.
        const struct {
            int type;
            const char* desc;
            const char* side;
            qint64 cents;
        } lines[] = {{1, "SALARIO", "C", 250000}, {901, "HORA EXTRA 50%", "C", 18750},
                     {907, "INSS", "D", 21250},   {4, "SALARIO FAMILIA", "C", 6245},
                     {15, "ADIANTAMENTO", "D", 100000}};
        for (const auto& l : lines)
            sheet.lines.append({l.type, QString::fromLatin1(l.desc), QString::fromLatin1(l.side), QString(),
                                fb::Value(1), QDate(2024, 3, 31), fb::Value::decimal(l.cents + i, 2)});
        out.append(sheet);
    }
    return out;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QList<payslip::PayslipSheet> input = sheets();

    QElapsedTimer timer;
    timer.start();
    payslip::PayslipBuilder::Options options;
    options.companyName = QStringLiteral("EMPRESA DE TESTE LTDA");
    options.companyCnpj = QStringLiteral("11.222.333/0001-81");
    // The builder turns the sheets into TRegRecibo records with the company name and CNPJ from the
    // options.
    const QList<payslip::TRegRecibo> records = payslip::PayslipBuilder(options).build(input);

    textprinter::TextPrinter printer;
    // The printer is configured for the payslip before it is opened.
    payslip::DotMatrixPayslip::configure(printer);
    printer.setPreview(false);
    printer.open();
    payslip::DotMatrixPayslip(printer).print(records, {QStringLiteral("OBSERVACAO DO RECIBO")});
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    // The page count is read before abort, which discards the printed output.
    const int pages = printer.pageNumber();
    printer.abort();

    // Two payslips to a page: 1000 records must fill exactly 500 pages, or no timing is printed.
    if (records.size() != kSheets || pages != kSheets / 2) {
        std::fprintf(stderr, "expected %d payslips on %d pages, got %lld on %d\n", kSheets, kSheets / 2,
                     static_cast<long long>(records.size()), pages);
        return 1;
    }
    std::printf("RESULT payslip_dotmatrix_1000_ms %.1f ms\n", ms);
    // Per sheet in microseconds: 1500 ms gives 1500 * 1000 / 1000 = 1500.0 us.
    std::printf("RESULT payslip_dotmatrix_per_sheet_us %.1f us\n", ms * 1000.0 / kSheets);
    return 0;
}
