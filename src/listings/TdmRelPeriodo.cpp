/*
 * Summarizes the payroll entries of the sheets in a period by employee and entry type, then prints
 * or exports that summary. Summarize validates the filters, runs one query over FOLHA and its
 * entries, groups the rows by employee and type while totalling quantity and value, and orders the
 * groups through Sort. PrintListing lays those groups out on a 136-column text page with a header
 * on each page. Records turns the same groups into a record set with generic key and description
 * columns. The caller passes the grand total produced by Summarize on to PrintListing.
 */
#include "listings/TdmRelPeriodo.h"

#include "payroll/RuleError.h"
#include "platform/firebird/Connection.h"
#include "platform/textprinter/TextPrinter.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace listings {

namespace {

constexpr unsigned kVarying = 448;
constexpr unsigned kDouble = 480;

fb::Column column(const QString& name, unsigned type, unsigned length = 0)
{
    fb::Column c;
    c.name = name;
    c.sqlType = type;
    c.length = length;
    return c;
}

// "###,###,##0.00" in the Brazilian separators.
QString amount(double value)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(value, 'f', 2);
}

}  // namespace

std::vector<PeriodSummaryRow> TdmRelPeriodo::Summarize(const TFiltrosRelPeriodo& f, double& grandTotal)
{
    using payroll::RuleError;
    // The checks run in this order and stop at the first failure; each RuleError names the filter
    // field at fault.
    if (!f.start.isValid())
        throw RuleError(QStringLiteral("O campo Periodo Inicial deve ser preenchido!"), QStringLiteral("PERIODO_INI"));
    if (!f.end.isValid())
        throw RuleError(QStringLiteral("O campo Periodo Final deve ser preenchido!"), QStringLiteral("PERIODO_FIM"));
    // Any sort other than Padrao is rejected unless a single entry type is chosen.
    if (f.sort != TFiltrosRelPeriodo::Sort::Padrao && f.entryType <= 0)
        throw RuleError(QStringLiteral("Para usar uma classificação diferente da Padrão o filtro Tipo deve estar "
                                       "preenchido!"),
                        QStringLiteral("TIPO"));

    // The final date counts whole: a sheet ending on it at any time of day is
    // in, one ending the next day is not.
    QString sql = QStringLiteral(
        "select f.funcionario_fl, l.qtde_lf, l.valor_lf, l.tipolanc_lf, fu.nome_fu, tl.desc_tl, "
        "(SELECT DP.DESC_TA FROM TABELA DP WHERE DP.NUM_TA = '02' AND DP.COD_TA = FU.DEPTO_FU) DESC_DEPARTAMENTO "
        "from folha f "
        "left join lancfolha l on l.codfolha_lf = f.codigo_fl "
        "LEFT JOIN FUNCIONARIO FU ON (FU.CODIGO_FU = F.FUNCIONARIO_FL) AND (F.EMPRESA_FL = FU.EMPRESA_FU) "
        "left join tipolanc tl on tl.codigo_tl = l.tipolanc_lf "
        "where f.periodo_ini_fl >= :periodo_ini and f.periodo_fim_fl < :periodo_fim and f.empresa_fl = :empresa "
        "and f.ordem_fl = :ordem");
    // The end bound is the day after f.end at midnight, compared with "<"; for example, an end of
    // 31 Jan binds 1 Feb 00:00.
    fb::Params params{{QStringLiteral("periodo_ini"), QDateTime(f.start, QTime(0, 0))},
                      {QStringLiteral("periodo_fim"), QDateTime(f.end.addDays(1), QTime(0, 0))},
                      {QStringLiteral("empresa"), company_},
                      {QStringLiteral("ordem"), f.order}};
    // The employee filter applies only when the text is a nonzero whole number; any other text
    // lists every employee.
    bool numeric = false;
    const int employee = f.employee.trimmed().toInt(&numeric);
    if (numeric && employee != 0) {
        sql += QStringLiteral(" and f.funcionario_fl = :func");
        params.set(QStringLiteral("func"), employee);
    }
    if (f.entryType > 0) {
        sql += QStringLiteral(" and l.tipolanc_lf = :tipolanc");
        params.set(QStringLiteral("tipolanc"), f.entryType);
    }
    if (f.activeOnly)
        sql += QStringLiteral(" and fu.status_fu = 'A'");
    if (f.remittanceOnly)
        sql += QStringLiteral(" and f.REMESSA_FL is not null");

    const fb::ResultSet rs = connection_.query(sql, params);
    std::vector<PeriodSummaryRow> rows;
    // Maps each (employee, type) pair to the position of its row, so groups keep the order in
    // which they first appear and only Sort decides the final order. A sheet without entries has a
    // null type, which becomes the empty key.
    QHash<QPair<int, QString>, size_t> index;
    grandTotal = 0;
    for (const auto& r : rs.rows) {
        const int code = int(r[0].toInt());
        const QString type = r[3].isNull() ? QString() : QString::number(r[3].toInt());
        const auto key = qMakePair(code, type);
        auto it = index.find(key);
        if (it == index.end()) {
            PeriodSummaryRow row;
            row.employee = code;
            row.name = r[4].toString();
            row.typeCode = type;
            row.typeDescription = r[5].toString();
            row.department = r[6].toString();
            rows.push_back(row);
            it = index.insert(key, rows.size() - 1);
        }
        PeriodSummaryRow& row = rows[*it];
        // Null quantities and values count as zero, so a sheet without entries adds a zero row and
        // grandTotal equals the sum of all row totals.
        row.quantity += r[1].isNull() ? 0.0 : r[1].toDouble();
        const double value = r[2].isNull() ? 0.0 : r[2].toDouble();
        row.total += value;
        grandTotal += value;
    }
    Sort(rows, f.sort);
    return rows;
}

void TdmRelPeriodo::Sort(std::vector<PeriodSummaryRow>& rows, TFiltrosRelPeriodo::Sort sort)
{
    using S = TFiltrosRelPeriodo::Sort;
    // When names are equal, the employee code breaks the tie.
    auto byName = [](const PeriodSummaryRow& a, const PeriodSummaryRow& b) {
        if (a.name != b.name)
            return a.name < b.name;
        return a.employee < b.employee;
    };
    // Sorts by one numeric field, with name and then code breaking ties. In descending order the
    // tie-break is reversed as well, so equal totals list names from Z to A.
    auto by = [&](auto field, bool descending) {
        std::stable_sort(rows.begin(), rows.end(), [&](const PeriodSummaryRow& a, const PeriodSummaryRow& b) {
            const double x = field(a), y = field(b);
            if (x != y)
                return descending ? x > y : x < y;
            return descending ? byName(b, a) : byName(a, b);
        });
    };
    switch (sort) {
    case S::Padrao:
        std::stable_sort(rows.begin(), rows.end(), byName);
        break;
    case S::QtdeCrescente:
        by([](const PeriodSummaryRow& r) { return r.quantity; }, false);
        break;
    case S::QtdeDecrescente:
        by([](const PeriodSummaryRow& r) { return r.quantity; }, true);
        break;
    case S::TotalCrescente:
        by([](const PeriodSummaryRow& r) { return r.total; }, false);
        break;
    case S::TotalDecrescente:
        by([](const PeriodSummaryRow& r) { return r.total; }, true);
        break;
    }
}

void TdmRelPeriodo::PrintListing(textprinter::TextPrinter& printer, const TFiltrosRelPeriodo& f,
                                 const std::vector<PeriodSummaryRow>& rows, double grandTotal, const QDateTime& now)
{
    const QString rule(136, u'-');
    printer.setPageLength(66);
    printer.setColumns(136);
    printer.onNewPage([&](int) {
        printer.print(1, 1, QStringLiteral("RESUMO DOS LANÇAMENTOS POR PERIODO"));
        printer.printRight(1, 137, now.toString(QStringLiteral("dd/MM/yy HH:mm")));
        printer.print(2, 1, QStringLiteral("PERIODO de ") + f.startText + QStringLiteral(" até ") + f.endText);
        printer.print(3, 60, QStringLiteral("TIPO"));
        printer.printRight(3, 117, QStringLiteral("QTDE"));
        printer.printRight(3, 137, QStringLiteral("TOTAL"));
        printer.print(4, 1, rule);
    });
    printer.open();
    int line = 5;
    bool first = true;
    int previous = 0;
    for (const PeriodSummaryRow& row : rows) {
        const bool changed = first || row.employee != previous;
        const int needed = changed ? (first ? 1 : 2) : 1;
        if (line + needed - 1 > 60) {
            printer.newPage();
            line = 5;
        }
        if (changed) {
            if (!first)
                printer.print(line++, 1, rule);
            printer.print(line, 1, QStringLiteral("FUNCIONARIO: ") + row.name);
        }
        printer.print(line, 60, row.typeDescription);
        printer.printRight(line, 117, amount(row.quantity));
        printer.printRight(line, 137, amount(row.total));
        ++line;
        first = false;
        previous = row.employee;
    }
    if (line > 60) {
        printer.newPage();
        line = 5;
    }
    printer.print(line++, 1, rule);
    // The grand total prints on the line after the closing rule, and only when f.total is set.
    if (f.total)
        printer.printRight(line, 137, QStringLiteral("Total --> ") + amount(grandTotal));
}

// Builds one output row per group: IDCHAVE1 holds the employee code as text and IDCHAVE2 the type
// code, which is empty for a sheet without entries.
core::RecordSet TdmRelPeriodo::Records(const std::vector<PeriodSummaryRow>& rows)
{
    fb::ResultSet out;
    out.columns = {column(QStringLiteral("IDCHAVE1"), kVarying, 10), column(QStringLiteral("DESCCHAVE1"), kVarying, 50),
                   column(QStringLiteral("IDCHAVE2"), kVarying, 10), column(QStringLiteral("DESCCHAVE2"), kVarying, 50),
                   column(QStringLiteral("QTDE"), kDouble),          column(QStringLiteral("TOTAL"), kDouble),
                   column(QStringLiteral("DESC_DEPARTAMENTO"), kVarying, 50)};
    for (const PeriodSummaryRow& r : rows)
        out.rows.push_back({fb::Value(QString::number(r.employee)), fb::Value(r.name), fb::Value(r.typeCode),
                            fb::Value(r.typeDescription), fb::Value(r.quantity), fb::Value(r.total),
                            fb::Value(r.department)});
    return core::RecordSet(out);
}

}  // namespace listings
