/*
 * Turns the rows of the report sheet query into the page records of the report template. Each
 * sheet is split into pages of a fixed number of lines. Each page row repeats the sheet's columns
 * and adds the page count, its page number and the sheet's totals, and each page gets its own line
 * list of that fixed size. The constructor calls linesOf once per sheet, in the order of the sheet
 * rows. It keeps pages and line lists in step, so page record i pairs with lines(i).
 */
#include "payslip/PayslipReportPages.h"

#include <algorithm>

namespace payslip {

namespace {

// Client type codes of the in-memory columns.
constexpr unsigned kVarying = 448;
constexpr unsigned kTimestamp = 510;
constexpr unsigned kInteger = 496;
constexpr unsigned kBigint = 580;

// Describes one column of the in-memory result sets; a bigint with scale 2 holds money in cents,
// and length sizes a varying column.
fb::Column column(const QString& name, unsigned type, int scale = 0, unsigned length = 0)
{
    fb::Column c;
    c.name = name;
    c.sqlType = type;
    c.scale = scale;
    c.length = length;
    return c;
}

// The LANCAMENTOS columns with no rows; each page starts from one of these.
fb::ResultSet emptyLines()
{
    fb::ResultSet rs;
    rs.columns = {column(QStringLiteral("CODIGO"), kVarying, 0, 3),
                  column(QStringLiteral("DESCRICAO"), kVarying, 0, 200),
                  column(QStringLiteral("CREDITO"), kBigint, 2),
                  column(QStringLiteral("DEBITO"), kBigint, 2),
                  column(QStringLiteral("QTDE"), kBigint, 5),
                  column(QStringLiteral("DATA"), kTimestamp)};
    return rs;
}

// Six default values, one per emptyLines column, used both as the start of each line and as
// padding.
std::vector<fb::Value> blankLine() { return std::vector<fb::Value>(6); }

}  // namespace

// " 12" gives 12, while "0", "-3", "abc" or empty text give the fallback.
int PayslipReportPages::linesPerPage(const QString& parameter, int fallback)
{
    bool ok = false;
    const int n = parameter.trimmed().toInt(&ok);
    return ok && n > 0 ? n : fallback;
}

PayslipReportPages::PayslipReportPages(const fb::ResultSet& sheets, const LinesOf& linesOf, int linesPerPage)
{
    // A count below 1 becomes 1, so the page arithmetic below never divides by zero.
    const int n = std::max(1, linesPerPage);
    fb::ResultSet pages;
    pages.columns = sheets.columns;
    pages.columns.push_back(column(QStringLiteral("TOTAL_PAGINAS"), kInteger));
    pages.columns.push_back(column(QStringLiteral("PAGINA"), kInteger));
    // The sheet's totals on every page: a page shows them, or says that
    // the payslip goes on, but never the sum of its own lines alone.
    pages.columns.push_back(column(QStringLiteral("TOT_CRED"), kBigint, 2));
    pages.columns.push_back(column(QStringLiteral("TOT_DEB"), kBigint, 2));
    pages.columns.push_back(column(QStringLiteral("TOT_SALDO"), kBigint, 2));
    std::vector<fb::ResultSet> pageLines;

    const int codeColumn = sheets.columnIndex(QStringLiteral("CODIGO_FL"));
    for (const auto& sheet : sheets.rows) {
        const fb::ResultSet lines = linesOf(int(sheet[size_t(codeColumn)].toInt()));
        // Page count by ceiling division, at least 1: 25 lines at 12 per page give (25 + 11) / 12
        // = 3, and a sheet with no lines still gets one page.
        const int total = std::max(1, int((lines.rows.size() + size_t(n) - 1) / size_t(n)));
        const int type = lines.columnIndex(QStringLiteral("TIPOLANC_LF"));
        const int desc = lines.columnIndex(QStringLiteral("DESC_TL"));
        const int text = lines.columnIndex(QStringLiteral("DESCLANC_LF"));
        const int side = lines.columnIndex(QStringLiteral("DEBCRED_TL"));
        const int value = lines.columnIndex(QStringLiteral("VALOR_LF"));
        const int qtde = lines.columnIndex(QStringLiteral("QTDE_LF"));
        const int date = lines.columnIndex(QStringLiteral("DATA_LF"));

        qint64 credit = 0;
        qint64 debit = 0;
        // Totals are summed in cents over all lines before paging. A null value counts as 0, and
        // any side but "C", a missing type included, counts as debit. Credits of 1500.00 and
        // debits of 200.50 give a saldo of 1299.50.
        for (const auto& line : lines.rows) {
            const qint64 cents = line[size_t(value)].isNull() ? 0 : line[size_t(value)].scaledTo(2);
            (line[size_t(side)].toString() == QLatin1String("C") ? credit : debit) += cents;
        }

        // Adds a page row and its empty line list together, so pages.rows and pageLines stay the
        // same length.
        auto openPage = [&](int page) {
            std::vector<fb::Value> row = sheet;
            row.push_back(total);
            row.push_back(page);
            row.push_back(fb::Value::decimal(credit, 2));
            row.push_back(fb::Value::decimal(debit, 2));
            row.push_back(fb::Value::decimal(credit - debit, 2));
            pages.rows.push_back(std::move(row));
            pageLines.push_back(emptyLines());
        };
        openPage(1);
        int page = 1;
        // A page opens only when the current one is full and another line is waiting, so 24 lines
        // at 12 per page fill exactly two pages and no empty third.
        for (const auto& line : lines.rows) {
            if (int(pageLines.back().rows.size()) == n)
                openPage(++page);
            std::vector<fb::Value> out = blankLine();
            out[0] = line[size_t(type)].toString();
            // DESC_TL and DESCLANC_LF joined by a space; the value goes to CREDITO for side "C"
            // and to DEBITO otherwise.
            out[1] = line[size_t(desc)].toString() + u' ' + line[size_t(text)].toString();
            out[line[size_t(side)].toString() == QLatin1String("C") ? 2 : 3] = line[size_t(value)];
            out[4] = line[size_t(qtde)];
            out[5] = line[size_t(date)];
            pageLines.back().rows.push_back(std::move(out));
        }
        // Pads the sheet's last page up to n rows.
        while (int(pageLines.back().rows.size()) < n)
            pageLines.back().rows.push_back(blankLine());
    }

    // Loaded after the loop, so pages_ row i and lines_[i] come from the same openPage call.
    pages_.load(pages);
    lines_.reserve(pageLines.size());
    for (const fb::ResultSet& rs : pageLines)
        lines_.emplace_back(rs);
}

// Null for a negative row or for one at or past the number of pages.
const core::RecordSet* PayslipReportPages::lines(int row) const
{
    if (row < 0 || size_t(row) >= lines_.size())
        return nullptr;
    return &lines_[size_t(row)];
}

}  // namespace payslip
