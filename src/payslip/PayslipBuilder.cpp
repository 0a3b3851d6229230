/*
 * Splits each payslip sheet's lines into page records of at most itemsPerPage slots, copying the
 * company and employee headers onto every page. Credit and debit are summed in cents across the
 * sheet so the totals appear on its last page only. build can then order all pages by employee
 * code.
 */
#include "payslip/PayslipBuilder.h"

#include "core/BrFormat.h"

#include <algorithm>

namespace payslip {

namespace {

// Cents become a two-decimal value before formatting, e.g. 123456 as 1234.56.
QString moneyCents(qint64 cents) { return core::BrFormat::money(fb::Value::decimal(cents, 2)); }

// A null quantity counts as not positive, so no quantity is shown.
bool isPositive(const fb::Value& value) { return !value.isNull() && value.scaledTo(5) > 0; }

}  // namespace

PayslipBuilder::PayslipBuilder(Options options) : options_(std::move(options))
{
    // Kept between 1 and the record's slot count so a page always takes at least one line and
    // never more lines than it has slots.
    options_.itemsPerPage = std::clamp(options_.itemsPerPage, 1, TRegRecibo::kSlots);
}

int PayslipBuilder::itemsPerPage(const QString& parameter, int fallback)
{
    bool ok = false;
    const int n = parameter.trimmed().toInt(&ok);
    // E.g. "abc", "0" or "-3" give the fallback; a number above the slot count gives the slot
    // count.
    if (!ok || n <= 0)
        return fallback;
    return std::min(n, int(TRegRecibo::kSlots));
}

QString PayslipBuilder::periodText(const QDate& start, const QDate& end)
{
    return core::BrFormat::date(start) + QStringLiteral(" a ") + core::BrFormat::date(end);
}

QList<TRegRecibo> PayslipBuilder::build(const QList<PayslipSheet>& sheets) const
{
    QList<TRegRecibo> out;
    for (const PayslipSheet& sheet : sheets)
        addSheet(sheet, out);
    if (options_.orderByEmployeeCode)
        std::stable_sort(out.begin(), out.end(),
                         [](const TRegRecibo& a, const TRegRecibo& b) { return a.codFuncionario < b.codFuncionario; });
    return out;
}

void PayslipBuilder::addSheet(const PayslipSheet& sheet, QList<TRegRecibo>& out) const
{
    const int n = options_.itemsPerPage;
    const int lineCount = int(sheet.lines.size());
    // Ceiling division: 23 lines at 10 per page give 3 pages of 10, 10 and 3; a sheet without
    // lines gives no page.
    const int pages = (lineCount + n - 1) / n;

    QString message;
    // The birth month is compared with the first two characters of the competence, so the
    // competence is taken to start with "mm".
    if (options_.birthdayMessage && sheet.birthDate.isValid()
        && sheet.birthDate.month() == sheet.competence.left(2).toInt())
        message = u'"' + QStringLiteral(" Feliz Aniversário! a ") + options_.companyName
            + QStringLiteral(" lhe deseja os Parabéns!") + u'"';

    qint64 credit = 0;
    qint64 debit = 0;
    for (int page = 1; page <= pages; ++page) {
        TRegRecibo r;
        r.nomeEmpresa = options_.companyName;
        r.cnpjEmpresa = options_.companyCnpj;
        r.competencia = options_.substituteText.isEmpty() ? periodText(sheet.periodStart, sheet.periodEnd)
                                                          : options_.substituteText;
        r.codFuncionario = sheet.employee;
        r.nomeFuncionario = sheet.employeeName;
        r.funcaoFuncionario = sheet.functionDescription;
        r.mensagem = message;

        const int first = (page - 1) * n;
        for (int slot = 0; slot < n && first + slot < lineCount; ++slot) {
            const PayslipLine& line = sheet.lines[first + slot];
            TRegRecibo::Slot& s = r.items[size_t(slot)];
            const QString described = line.typeDesc + u' ' + line.text;
            s.desc = options_.hideTypeCode
                ? described
                : QStringLiteral("%1").arg(line.type, 2, 10, QLatin1Char('0')) + u'-' + described;
            s.data = options_.substituteLineDate.isValid() ? options_.substituteLineDate : line.date;
            // Amounts are held as integer cents so the totals add without rounding; a null value
            // counts as zero.
            const qint64 cents = line.value.isNull() ? 0 : line.value.scaledTo(2);
            // A line whose side is neither D nor C shows no amount and is in neither total.
            if (line.debCred == QLatin1String("D")) {
                s.deb = moneyCents(cents);
                debit += cents;
            } else if (line.debCred == QLatin1String("C")) {
                s.cred = moneyCents(cents);
                credit += cents;
            }
            if (isPositive(line.quantity))
                s.qtde = core::BrFormat::money(line.quantity);
        }

        r.salarioBase = core::BrFormat::money(sheet.salary);
        if (page == pages) {
            r.totCred = moneyCents(credit);
            r.totDeb = moneyCents(debit);
            r.totSaldo = moneyCents(credit - debit);
        } else {
            // Earlier pages of a sheet with several pages show the placeholder instead of partial
            // totals.
            r.totCred = r.totDeb = r.totSaldo = kTotalsElsewhere;
        }
        r.numFolhaAtual = page;
        r.totalFolhas = pages;
        out << r;
    }
}

}  // namespace payslip
