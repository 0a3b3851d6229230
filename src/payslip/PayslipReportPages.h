#pragma once

#include "core/RecordSet.h"
#include "platform/firebird/ResultSet.h"

#include <functional>
#include <vector>

namespace payslip {

// The page records of the report-template payslip: one row per sheet page
// with the sheet, employee and company columns of the report query plus
// TOTAL_PAGINAS, PAGINA and the sheet's totals TOT_CRED, TOT_DEB and
// TOT_SALDO (the same on every page of a sheet), and per page the nested list LANCAMENTOS of
// exactly `linesPerPage` rows (CODIGO, DESCRICAO, CREDITO, DEBITO, QTDE,
// DATA), the last page of a sheet padded with empty rows.
class PayslipReportPages {
public:
    static inline const QString kLinesList = QStringLiteral("LANCAMENTOS");

    using LinesOf = std::function<fb::ResultSet(int sheetCode)>;

    // `sheets` holds the report query's rows; `linesOf` answers the line
    // query of a sheet.
    PayslipReportPages(const fb::ResultSet& sheets, const LinesOf& linesOf, int linesPerPage);

    const core::RecordSet& pages() const { return pages_; }
    // LANCAMENTOS of page record `row` (null outside the pages).
    const core::RecordSet* lines(int row) const;

    // A clamp of the configured lines per page (anything not a positive
    // number gives the default).
    static int linesPerPage(const QString& parameter, int fallback);

private:
    core::RecordSet pages_;
    std::vector<core::RecordSet> lines_;
};

}  // namespace payslip
