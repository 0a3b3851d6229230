#pragma once

#include "payslip/TFiltrosCdsFolha.h"
#include "platform/firebird/Params.h"

#include <QList>
#include <QString>

namespace payslip {

// The statements of the payslip screen. Every value is bound; the typed
// employee codes are read as whole numbers and the department codes become
// quoted literals, so no typed text can change a statement.
class PayslipQuery {
public:
    enum class Kind { Payslip, ReportPages };

    // Raises PayslipFilterError for a competence or code list that cannot
    // be used.
    PayslipQuery(const TFiltrosCdsFolha& filters, int company, Kind kind);

    const QString& sql() const { return sql_; }
    const fb::Params& params() const { return params_; }

    // The sheet's lines, by type code or by their order on the sheet.
    static QString linesSql(bool byType);

    // "5, 7,9" -> {5, 7, 9}; raises PayslipFilterError naming the first item
    // that is not a whole number.
    static QList<int> parseEmployeeCodes(const QString& text);

private:
    QString sql_;
    fb::Params params_;
};

}  // namespace payslip
