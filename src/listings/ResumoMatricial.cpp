/*
 * Prints summaries of one competence's payroll entries in five layouts chosen by Kind. print()
 * resets the running totals, registers header() as the new-page handler, draws page one and hands
 * the rows to the layout's routine. That routine writes at line_ through put()/putRight() and
 * calls advance(), which starts a page once limit_ is passed. Amounts are summed with four
 * decimals and rounded to cents only for balances. The routines that group rows by employee or
 * type compare each row only with the one before, so rows must arrive sorted by that key.
 */
#include "listings/ResumoMatricial.h"

#include "core/BrFormat.h"
#include "platform/textprinter/TextPrinter.h"

#include <QLocale>

#include <algorithm>

namespace listings {

using textprinter::TextFont;

namespace {

constexpr int kScale = 4;  // sums in fixed point, four decimals

// Rounds a four-decimal amount to cents, halves away from zero, because the integer division
// truncates toward zero. For example, 12345 (1,2345) gives 123, 12350 gives 124 and -12350 gives
// -124.
qint64 toCents(qint64 scaled4)
{
    const qint64 half = scaled4 >= 0 ? 50 : -50;
    return (scaled4 + half) / 100;
}

QString money4(qint64 scaled4) { return core::BrFormat::money(fb::Value::decimal(toCents(scaled4), 2)); }
QString moneyCents(qint64 cents) { return core::BrFormat::money(fb::Value::decimal(cents, 2)); }
QString code5(qint64 code) { return QStringLiteral("%1").arg(code, 5, 10, QLatin1Char('0')); }
QString code2(const fb::Value& type) { return QStringLiteral("%1").arg(type.toInt(), 2, 10, QLatin1Char('0')); }
QString count(qint64 n) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n); }

struct Columns {
    const fb::ResultSet& rs;
    size_t operator()(const char* name) const { return size_t(rs.columnIndex(QLatin1String(name))); }
};

// The part of `text` printed from `column` that leaves a blank before
// column `next`, where the next field starts.
QString fit(const QString& text, int column, int next) { return text.left(std::max(0, next - column - 1)); }

// The column where a text right-aligned to `column` starts.
int startOf(int column, const QString& text) { return column - int(text.size()); }

qint64 scaled(const fb::Value& v) { return v.isNull() ? 0 : v.scaledTo(kScale); }
// Only a trimmed "C" counts as an earning; every other value is summed as a deduction.
bool isEarning(const fb::Value& debCred) { return debCred.toString().trimmed() == QLatin1String("C"); }

}  // namespace

void ResumoMatricial::configure(textprinter::TextPrinter& printer, Kind kind)
{
    printer.setPageLength(kPageLength);
    printer.setColumns(columnsOf(kind));
    printer.setLinesPerInch(6);
    // The 80-column kinds (PorTipo, Geral) print at 10 cpi and the 136-column kinds at 17 cpi;
    // put() and putRight() pick the pitch by the same test.
    printer.setDefaultPitch(columnsOf(kind) == 80 ? textprinter::Pitch::Cpi10 : textprinter::Pitch::Cpi17);
    printer.setTransliterate(true);
    printer.setTitle(QStringLiteral("Resumo da Folha"));
}

ResumoMatricial::ResumoMatricial(textprinter::TextPrinter& printer, Kind kind, Options options, HasBasket hasBasket)
    : p_(printer), kind_(kind), o_(std::move(options)), hasBasket_(std::move(hasBasket)), columns_(columnsOf(kind)),
      notas_(o_.twoHundredNote)
{
    const bool oneLine = kind == Kind::Sintetico || kind == Kind::ContaCorrente;
    limit_ = oneLine ? kPageLength - 6 : kPageLength;
}

void ResumoMatricial::put(int column, const QString& text, bool bold)
{
    TextFont f{columns_ == 80 ? textprinter::Pitch::Cpi10 : textprinter::Pitch::Cpi17, false, bold};
    p_.print(line_, column, text, f);
}

void ResumoMatricial::putRight(int column, const QString& text, bool bold)
{
    TextFont f{columns_ == 80 ? textprinter::Pitch::Cpi10 : textprinter::Pitch::Cpi17, false, bold};
    p_.printRight(line_, column, text, f);
}

void ResumoMatricial::dashes() { put(1, QString(columns_, u'-')); }

void ResumoMatricial::header(int)
{
    line_ = 1;
    put(1, QStringLiteral("RESUMO DOS LANÇAMENTOS"));
    putRight(columns_, o_.companyName + QStringLiteral(" - ") + o_.now.toString(QStringLiteral("dd/MM/yy hh:mm")));
    line_ = 2;
    put(1, QStringLiteral("COMPETENCIA: ")
               + (o_.order.isEmpty() ? o_.competence + QStringLiteral(" - TODOS OS TIPOS DE COMPETENCIA")
                                     : o_.competence + u'-' + o_.order));
    line_ = 3;
    dashes();
    line_ = 4;
    titles();
}

void ResumoMatricial::titles()
{
    switch (kind_) {
    case Kind::PorFuncionario:
        put(1, QStringLiteral("FUNCIONARIO"), true);
        put(40, QStringLiteral("SALARIO BASE"), true);
        put(60, QStringLiteral("DESCRICAO"), true);
        putRight(100, QStringLiteral("PROVENTOS"), true);
        putRight(112, QStringLiteral("DESCTO"), true);
        putRight(124, QStringLiteral("QTDE"), true);
        putRight(136, QStringLiteral("SALDO"), true);
        break;
    case Kind::PorTipo:
        put(1, QStringLiteral("DESCRICAO"), true);
        put(25, QStringLiteral("FUNCIONARIO"), true);
        putRight(70, QStringLiteral("QTDE"), true);
        putRight(80, QStringLiteral("VALOR"), true);
        break;
    case Kind::Sintetico:
        put(1, QStringLiteral("FUNCIONARIO"), true);
        put(60, QStringLiteral("SALARIO BASE"), true);
        putRight(100, QStringLiteral("PROVENTOS"), true);
        putRight(112, QStringLiteral("DESCTO"), true);
        putRight(130, QStringLiteral("SALDO"), true);
        break;
    case Kind::Geral:
        put(1, QStringLiteral("D E S C R I C A O"), true);
        putRight(65, QStringLiteral("CREDITO"), true);
        putRight(78, QStringLiteral("DEBITO"), true);
        break;
    case Kind::ContaCorrente:
        put(1, QStringLiteral("FUNCIONARIO"), true);
        put(62, QStringLiteral("BANCO"), true);
        put(90, QStringLiteral("AGENCIA"), true);
        put(100, QStringLiteral("CONTA CORRENTE"), true);
        putRight(130, QStringLiteral("VALOR LIQUIDO"), true);
        break;
    }
    ++line_;
    dashes();
    ++line_;
}

void ResumoMatricial::advance(int lines)
{
    line_ += lines;
    if (line_ > limit_)
        p_.newPage();  // the page handler prints the header and sets the line
}

void ResumoMatricial::print(const fb::ResultSet& rows)
{
    // Totals and banknote counts restart, so a second print() on the same object does not add to
    // the first.
    totalToPay_ = 0;
    notas_ = ContagemNotas(o_.twoHundredNote);
    p_.onNewPage([this](int page) { header(page); });
    header(1);
    switch (kind_) {
    case Kind::PorFuncionario:
        porFuncionario(rows);
        break;
    case Kind::PorTipo:
        porTipo(rows);
        break;
    case Kind::Sintetico:
        sintetico(rows, false);
        break;
    case Kind::ContaCorrente:
        sintetico(rows, true);
        break;
    case Kind::Geral:
        geral(rows);
        break;
    }
    p_.onNewPage({});
}

void ResumoMatricial::porFuncionario(const fb::ResultSet& rs)
{
    const Columns c{rs};
    int employees = 0, withBasket = 0, withoutBasket = 0;
    qint64 salaries = 0, earnings = 0, deductions = 0;
    // `open` tells whether an employee block has started, so the first row opens a block without
    // closing one.
    bool open = false;
    int lastLine = line_;

    // Ends an employee block. The net is rounded once from the four-decimal sums and printed at
    // 136 on the block's last entry line, because line_ has already moved past it; a rule and a
    // line step follow. Without totalizeNegatives a negative net counts as 0 in the total and in
    // the banknote count. For example, earnings 1.500,0000 and deductions 1.600,0000 print -100,00
    // but count 0.
    auto closeEmployee = [&] {
        const qint64 balance = toCents(earnings - deductions);
        p_.printRight(lastLine, 136, moneyCents(balance), TextFont::compressed17());
        dashes();
        advance();
        const qint64 counted = !o_.totalizeNegatives && balance < 0 ? 0 : balance;
        totalToPay_ += counted;
        notas_.add(counted);
    };

    qint64 current = -1;
    for (const auto& row : rs.rows) {
        const qint64 employee = row[c("FUNCIONARIO_FL")].toInt();
        // A change of FUNCIONARIO_FL closes the previous block and opens a new one with the name
        // and base salary on its first line.
        if (!open || employee != current) {
            if (open)
                closeEmployee();
            open = true;
            current = employee;
            earnings = deductions = 0;
            ++employees;
            salaries += scaled(row[c("SALARIO_FU")]);
            const QString salary = money4(scaled(row[c("SALARIO_FU")]));
            // The name is cut to end one column before the salary starts. A salary of "1.500,00"
            // (8 characters) right-aligned at 52 starts at 44, which leaves 42 characters from
            // column 1.
            put(1, fit(code5(employee) + u'-' + row[c("NOME_FU")].toString(), 1, startOf(52, salary)));
            putRight(52, salary);
            // Needs both a basket type and a callback. The sheet is looked up by CODIGO_FL, and
            // the result is written at column 1 of the line below the employee's first line.
            if (o_.basketType > 0 && hasBasket_) {
                const bool has = hasBasket_(int(row[c("CODIGO_FL")].toInt()));
                (has ? withBasket : withoutBasket) += 1;
                p_.print(line_ + 1, 1, has ? QStringLiteral("Tem cesta básica") : QStringLiteral("Não tem cesta básica"),
                         TextFont::compressed17());
            }
        }
        // The value goes to PROVENTOS (100) or DESCTO (112) according to DEBCRED_TL. The type
        // description from column 60 is then cut to end before whichever value was printed.
        putRight(124, core::BrFormat::number(row[c("QTDE_LF")].toDouble(), 2));
        const qint64 value = scaled(row[c("VALOR_LF")]);
        const QString valueText = money4(value);
        const bool earning = isEarning(row[c("DEBCRED_TL")]);
        (earning ? earnings : deductions) += value;
        putRight(earning ? 100 : 112, valueText);
        put(60, fit(code2(row[c("TIPOLANC_LF")]) + u'-' + row[c("DESC_TL")].toString(), 60,
                    startOf(earning ? 100 : 112, valueText)));
        // Remembered so closeEmployee can place the balance on this entry's line after advance()
        // has moved on.
        lastLine = line_;
        advance();
    }
    if (open)
        closeEmployee();

    put(1, QStringLiteral("TOTAL FUNCIONARIOS: ") + QString::number(employees), true);
    putRight(52, money4(salaries), true);
    putRight(120, QStringLiteral("TOTAL A PAGAR: "), true);
    putRight(136, moneyCents(totalToPay_), true);
    // The counts print whenever a basket type is set; without a callback both stay 0.
    if (o_.basketType > 0) {
        advance();
        put(1, QStringLiteral("Nº de Funcionarios que receberam cesta básica: ") + QString::number(withBasket));
        advance();
        put(1, QStringLiteral("Nº de Funcionarios que NÃO receberam cesta básica: ") + QString::number(withoutBasket));
    }
    banknoteSummary();
}

void ResumoMatricial::banknoteSummary()
{
    advance(2);
    put(5, QStringLiteral("RESUMO POR NOTAS:"), true);
    // Denominations with no notes are skipped. Each other one prints value, count and amount; for
    // example, 5000 cents counted 3 times gives 15000 cents.
    for (const ContagemNotas::Nota& n : notas_.notes()) {
        if (n.count == 0)
            continue;
        advance();
        putRight(40, core::BrFormat::number(double(n.cents) / 100.0, 2) + QStringLiteral(" x "));
        putRight(47, count(n.count) + QStringLiteral(" = "));
        putRight(57, moneyCents(n.cents * n.count));
    }
    advance();
    putRight(47, QStringLiteral("TOTAL VALOR = "), true);
    putRight(57, moneyCents(notas_.totalCents()), true);
}

void ResumoMatricial::porTipo(const fb::ResultSet& rs)
{
    const Columns c{rs};
    bool open = false;
    fb::Value current;
    qint64 quantity = 0, value = 0;
    // A type's total line and the gap after it appear only when its summed value is above zero.
    auto closeType = [&] {
        if (value > 0) {
            advance();
            put(30, QStringLiteral("Total do tipo ->"), true);
            putRight(70, money4(quantity), true);
            putRight(80, money4(value), true);
            advance(2);
        }
    };
    for (const auto& row : rs.rows) {
        const fb::Value& type = row[c("TIPOLANC_LF")];
        // Types are compared as database values. The type's code and description fill columns 1 to
        // 23 of its first line only; later lines show only the employee.
        if (!open || !(type == current)) {
            if (open)
                closeType();
            open = true;
            current = type;
            quantity = value = 0;
            put(1, fit(code2(type) + u'-' + row[c("DESC_TL")].toString(), 1, 25));
        }
        // Quantities are summed with four decimals like money and printed through money4, which
        // rounds them to two.
        const qint64 q = scaled(row[c("QTDE")]);
        const qint64 v = scaled(row[c("VALOR_LF")]);
        quantity += q;
        value += v;
        const QString quantityText = money4(q);
        put(25, fit(code5(row[c("FUNCIONARIO_FL")].toInt()) + u'-' + row[c("NOME_FU")].toString(), 25,
                    startOf(70, quantityText)));
        putRight(70, quantityText);
        putRight(80, money4(v));
        advance();
    }
    if (open)
        closeType();
}

void ResumoMatricial::sintetico(const fb::ResultSet& rs, bool accounts)
{
    const Columns c{rs};
    int employees = 0;
    qint64 salaries = 0, allEarnings = 0, allDeductions = 0, negatives = 0;
    size_t i = 0;
    // The inner loop consumes the run of rows of one employee and leaves i on the next employee's
    // first row. Name, bank and salary are read from the run's first row.
    while (i < rs.rows.size()) {
        const auto& first = rs.rows[i];
        const qint64 employee = first[c("FUNCIONARIO_FL")].toInt();
        qint64 earnings = 0, deductions = 0;
        for (; i < rs.rows.size() && rs.rows[i][c("FUNCIONARIO_FL")].toInt() == employee; ++i) {
            const qint64 v = scaled(rs.rows[i][c("VALOR_LF")]);
            (isEarning(rs.rows[i][c("DEBCRED_TL")]) ? earnings : deductions) += v;
        }
        ++employees;
        allEarnings += earnings;
        allDeductions += deductions;
        const qint64 balance = toCents(earnings - deductions);
        if (balance < 0)
            negatives += -balance;
        notas_.add(balance);
        const QString name = code5(employee) + u'-' + first[c("NOME_FU")].toString();
        const QString net = moneyCents(balance);
        // Each account field is cut to leave a blank before the next one starts: the bank at 62,
        // the agency at 90, the account at 100, then the net.
        if (accounts) {
            put(1, fit(name, 1, 62));
            put(62, fit(first[c("BANCO_FU")].toString() + u'-' + first[c("DESCBANCO")].toString(), 62, 90));
            put(90, fit(first[c("AGENCIA_FU")].toString(), 90, 100));
            put(100, fit(first[c("CONTA_FU")].toString() + u'-' + first[c("DIGITOCONTA_FU")].toString(), 100,
                         startOf(130, net)));
        } else {
            salaries += scaled(first[c("SALARIO_FU")]);
            const QString salary = money4(scaled(first[c("SALARIO_FU")]));
            put(1, fit(name, 1, startOf(72, salary)));
            putRight(72, salary);
            putRight(100, money4(earnings));
            putRight(112, money4(deductions));
        }
        putRight(130, net);
        advance();
    }
    // Adding back the magnitudes of negative nets makes them count as zero. For example, nets
    // 100,00 and -30,00 sum to 70,00, and without totalizeNegatives the total becomes 100,00.
    totalToPay_ = toCents(allEarnings - allDeductions) + (o_.totalizeNegatives ? 0 : negatives);
    put(1, QStringLiteral("Total Func.: ") + QString::number(employees), true);
    if (!accounts) {
        putRight(72, money4(salaries), true);
        putRight(100, money4(allEarnings), true);
        putRight(112, money4(allDeductions), true);
    }
    putRight(130, moneyCents(totalToPay_), true);
}

void ResumoMatricial::geral(const fb::ResultSet& rs)
{
    const Columns c{rs};
    qint64 earnings = 0, deductions = 0;
    for (const auto& row : rs.rows) {
        const qint64 v = scaled(row[c("VALOR_LF")]);
        const bool earning = isEarning(row[c("DEBCRED_TL")]);
        (earning ? earnings : deductions) += v;
        const QString valueText = money4(v);
        putRight(earning ? 65 : 78, valueText);
        put(1, fit(code2(row[c("TIPOLANC_LF")]) + u'-' + row[c("DESC_TL")].toString(), 1,
                   startOf(earning ? 65 : 78, valueText)));
        advance();
    }
    dashes();
    advance();
    put(45, QStringLiteral("TOTAL"), true);
    putRight(65, money4(earnings), true);
    putRight(78, money4(deductions), true);
    advance();
    put(45, QStringLiteral("SALDO"), true);
    putRight(78, money4(earnings - deductions), true);
    // Only this stored total is rounded to cents; the printed totals keep four decimals until
    // money4 formats them.
    totalToPay_ = toCents(earnings - deductions);
}

}  // namespace listings
