/*
 * Builds, reads and prints the overtime listing and the overtime receipts of the current company
 * on an 80-column text printer. BuildListingQuery assembles the listing SQL and the filter lines
 * for the complementary info. ReadListing traces and runs it, and its rows go either to
 * PrintListing, which groups adjacent rows as the query order allows, or to UngroupedRecords.
 * PreviousBalances supplies the carried balance per employee, which PrintListing shows only when
 * UsesPreviousBalance holds. ReadReceipts builds one ReceiptStatement per employee; PrintReceipts
 * prints them and ReceiptRecordSets turns them into record sets.
 */
#include "overtime/TdmRelHoraExtra.h"

#include "Rotinas/SqlTrace.h"
#include "calculation/HourText.h"
#include "core/BrFormat.h"
#include "core/TdmPrinc.h"
#include "overtime/OvertimeMath.h"
#include "payroll/RuleError.h"
#include "platform/textprinter/TextPrinter.h"

#include <algorithm>
#include <map>

namespace overtime {

using calculation::SecondsToText;
using textprinter::TextFont;

namespace {

// Type codes stored in fb::Column::sqlType for the columns built by hand in UngroupedRecords and
// ReceiptRecordSets.
constexpr unsigned kVarying = 448;
constexpr unsigned kTimestamp = 510;
constexpr unsigned kInteger = 496;
constexpr unsigned kBigint = 580;
const TextFont kBold = TextFont().withBold();
// A separator as wide as the 80 columns set on the printer.
const QString kRule = QString(80, u'-');

// Describes one column of a hand-built result set: length is used for text columns, scale for
// decimals.
fb::Column column(const QString& name, unsigned type, int scale = 0, unsigned length = 0)
{
    fb::Column c;
    c.name = name;
    c.sqlType = type;
    c.scale = scale;
    c.length = length;
    return c;
}

// Money as a scaled decimal in cents: 10.5 becomes 1050 at scale 2.
fb::Value money(double value) { return fb::Value::decimal(qRound64(value * 100), 2); }

// The percentage is printed with two decimals and a trailing %.
QString percentText(int percentage) { return core::BrFormat::number(percentage, 2) + u'%'; }


// Lines of a dot-matrix report: the page header on every page, a new page
// whenever the counter passes the page's length minus 6.
class Pages {
public:
    // firstBodyLine is the line below the page header drawn by the printer's onNewPage callback;
    // start() and newPage() both return the counter to it.
    Pages(textprinter::TextPrinter& printer, int firstBodyLine) : printer_(printer), first_(firstBodyLine) {}
    int line = 0;
    void start() { line = first_; }
    // Moves `n` lines down, starting a page when the body is full.
    void down(int n = 1)
    {
        line += n;
        if (line > TdmRelHoraExtra::kPageLines - 6)
            newPage();
    }
    void newPage()
    {
        printer_.newPage();
        line = first_;
    }
    textprinter::TextPrinter& p() { return printer_; }

private:
    textprinter::TextPrinter& printer_;
    int first_;
};

// One listing row: a HORA_EXTRA record with the employee name from the join and the stored value.
struct Rec {
    int employee = 0;
    QString name;
    QDate date;
    QDateTime paid;
    int percentage = 0;
    qint64 credit = 0;
    qint64 debit = 0;
    double value = 0;
    QString note;
};

QList<Rec> recordsOf(const fb::ResultSet& rs)
{
    // Column positions are looked up by name once, before the loop; the listing query's he.* and
    // NomeFunc supply all of them.
    const int emp = rs.columnIndex(QStringLiteral("FUNCIONARIO_HE"));
    const int name = rs.columnIndex(QStringLiteral("NOMEFUNC"));
    const int date = rs.columnIndex(QStringLiteral("DATA_HE"));
    const int paid = rs.columnIndex(QStringLiteral("DTPAGTO_HE"));
    const int perc = rs.columnIndex(QStringLiteral("PERCENTUAL_HE"));
    const int credit = rs.columnIndex(QStringLiteral("CREDITO_HE"));
    const int debit = rs.columnIndex(QStringLiteral("DEBITO_HE"));
    const int value = rs.columnIndex(QStringLiteral("VALOR_HE"));
    const int note = rs.columnIndex(QStringLiteral("OBS_HE"));
    QList<Rec> out;
    for (const auto& r : rs.rows) {
        Rec x;
        x.employee = int(r[size_t(emp)].toInt());
        x.name = r[size_t(name)].toString();
        x.date = r[size_t(date)].toDate();
        if (!r[size_t(paid)].isNull())
            x.paid = r[size_t(paid)].toDateTime();
        x.percentage = int(r[size_t(perc)].toInt());
        x.credit = r[size_t(credit)].toInt();
        x.debit = r[size_t(debit)].toInt();
        x.value = r[size_t(value)].toDouble();
        x.note = r[size_t(note)].toString();
        out << x;
    }
    return out;
}

// Open records print an empty payment date.
QString paidText(const Rec& r) { return r.paid.isValid() ? core::BrFormat::date(r.paid.date()) : QString(); }

}  // namespace

bool TdmRelHoraExtra::UsesPreviousBalance(const TFiltrosRelHoraExtra& f)
{
    // The carried balance sums only open records dated before start (see PreviousBalances). It
    // therefore applies only to an open-only, grouped listing with a start date, and PrintListing
    // shows it only for ByEmployee.
    return f.open && !f.paid && f.kind != TFiltrosRelHoraExtra::Kind::Ungrouped && f.start.isValid();
}

ListingQuery TdmRelHoraExtra::BuildListingQuery(const TFiltrosRelHoraExtra& f, int company)
{
    ListingQuery q;
    q.params.set(QStringLiteral("empresa"), company);
    QStringList sql{
        QStringLiteral("select he.*, f.*, f.nome_fu as NomeFunc,"),
        QStringLiteral("(select D.DESC_TA from TABELA D where D.NUM_TA = '02' and D.COD_TA = F.DEPTO_FU) "
                       "DESC_DEPARTAMENTO"),
        QStringLiteral("from hora_extra he"),
        QStringLiteral("left join funcionario f on f.codigo_fu = he.funcionario_he and f.empresa_fu = :empresa"),
        QStringLiteral("where he.empresa_he = :empresa")};
    // BoundIntList is given false and the negation is applied here as not(...), so excluding
    // employees wraps the whole bound list.
    if (const QList<int> codes = ParseEmployeeCodes(f.employees, QStringLiteral("FUNCIONARIOS")); !codes.isEmpty()) {
        const QString list = BoundIntList(QStringLiteral("he.funcionario_he"), false, QStringLiteral("FUNC"), codes, q.params);
        sql << (f.exceptEmployees ? QStringLiteral("and not(%1)").arg(list) : QStringLiteral("and ") + list);
        // Each active filter adds a line to q.info holding the text the user typed.
        q.info.Add(QStringLiteral("Funcionarios"), f.employees);
    }
    if (f.start.isValid()) {
        sql << QStringLiteral("and he.data_he >= :dataini");
        q.params.set(QStringLiteral("dataini"), f.start);
        q.info.Add(QStringLiteral("Data Inicial"), f.startText);
    }
    if (f.end.isValid()) {
        sql << QStringLiteral("and he.data_he <= :datafim");
        q.params.set(QStringLiteral("datafim"), f.end);
        q.info.Add(QStringLiteral("Data Final"), f.endText);
    }
    if (f.payStart.isValid()) {
        sql << QStringLiteral("and he.dtpagto_he >= :pagtoini");
        q.params.set(QStringLiteral("pagtoini"), QDateTime(f.payStart, QTime(0, 0)));
        q.info.Add(QStringLiteral("Dt Pagto Inicial:"), f.payStartText);
    }
    if (f.payEnd.isValid()) {
        // The whole last day, whatever time the payment carries.
        sql << QStringLiteral("and he.dtpagto_he < :pagtofim");
        // The bound is a timestamp at midnight after payEnd, while the record-date filters above
        // bind plain dates.
        q.params.set(QStringLiteral("pagtofim"), QDateTime(f.payEnd.addDays(1), QTime(0, 0)));
        q.info.Add(QStringLiteral("Dt Pagto Final:"), f.payEndText);
    }
    if (f.open && !f.paid)
        sql << QStringLiteral("and he.dtpagto_he is null");
    else if (f.paid && !f.open)
        sql << QStringLiteral("and he.dtpagto_he is not null");
    if (f.status == TFiltrosRelHoraExtra::Status::Active)
        sql << QStringLiteral("and f.status_fu = 'A'");
    else if (f.status == TFiltrosRelHoraExtra::Status::Inactive)
        sql << QStringLiteral("and f.status_fu = 'D'");
    // Under SQL comparison rules a null OBS_HE also fails <> '', so only records with a non-empty
    // note remain.
    if (f.onlyWithNote)
        sql << QStringLiteral("and HE.OBS_HE <> ''");
    // PrintListing groups adjacent rows, so each order must keep together the rows its kind
    // groups: name then percentage for ByEmployee, date then percentage for ByDate. Summary merges
    // rows through a map.
    switch (f.kind) {
    case TFiltrosRelHoraExtra::Kind::ByEmployee:
    case TFiltrosRelHoraExtra::Kind::Summary:
        sql << QStringLiteral("order by f.nome_fu, percentual_he, data_he");
        break;
    case TFiltrosRelHoraExtra::Kind::ByDate:
        sql << QStringLiteral("order by data_he, percentual_he, f.nome_fu");
        break;
    case TFiltrosRelHoraExtra::Kind::Ungrouped:
        sql << QStringLiteral("order by data_he, he.funcionario_he");
        break;
    }
    q.sql = sql.join(u'\n');
    return q;
}

fb::ResultSet TdmRelHoraExtra::ReadListing(const TFiltrosRelHoraExtra& f, ListingQuery& q)
{
    // q is overwritten and returned to the caller with its params and info lines. The SQL and each
    // parameter value are traced before the query runs.
    q = BuildListingQuery(f, dm_.CurrentCompany);
    QList<rotinas::TraceParam> trace;
    for (const QString& name : q.params.names())
        trace << rotinas::TraceParam{name, core::BrFormat::valueText(q.params.value(name))};
    rotinas::WriteSqlTrace(programFolder_, QStringLiteral("RelHoraExtra"), q.sql, trace);
    return dm_.connection().query(q.sql, q.params);
}

// Per employee, credits minus debits of open records dated before start, with nulls counted as 0.
// Employees without such records are absent, so previous.value() gives 0 for them.
QHash<int, qint64> TdmRelHoraExtra::PreviousBalances(const QDate& start)
{
    QHash<int, qint64> out;
    const fb::ResultSet rs = dm_.connection().query(
        QStringLiteral("select h.funcionario_he, (sum(coalesce(h.credito_he, 0)) - sum(coalesce(h.debito_he, 0))) as "
                       "SaldoAnterior\nfrom hora_extra h where h.empresa_he = :empresa and h.data_he < :data and "
                       "h.dtpagto_he is null\ngroup by h.funcionario_he\norder by h.funcionario_he"),
        {{QStringLiteral("empresa"), dm_.CurrentCompany}, {QStringLiteral("data"), start}});
    for (const auto& r : rs.rows)
        out.insert(int(r[0].toInt()), r[1].toInt());
    return out;
}

void TdmRelHoraExtra::PrintListing(textprinter::TextPrinter& printer, const TFiltrosRelHoraExtra& f,
                                   const fb::ResultSet& rows, const QHash<int, qint64>& previous,
                                   const calculation::ComplementaryInfo& info, const QDateTime& now)
{
    using Kind = TFiltrosRelHoraExtra::Kind;
    // Any kind other than ByEmployee and ByDate gets the summary title.
    const QString title = f.kind == Kind::ByEmployee ? QStringLiteral("Listagem das Horas-Extras por Funcionário")
                          : f.kind == Kind::ByDate   ? QStringLiteral("Listagem das Horas-Extras por Data")
                                                     : QStringLiteral("Listagem das Horas-Extras por Resumo do Funcionário");
    // The value column is never printed in the by-date layout, whatever showValue says.
    const bool withValue = f.showValue && f.kind != Kind::ByDate;
    printer.setPageLength(kPageLines);
    printer.setColumns(80);
    printer.setTransliterate(true);
    printer.setTitle(title);
    printer.onNewPage([&printer, title, now](int page) {
        printer.print(1, 1, title);
        printer.printRight(1, 80, now.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
        printer.printRight(2, 80, QStringLiteral("Pág.: ") + QString::number(page));
    });
    printer.open();
    Pages pg(printer, 3);
    pg.start();
    auto& p = printer;
    const QList<Rec> recs = recordsOf(rows);

    if (f.kind == Kind::ByEmployee) {
        const bool withPrevious = UsesPreviousBalance(f);
        auto headings = [&] {
            p.printRight(pg.line, 5, QStringLiteral("PERC."));
            p.print(pg.line, 10, QStringLiteral("DATA"));
            p.print(pg.line, 24, QStringLiteral("DT PAGTO"));
            p.print(pg.line, 38, QStringLiteral("CREDITO"));
            p.print(pg.line, 49, QStringLiteral("DEBITO"));
            p.printRight(pg.line, 69, QStringLiteral("SALDO"));
            if (withValue)
                p.printRight(pg.line, 80, QStringLiteral("VALOR"));
        };
        // One block per run of rows with the same employee. i advances only in the innermost loop,
        // so each row is printed once.
        for (qsizetype i = 0; i < recs.size();) {
            const int employee = recs[i].employee;
            p.print(pg.line, 1, kRule);
            pg.down();
            p.print(pg.line, 1, QStringLiteral("Funcionário: ") + recs[i].name);
            // Example: a carried balance of 3600, a 50% group of +7200 and a 100% group of -1800
            // print SubSaldo 7200 and -1800, then Saldo Geral 9000.
            const qint64 before = withPrevious ? previous.value(employee) : 0;
            if (withPrevious)
                p.printRight(pg.line, 72, QStringLiteral("Saldo Anterior ->  ") + SecondsToText(before), kBold);
            pg.down();
            qint64 general = before;
            double employeeValue = 0;
            while (i < recs.size() && recs[i].employee == employee) {
                const int percentage = recs[i].percentage;
                // The headings are repeated for each percentage group, and the percentage shares a
                // line with the group's first record.
                headings();
                pg.down();
                p.printRight(pg.line, 5, percentText(percentage));
                qint64 running = 0;
                double percentageValue = 0;
                // running restarts for each percentage, while general keeps adding from the
                // carried balance across all of the employee's groups.
                for (; i < recs.size() && recs[i].employee == employee && recs[i].percentage == percentage; ++i) {
                    const Rec& r = recs[i];
                    running += r.credit - r.debit;
                    general += r.credit - r.debit;
                    percentageValue += r.value;
                    p.print(pg.line, 10, core::BrFormat::date(r.date));
                    p.print(pg.line, 24, paidText(r));
                    p.print(pg.line, 38, SecondsToText(r.credit));
                    p.print(pg.line, 49, SecondsToText(r.debit));
                    p.printRight(pg.line, 69, SecondsToText(running));
                    if (withValue)
                        p.printRight(pg.line, 80, core::BrFormat::money(r.value));
                    pg.down();
                    // A note gets its own line below the record.
                    if (!r.note.isEmpty()) {
                        p.printRight(pg.line, 5, QStringLiteral("Obs: ") + r.note, kBold);
                        pg.down();
                    }
                }
                employeeValue += percentageValue;
                p.printRight(pg.line, 60, QStringLiteral("SubSaldo -->"), kBold);
                p.printRight(pg.line, 69, SecondsToText(running), kBold);
                if (withValue)
                    p.printRight(pg.line, 80, core::BrFormat::money(percentageValue), kBold);
                pg.down();
            }
            pg.down();
            p.printRight(pg.line, 50, QStringLiteral("Saldo Geral -->"), kBold);
            p.printRight(pg.line, 69, SecondsToText(general), kBold);
            if (withValue)
                p.printRight(pg.line, 80, core::BrFormat::money(employeeValue), kBold);
            pg.down();
        }
        p.print(pg.line, 1, kRule);
    } else if (f.kind == Kind::ByDate) {
        // The same nesting, by date then percentage, with no value column and no carried balance.
        for (qsizetype i = 0; i < recs.size();) {
            const QDate date = recs[i].date;
            p.print(pg.line, 1, kRule);
            pg.down();
            p.print(pg.line, 1, QStringLiteral("Data: ") + core::BrFormat::date(date));
            pg.down();
            qint64 dateTotal = 0;
            while (i < recs.size() && recs[i].date == date) {
                const int percentage = recs[i].percentage;
                p.printRight(pg.line, 5, QStringLiteral("PERC."));
                p.print(pg.line, 10, QStringLiteral("FUNCIONÁRIO"));
                p.printRight(pg.line, 47, QStringLiteral("DT PAGTO"));
                p.printRight(pg.line, 58, QStringLiteral("CREDITO"));
                p.printRight(pg.line, 69, QStringLiteral("DEBITO"));
                p.printRight(pg.line, 80, QStringLiteral("SALDO"));
                pg.down();
                p.printRight(pg.line, 5, percentText(percentage));
                qint64 running = 0;
                for (; i < recs.size() && recs[i].date == date && recs[i].percentage == percentage; ++i) {
                    const Rec& r = recs[i];
                    running += r.credit - r.debit;
                    // The name is cut to 26 characters so it ends before the payment-date column.
                    p.print(pg.line, 10, r.name.left(26));
                    p.printRight(pg.line, 47, paidText(r));
                    p.printRight(pg.line, 58, SecondsToText(r.credit));
                    p.printRight(pg.line, 69, SecondsToText(r.debit));
                    p.printRight(pg.line, 80, SecondsToText(running));
                    pg.down();
                    if (!r.note.isEmpty()) {
                        p.printRight(pg.line, 5, QStringLiteral("Obs: ") + r.note, kBold);
                        pg.down();
                    }
                }
                p.printRight(pg.line, 60, QStringLiteral("SubSaldo -->"));
                p.printRight(pg.line, 80, SecondsToText(running));
                pg.down();
                // dateTotal adds up the subtotals of every percentage on the date.
                dateTotal += running;
            }
            p.printRight(pg.line, 60, QStringLiteral("Saldo Geral -->"), kBold);
            p.printRight(pg.line, 80, SecondsToText(dateTotal), kBold);
            pg.down();
        }
        p.print(pg.line, 1, kRule);
    } else {
        // Summary: one row per percentage and employee.
        struct Sum {
            int percentage;
            QString name;
            int employee;
            qint64 balance = 0;
            double value = 0;
        };
        // Keyed by percentage and employee, so rows of one pair are merged even when they are not
        // adjacent. try_emplace builds the entry from the first row only, keeping that row's name.
        std::map<std::pair<int, int>, Sum> sums;
        for (const Rec& r : recs) {
            auto [it, added] = sums.try_emplace({r.percentage, r.employee}, Sum{r.percentage, r.name, r.employee});
            it->second.balance += r.credit - r.debit;
            it->second.value += r.value;
        }
        std::vector<Sum> list;
        for (auto& [key, s] : sums)
            list.push_back(s);
        // Map order is by employee code within a percentage. The stable sort reorders by name and
        // keeps code order among equal names.
        std::stable_sort(list.begin(), list.end(), [](const Sum& a, const Sum& b) {
            return a.percentage != b.percentage ? a.percentage < b.percentage : a.name < b.name;
        });
        pg.down();
        p.print(pg.line, 1, QStringLiteral("FUNCIONÁRIO"));
        if (withValue)
            p.printRight(pg.line, 60, QStringLiteral("VALOR"));
        p.printRight(pg.line, 80, QStringLiteral("SALDO"));
        pg.down();
        double subtotal = 0;
        double total = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            const Sum& s = list[i];
            // A change of percentage closes the previous group with a rule and, when values are
            // shown, its subtotal. It then prints the new percentage heading.
            if (i == 0 || list[i - 1].percentage != s.percentage) {
                if (i > 0) {
                    p.print(pg.line, 1, kRule);
                    pg.down();
                    if (withValue) {
                        p.printRight(pg.line, 60, QStringLiteral("Subtotal:  ") + core::BrFormat::money(subtotal));
                        pg.down();
                    }
                    subtotal = 0;
                }
                p.print(pg.line, 1, QStringLiteral("PERCENTUAL: ") + core::BrFormat::money(double(s.percentage)), kBold);
                pg.down();
            }
            p.print(pg.line, 1, QStringLiteral("%1 - %2").arg(s.employee, 4, 10, QChar(u'0')).arg(s.name));
            if (withValue)
                p.printRight(pg.line, 60, core::BrFormat::money(s.value));
            p.printRight(pg.line, 80, SecondsToText(s.balance));
            pg.down();
            subtotal += s.value;
            total += s.value;
        }
        // The last group's subtotal and the grand total are printed only when values are shown.
        p.print(pg.line, 1, kRule);
        if (withValue) {
            pg.down();
            p.printRight(pg.line, 60, QStringLiteral("Subtotal:  ") + core::BrFormat::money(subtotal));
            pg.down();
            p.printRight(pg.line, 60, QStringLiteral("Total Geral:  ") + core::BrFormat::money(total));
        }
    }
    // The complementary info continues from the current line. Its callbacks print through the same
    // printer and start a page, returning the first body line.
    info.Print(
        pg.line, kPageLines, [&p](int line, int column, const QString& text) { p.print(line, column, text); },
        [&pg] {
            pg.newPage();
            return pg.line;
        });
}

// Copies the listing rows and appends two text columns for credit and debit; a zero or negative
// amount becomes a null value instead of text.
core::RecordSet TdmRelHoraExtra::UngroupedRecords(const fb::ResultSet& rows)
{
    fb::ResultSet out;
    out.columns = rows.columns;
    out.columns.push_back(column(QStringLiteral("HORA_CREDITO"), kVarying, 0, 12));
    out.columns.push_back(column(QStringLiteral("HORA_DEBITO"), kVarying, 0, 12));
    const int credit = rows.columnIndex(QStringLiteral("CREDITO_HE"));
    const int debit = rows.columnIndex(QStringLiteral("DEBITO_HE"));
    for (const auto& r : rows.rows) {
        std::vector<fb::Value> row = r;
        const qint64 c = r[size_t(credit)].toInt();
        const qint64 d = r[size_t(debit)].toInt();
        row.push_back(c > 0 ? fb::Value(SecondsToText(c)) : fb::Value());
        row.push_back(d > 0 ? fb::Value(SecondsToText(d)) : fb::Value());
        out.rows.push_back(std::move(row));
    }
    return core::RecordSet(out);
}

QList<ReceiptStatement> TdmRelHoraExtra::ReadReceipts(const TFiltrosReciboHoraExtra& f)
{
    using payroll::RuleError;
    // Both dates are required. The query itself has no date condition; the period is applied while
    // the statements are built.
    if (!f.start.isValid())
        throw RuleError(QStringLiteral("O campo Data Inicial deve ser preenchido!"), QStringLiteral("DATAINI"));
    if (!f.end.isValid())
        throw RuleError(QStringLiteral("O campo Data Final deve ser preenchido!"), QStringLiteral("DATAFIM"));
    fb::Params p{{QStringLiteral("EMPRESA"), dm_.CurrentCompany}};
    QStringList sql{QStringLiteral("SELECT  H.*, F.NOME_FU, F.SALARIO_FU, T.DESC_TA DEPARTAMENTO FROM FUNCIONARIO F"),
                    QStringLiteral("LEFT JOIN TABELA T ON T.NUM_TA = '02' AND T.COD_TA = F.DEPTO_FU"),
                    QStringLiteral("LEFT JOIN HORA_EXTRA H ON F.CODIGO_FU = H.FUNCIONARIO_HE AND F.EMPRESA_FU = :EMPRESA"),
                    QStringLiteral("WHERE F.EMPRESA_FU = :EMPRESA AND H.EMPRESA_HE = :EMPRESA")};
    // Employee codes go to BoundIntList with the except flag passed straight through.
    if (const QList<int> codes = ParseEmployeeCodes(f.employees, QStringLiteral("FUNCIONARIOS")); !codes.isEmpty())
        sql << QStringLiteral(" and ")
                   + BoundIntList(QStringLiteral("f.codigo_fu"), f.exceptEmployees, QStringLiteral("FUNC"), codes, p);
    auto textFilter = [&](const QString& text, bool except, const QString& col, const QString& name) {
        const QStringList codes = ParseTextCodes(text);
        if (codes.isEmpty())
            return;
        const QString list = BoundTextList(col, false, name, codes, p);
        // Excluding functions or departments keeps employees whose column is null, which not(...)
        // alone would drop under SQL null rules.
        sql << (except ? QStringLiteral("and (( not %1) or (%2 is null))").arg(list, col) : QStringLiteral("and ") + list);
    };
    textFilter(f.functions, f.exceptFunctions, QStringLiteral("f.funcao_fu"), QStringLiteral("FUNCAO"));
    textFilter(f.departments, f.exceptDepartments, QStringLiteral("f.depto_fu"), QStringLiteral("DEPTO"));
    // paidCondition is kept aside because the previous-balance query below must count the same
    // open or paid subset.
    QString paidCondition;
    if (f.open && !f.paid)
        paidCondition = QStringLiteral("and h.dtpagto_he is null");
    else if (f.paid && !f.open)
        paidCondition = QStringLiteral("and h.dtpagto_he is not null");
    if (!paidCondition.isEmpty())
        sql << paidCondition;
    if (f.onlyActive)
        sql << QStringLiteral("and f.status_fu = 'A'");
    // Ordering by name, then code, keeps each employee's rows together, which the grouping below
    // relies on.
    sql << QStringLiteral("order by f.nome_fu, h.funcionario_he, h.data_he, h.percentual_he");
    const QString text = sql.join(u'\n');
    QList<rotinas::TraceParam> trace;
    for (const QString& name : p.names())
        trace << rotinas::TraceParam{name, core::BrFormat::valueText(p.value(name))};
    rotinas::WriteSqlTrace(programFolder_, QStringLiteral("sqlRel"), text, trace);
    const fb::ResultSet rs = dm_.connection().query(text, p);

    // The previous balance of one employee: records dated before start that have the same payment
    // status as the listing.
    const QString previousSql =
        QStringLiteral("select sum(coalesce(h.credito_he, 0)) as Credito, sum(coalesce(h.debito_he, 0)) as Debito from "
                       "hora_extra h\nwhere h.data_he < :datainicial and h.funcionario_he = :func and h.empresa_he = "
                       ":empresa\n")
        + paidCondition;
    auto col = [&](const char* name) { return size_t(rs.columnIndex(QString::fromLatin1(name))); };
    QList<ReceiptStatement> out;
    for (const auto& r : rs.rows) {
        const int code = int(r[col("FUNCIONARIO_HE")].toInt());
        // A new statement starts whenever the code changes. Its previous balance is read with one
        // query per employee, and final starts from that value.
        if (out.isEmpty() || out.last().code != code) {
            ReceiptStatement s;
            s.code = code;
            s.name = r[col("NOME_FU")].toString();
            s.salary = r[col("SALARIO_FU")].toDouble();
            s.department = r[col("DEPARTAMENTO")].toString();
            const fb::ResultSet before = dm_.connection().query(previousSql, {{QStringLiteral("datainicial"), f.start},
                                                                              {QStringLiteral("func"), code},
                                                                              {QStringLiteral("empresa"), dm_.CurrentCompany}});
            s.previous = before.scalar(0).toInt() - before.scalar(1).toInt();
            s.final = s.previous;
            out << s;
        }
        ReceiptStatement& s = out.last();
        const QDate date = r[col("DATA_HE")].toDate();
        // Rows outside the period still create the employee's statement, so an employee with only
        // earlier records gets a statement holding just the previous balance.
        if (date < f.start || date > f.end)
            continue;
        ReceiptEntry e;
        e.date = date;
        e.percentage = int(r[col("PERCENTUAL_HE")].toInt());
        e.value = r[col("VALOR_HE")].toDouble();
        const qint64 credit = r[col("CREDITO_HE")].toInt();
        // A credit gives a positive "C" entry; otherwise the debit is stored negated as "D", and a
        // row with neither gives a "D" of zero.
        if (credit > 0) {
            e.dc = QStringLiteral("C");
            e.seconds = credit;
        } else {
            e.dc = QStringLiteral("D");
            e.seconds = -r[col("DEBITO_HE")].toInt();
        }
        // Example: a previous balance of 3600 with entries of +7200 and -1800 gives period 5400
        // and final 9000.
        s.period += e.seconds;
        s.final += e.seconds;
        s.valueTotal += e.value;
        s.entries << e;
    }
    // onlyToReceive keeps positive final balances and onlyToPay keeps negative ones. Zero balances
    // are removed by either, and both together remove every statement.
    if (f.onlyToReceive)
        out.erase(std::remove_if(out.begin(), out.end(), [](const ReceiptStatement& s) { return s.final <= 0; }), out.end());
    if (f.onlyToPay)
        out.erase(std::remove_if(out.begin(), out.end(), [](const ReceiptStatement& s) { return s.final >= 0; }), out.end());
    // Stable sort by name, keeping code order among equal names.
    std::stable_sort(out.begin(), out.end(), [](const ReceiptStatement& a, const ReceiptStatement& b) { return a.name < b.name; });
    return out;
}

QString TdmRelHoraExtra::companyCity()
{
    // The trimmed city of the current company, printed under each receipt and added to the record
    // sets.
    return dm_.connection()
        .query(QStringLiteral("select CIDADE_EM from EMPRESA where CODIGO_EM = :E"), {{QStringLiteral("E"), dm_.CurrentCompany}})
        .scalar(0)
        .toString()
        .trimmed();
}

void TdmRelHoraExtra::PrintReceipts(textprinter::TextPrinter& printer, const TFiltrosReciboHoraExtra& f,
                                    const QList<ReceiptStatement>& statements, const QString& startText,
                                    const QString& endText)
{
    const QString company = dm_.CompanyName();
    const QString city = companyCity();
    const bool synthetic = f.synthetic;
    printer.setPageLength(kPageLines);
    printer.setColumns(80);
    printer.setTransliterate(true);
    printer.setTitle(QStringLiteral("Recibo de Hora Extra"));
    printer.onNewPage([&printer, company, startText, endText, synthetic](int) {
        printer.print(1, 1, company);
        printer.printRight(1, 80, QStringLiteral("Periodo: ") + startText + QStringLiteral(" a ") + endText);
        printer.print(3, 1, QStringLiteral("LANÇAMENTOS BANCO DE HORAS"), kBold);
        if (synthetic) {
            printer.print(5, 1, QStringLiteral("FUNCIONÁRIO"), kBold);
            printer.printRight(5, 80, QStringLiteral("SALDO FINAL"), kBold);
            printer.print(6, 1, kRule);
        }
    });
    printer.open();
    Pages pg(printer, synthetic ? 7 : 5);
    pg.start();
    auto& p = printer;
    if (synthetic) {
        // Synthetic layout: one line per statement with code, name and final balance, and no
        // signature block.
        for (const ReceiptStatement& s : statements) {
            p.print(pg.line, 1, QString::number(s.code));
            p.print(pg.line, 6, s.name);
            p.printRight(pg.line, 80, SecondsToText(s.final));
            pg.down();
        }
        return;
    }
    bool firstPage = true;
    for (const ReceiptStatement& s : statements) {
        // Detailed layout: each statement starts its own page, except the first, which uses the
        // page already open.
        if (!firstPage)
            pg.newPage();
        firstPage = false;
        p.print(pg.line, 1, QStringLiteral("%1 - %2").arg(s.code).arg(s.name));
        if (!f.hidePrevious)
            p.printRight(pg.line, 80, QStringLiteral("Saldo Anterior: ") + SecondsToText(s.previous));
        pg.down(2);
        auto headings = [&] {
            p.printRight(pg.line, 12, QStringLiteral("Data"), kBold);
            p.printRight(pg.line, 30, QStringLiteral("Quantidade"), kBold);
            if (f.showPercentage)
                p.printRight(pg.line, 40, QStringLiteral("%"), kBold);
            if (f.showValue)
                p.printRight(pg.line, 60, QStringLiteral("Valor"), kBold);
        };
        headings();
        for (const ReceiptEntry& e : s.entries) {
            // newPage() resets line to the first body line, so a smaller line after down() means
            // the page turned.
            const int before = pg.line;
            pg.down();
            if (pg.line < before) {  // a new page: the headings again
                headings();
                pg.down();
            }
            p.printRight(pg.line, 12, core::BrFormat::date(e.date));
            p.printRight(pg.line, 30, (e.seconds < 0 ? QStringLiteral("- ") : QStringLiteral("+ ")) + SecondsToText(qAbs(e.seconds)));
            if (f.showPercentage)
                p.printRight(pg.line, 40, core::BrFormat::number(e.percentage, 2));
            if (f.showValue)
                p.printRight(pg.line, 60, core::BrFormat::money(e.value));
        }
        pg.down(2);
        // With values shown, the value total goes beside the period total. Without values, the
        // final balance follows on the next line unless previous balances are hidden.
        p.printRight(pg.line, 30, QStringLiteral("Total Periodo: ") + SecondsToText(s.period));
        if (f.showValue)
            p.printRight(pg.line, 60, QStringLiteral("Valor Total: ") + core::BrFormat::money(s.valueTotal));
        else if (!f.hidePrevious) {
            pg.down();
            p.printRight(pg.line, 30, QStringLiteral("Saldo Final: ") + SecondsToText(s.final));
        }
        pg.down(3);
        // The city with a blank date, then a 50-character signature line centred at column 40,
        // with the employee name below it.
        p.printRight(pg.line, 10, city + QStringLiteral(", ____/____/____"));
        pg.down(3);
        p.printCentered(pg.line, 40, QString(50, u'_'));
        pg.down();
        p.printCentered(pg.line, 40, s.name);
    }
}

std::unique_ptr<TdmRelHoraExtra::ReceiptRecords> TdmRelHoraExtra::ReceiptRecordSets(
    const QList<ReceiptStatement>& statements)
{
    // Builds one main set with a row per statement and, in the same order, one entries set per
    // statement, so entries[i] belongs to the i-th main row.
    auto out = std::make_unique<ReceiptRecords>();
    const QString city = companyCity();
    fb::ResultSet main;
    main.columns = {column(QStringLiteral("CODIGO_FU"), kInteger),
                    column(QStringLiteral("NOME_FU"), kVarying, 0, 100),
                    column(QStringLiteral("SALARIO_FU"), kBigint, 2),
                    column(QStringLiteral("DEPARTAMENTO"), kVarying, 0, 75),
                    column(QStringLiteral("SALDO_ANTERIOR"), kBigint),
                    column(QStringLiteral("TOTAL_PERIODO"), kBigint),
                    column(QStringLiteral("SALDO_FINAL"), kBigint),
                    column(QStringLiteral("VALOR_TOTAL"), kBigint, 2),
                    column(QStringLiteral("HORA_SALDO_ANTERIOR"), kVarying, 0, 12),
                    column(QStringLiteral("HORA_TOTAL_PERIODO"), kVarying, 0, 12),
                    column(QStringLiteral("HORA_SALDO_FINAL"), kVarying, 0, 12),
                    column(QStringLiteral("CIDADE_EMPRESA"), kVarying, 0, 30)};
    for (const ReceiptStatement& s : statements) {
        // Raw seconds and their text are both kept; salary and value total go as cents at scale 2.
        main.rows.push_back({s.code, s.name, money(s.salary), s.department, s.previous, s.period, s.final,
                             money(s.valueTotal), SecondsToText(s.previous), SecondsToText(s.period),
                             SecondsToText(s.final), city});
        fb::ResultSet lines;
        lines.columns = {column(QStringLiteral("DATA"), kTimestamp),
                         column(QStringLiteral("HORAS"), kBigint),
                         column(QStringLiteral("DC"), kVarying, 0, 1),
                         column(QStringLiteral("PERCENTUAL"), kInteger),
                         column(QStringLiteral("VALOR"), kBigint, 2),
                         column(QStringLiteral("HORA_TEXTO"), kVarying, 0, 14)};
        // Entry dates become midnight timestamps. HORA_TEXTO puts the sign in front of the
        // absolute hours, as on the printed receipt.
        for (const ReceiptEntry& e : s.entries)
            lines.rows.push_back({QDateTime(e.date, QTime(0, 0)), e.seconds, e.dc, e.percentage, money(e.value),
                                  (e.seconds < 0 ? QStringLiteral("- ") : QStringLiteral("+ ")) + SecondsToText(qAbs(e.seconds))});
        out->entries.push_back(std::make_unique<core::RecordSet>(lines));
    }
    // The main set is loaded only after every entries set has been built.
    out->statements.load(main);
    return out;
}

}  // namespace overtime
