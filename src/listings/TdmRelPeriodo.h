#pragma once

#include "core/RecordSet.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <vector>

namespace fb {
class Connection;
}
namespace textprinter {
class TextPrinter;
}

namespace listings {

struct TFiltrosRelPeriodo {
    enum class Sort { Padrao, QtdeCrescente, QtdeDecrescente, TotalCrescente, TotalDecrescente };
    QDate start;
    QDate end;
    QString startText;  // as typed, for the heading
    QString endText;
    QString employee;   // typed code; empty, "0" or not a number: every employee
    int entryType = 0;  // 0: every type
    QString order;      // payroll order code; empty matches nothing
    bool activeOnly = false;
    bool total = false;
    bool remittanceOnly = false;
    Sort sort = Sort::Padrao;
};

// One summary row per employee and entry type.
struct PeriodSummaryRow {
    int employee = 0;
    QString name;
    QString typeCode;  // empty for a sheet without lines
    QString typeDescription;
    double quantity = 0;
    double total = 0;
    QString department;
};

// "Relatório por Periodo": the company's entry lines over a range of payroll
// periods, summed per employee and entry type.
class TdmRelPeriodo {
public:
    TdmRelPeriodo(fb::Connection& connection, int company) : connection_(connection), company_(company) {}

    // Throws payroll::RuleError (with the field) for a missing date or a
    // classification other than "Padrão" without an entry type.
    std::vector<PeriodSummaryRow> Summarize(const TFiltrosRelPeriodo& filters, double& grandTotal);

    static void Sort(std::vector<PeriodSummaryRow>& rows, TFiltrosRelPeriodo::Sort sort);
    static void PrintListing(textprinter::TextPrinter& printer, const TFiltrosRelPeriodo& filters,
                             const std::vector<PeriodSummaryRow>& rows, double grandTotal, const QDateTime& now);
    // IDCHAVE1, DESCCHAVE1, IDCHAVE2, DESCCHAVE2, QTDE, TOTAL, DESC_DEPARTAMENTO.
    static core::RecordSet Records(const std::vector<PeriodSummaryRow>& rows);

    static inline const QString kTitle = QStringLiteral("Relatório por Periodo");

private:
    fb::Connection& connection_;
    int company_;
};

}  // namespace listings
