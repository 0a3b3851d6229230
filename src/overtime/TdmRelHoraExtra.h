#pragma once

#include "calculation/ComplementaryInfo.h"
#include "core/RecordSet.h"
#include "platform/firebird/Params.h"
#include "platform/firebird/ResultSet.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace core {
class TdmPrinc;
}
namespace textprinter {
class TextPrinter;
}

namespace overtime {

// "Listagem das Horas Extras".
struct TFiltrosRelHoraExtra {
    enum class Kind { ByEmployee, ByDate, Summary, Ungrouped };
    enum class Status { All, Active, Inactive };

    QString employees;
    bool exceptEmployees = false;
    QDate start;
    QDate end;
    QDate payStart;
    QDate payEnd;
    QString startText, endText, payStartText, payEndText;  // as typed, for the printed filters
    bool open = false;
    bool paid = false;
    bool showValue = false;
    bool onlyWithNote = false;
    Status status = Status::All;
    Kind kind = Kind::ByEmployee;
};

// "Recibo de Hora Extra".
struct TFiltrosReciboHoraExtra {
    QString employees;
    bool exceptEmployees = false;
    QString functions;
    bool exceptFunctions = false;
    QString departments;
    bool exceptDepartments = false;
    QDate start;
    QDate end;
    bool open = false;
    bool paid = false;
    bool synthetic = false;
    bool onlyActive = false;
    bool hidePrevious = false;
    bool showPercentage = false;
    bool onlyToReceive = false;
    bool showValue = false;
    bool onlyToPay = false;
};

// One entry of an hours-bank statement.
struct ReceiptEntry {
    QDate date;
    qint64 seconds = 0;  // signed: credits +, debits -
    QString dc;          // "C" or "D"
    int percentage = 0;
    double value = 0;
};

// The hours-bank statement of one employee.
struct ReceiptStatement {
    int code = 0;
    QString name;
    double salary = 0;
    QString department;
    qint64 previous = 0;
    qint64 period = 0;
    qint64 final = 0;
    double valueTotal = 0;
    QList<ReceiptEntry> entries;
};

struct ListingQuery {
    QString sql;
    fb::Params params;
    calculation::ComplementaryInfo info;
};

// The overtime listings and receipts: queries, the dot-matrix pages and the
// record sets the report templates read.
class TdmRelHoraExtra {
public:
    static inline const QString kListingKey = QStringLiteral("frmRelHoraExtra");
    static inline const QString kListingTitle = QStringLiteral("LISTAGEM DAS HORAS EXTRAS");
    static inline const QString kReceiptKey = QStringLiteral("frmReciboHoraExtra");
    static inline const QString kEntriesList = QStringLiteral("frxLanctos");
    static constexpr int kPageLines = 66;

    TdmRelHoraExtra(core::TdmPrinc& dm, const QString& programFolder) : dm_(dm), programFolder_(programFolder) {}

    // Listing statement of the filters; employee codes parsed as whole
    // numbers (payroll::RuleError).
    static ListingQuery BuildListingQuery(const TFiltrosRelHoraExtra& filters, int company);
    // Runs the listing (trace file first) and the previous balances.
    fb::ResultSet ReadListing(const TFiltrosRelHoraExtra& filters, ListingQuery& query);
    // Open balance before the start date per employee (seconds).
    QHash<int, qint64> PreviousBalances(const QDate& start);
    static bool UsesPreviousBalance(const TFiltrosRelHoraExtra& filters);

    // Dot-matrix listing on an open printer (80 columns, 66 lines).
    void PrintListing(textprinter::TextPrinter& printer, const TFiltrosRelHoraExtra& filters,
                      const fb::ResultSet& rows, const QHash<int, qint64>& previous,
                      const calculation::ComplementaryInfo& info, const QDateTime& now);
    // The record set of "Sem Agrupamento", by date and employee.
    static core::RecordSet UngroupedRecords(const fb::ResultSet& rows);

    // The receipts: checks (payroll::RuleError) and the statements by name.
    QList<ReceiptStatement> ReadReceipts(const TFiltrosReciboHoraExtra& filters);
    void PrintReceipts(textprinter::TextPrinter& printer, const TFiltrosReciboHoraExtra& filters,
                       const QList<ReceiptStatement>& statements, const QString& startText, const QString& endText);
    // Laser: the statement rows and, per row, its entries.
    struct ReceiptRecords {
        core::RecordSet statements;
        std::vector<std::unique_ptr<core::RecordSet>> entries;
    };
    std::unique_ptr<ReceiptRecords> ReceiptRecordSets(const QList<ReceiptStatement>& statements);

    QString companyCity();

private:
    core::TdmPrinc& dm_;
    QString programFolder_;
};

}  // namespace overtime
