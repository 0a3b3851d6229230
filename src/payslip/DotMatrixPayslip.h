#pragma once

#include "payslip/TRegRecibo.h"

#include <QList>
#include <QStringList>

namespace textprinter {
class TextPrinter;
}

namespace payslip {

// The built-in 80-column payslip: 33 lines per payslip, two to a 66-line
// page, room for ten lines (slots 01 to 10): its records are built with
// at most ten lines each, so a longer sheet goes on in the next payslip.
class DotMatrixPayslip {
public:
    static constexpr int kPageLength = 66;
    static constexpr int kColumns = 80;
    static constexpr int kPayslipLines = 33;
    static constexpr int kPrintedSlots = 10;
    static constexpr int kDescriptionWidth = 31;  // columns 3 to 33
    static constexpr int kMessageWidth = 70;

    explicit DotMatrixPayslip(textprinter::TextPrinter& printer) : printer_(printer) {}

    // 66 lines of 80 columns, 6 lpi, 10 cpi, accents transliterated, with the
    // title "Recibo de Pagamento". Preview and output are left as they are.
    static void configure(textprinter::TextPrinter& printer);

    // Prints the records on the open printer; `observations` are the first
    // four lines under each payslip.
    void print(const QList<TRegRecibo>& records, const QStringList& observations);

    // Observation texts from the "NAME=VALUE" lines of the parameter group,
    // in that order.
    static QStringList observationTexts(const QStringList& parameterLines);

private:
    void printOne(const TRegRecibo& r, int top, const QStringList& observations);

    textprinter::TextPrinter& printer_;
    int position_ = 1;
};

}  // namespace payslip
