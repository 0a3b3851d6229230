/*
 * Computes payroll entry lines for one employee and period. PrepareContext must run first: it
 * reads the employee and the FOLHA parameters and fills ctx_, and each Calc method then turns ctx_
 * into a CalcResult dated on the period start and tagged with its entry type. Some calculations
 * query sheets and entry lines directly through the connection. A nested BatchScope counter
 * switches on caching of parameters, both INSS bracket tables and one employee reader. All of
 * these are dropped when the outermost scope ends.
 */
#include "calculation/TFuncoes.h"

#include "Util/TEquacao.h"
#include "core/CalcError.h"
#include "core/Dialogs.h"
#include "core/EmployeeData.h"
#include "core/NumberText.h"
#include "core/Rounding.h"
#include "core/TdmPrinc.h"

#include <algorithm>
#include <cmath>

namespace calculation {

namespace {

using core::CalcResult;
using core::Currency;
using core::RoundTo2;

const QString kFolha = QStringLiteral("FOLHA");

// The date an empty admission stands for (day zero of the calendar the
// stored formulas were written for).
const QDate kNoDate(1899, 12, 30);

// Converts without rounding; callers apply RoundTo2 first wherever a calculation needs two
// decimals.
Currency money(double value) { return Currency::fromDouble(value); }

}  // namespace

TFuncoes::TFuncoes(core::TdmPrinc& dm) : dm_(dm) {}

TFuncoes::~TFuncoes() = default;

// Scopes nest, and each one only raises the depth.
TFuncoes::BatchScope::BatchScope(TFuncoes& funcoes) : funcoes_(funcoes) { ++funcoes_.batchDepth_; }

TFuncoes::BatchScope::~BatchScope()
{
    // Only the outermost scope clears the caches, so a later call outside any batch reads fresh
    // parameters and brackets from the database.
    if (--funcoes_.batchDepth_ == 0) {
        funcoes_.paramCache_.clear();
        funcoes_.singleRate_.reset();
        funcoes_.progressive_.reset();
        funcoes_.employeeReader_.reset();
    }
}

QString TFuncoes::advancePercentMessage()
{
    return QStringLiteral("É necessário configurar o percentual de Adiantamento!");
}

QString TFuncoes::ReadParam(const QString& group, const QString& name)
{
    if (batchDepth_ == 0)
        return dm_.ReadParam(group, name);
    // The unit-separator character keeps pairs such as ("AB","C") and ("A","BC") apart. Empty
    // values are cached too, so a missing parameter costs one read per batch.
    const QString key = group + u'\x1f' + name;
    const auto found = paramCache_.constFind(key);
    if (found != paramCache_.constEnd())
        return found.value();
    const QString value = dm_.ReadParam(group, name);
    paramCache_.insert(key, value);
    return value;
}

double TFuncoes::paramNumber(const QString& name, double whenEmpty)
{
    const QString text = ReadParam(kFolha, name);
    // Empty text yields the default, and any other text goes through NumberText::ToFloat with its
    // own failure handling.
    return text.isEmpty() ? whenEmpty : core::NumberText::ToFloat(text);
}

void TFuncoes::PrepareContext(int employee, const QDate& start, const QDate& end)
{
    if (!start.isValid() || !end.isValid())
        throw core::CalcError(QStringLiteral("Período inválido."));
    // 1. Employee data.
    if (batchDepth_ > 0) {
        // The reader is built once per batch and reused for every employee read in it.
        if (!employeeReader_)
            employeeReader_ = std::make_unique<core::EmployeeDataReader>(
                dm_.connection(), core::EmployeeDataReader::Kind::AnyStatus);
        employee_ = employeeReader_->read(dm_.CurrentCompany, employee);
    } else {
        employee_ = core::ReadEmployeeData(dm_, employee);
    }
    // AdvancePercent survives the reset because it is the default for an empty ADIANTAMENTO
    // parameter. The value from the previous call therefore carries over; it starts at 0.
    const double keptAdvancePercent = ctx_.AdvancePercent;
    ctx_ = CalcContext();
    ctx_.employee = employee;
    ctx_.AdvancePercent = keptAdvancePercent;
    // kNoDate precedes any real period, so an employee without an admission never has the period
    // start moved.
    ctx_.AdmissionDate = employee_.admissionDate.isValid() ? employee_.admissionDate.date() : kNoDate;
    ctx_.MonthlySalary = employee_.salary.toDouble();

    // 2. Parameters of the period rules.
    const bool overtimeWithoutTriennium = ReadParam(kFolha, QStringLiteral("HORA_EXTRA_SEM_TRIENIO")) == u"S";
    // Only "N" selects 30-day months; any other value, empty included, uses calendar days.
    ctx_.ThirtyDayMonths = ReadParam(kFolha, QStringLiteral("CONSIDERAR_DIAS_MES_CALC")) == u"N";

    // 3. Period, never before the admission.
    QDate periodStart = start;
    // For example, a period of 1–31 March with admission on 10 March starts on 10 March. If the
    // admission is after the end, the start falls back to the first of the end's month, and
    // BeforeAdmission later zeroes the counts.
    if (ctx_.AdmissionDate > periodStart)
        periodStart = ctx_.AdmissionDate;
    if (periodStart > end)
        periodStart = QDate(end.year(), end.month(), 1);
    ctx_.PeriodStart = periodStart;
    ctx_.PeriodEnd = end;

    // 4-7. Days and salaries.
    ctx_.DaysWorked = int(periodStart.daysTo(end)) + 1;
    ctx_.MonthDays = ctx_.ThirtyDayMonths ? 30 : periodStart.daysInMonth();
    if (ctx_.ThirtyDayMonths) {
        ctx_.DaysWorked = std::min(ctx_.DaysWorked, 30);
        if (periodStart.month() == 2 && (ctx_.DaysWorked == 28 || ctx_.DaysWorked == 29))
            ctx_.DaysWorked = 30;
    }
    // MonthDays is at least 28 here. For example, a salary of 3000 with 30-day months and 22 days
    // gives a daily salary of 100 and a period salary of 2200.
    ctx_.DailySalary = ctx_.MonthlySalary / ctx_.MonthDays;
    ctx_.PeriodSalary = ctx_.DaysWorked * ctx_.DailySalary;

    // 8-9.
    const QDate yearStart = std::max(QDate(end.year(), 1, 1), ctx_.AdmissionDate);
    // Counts from the start to the 15th inclusive, so a start on the 10th gives 6. A start after
    // the 15th gives zero or less, which is clamped below.
    ctx_.DaysToFifteenth = int(periodStart.daysTo(QDate(periodStart.year(), periodStart.month(), 15))) + 1;

    // 10-12. Overtime base and hour rates.
    ctx_.OvertimeBase = ctx_.MonthlySalary;
    // CalcTriennium reads ctx_.employee, AdmissionDate, PeriodEnd and PeriodSalary, so this step
    // must stay after they are set.
    if (employee_.hasTriennium && !overtimeWithoutTriennium)
        ctx_.OvertimeBase = ctx_.MonthlySalary + CalcTriennium(employee).credit.toDouble();
    // For example, an overtime base of 2200 gives an hour of 10, Rate50 of 15 and Rate100 of 20.
    // Each rate is rounded on its own, while DailyRateWithTriennium stays unrounded.
    const double hour = ctx_.OvertimeBase / 220;
    ctx_.Rate100 = RoundTo2(hour * 100 / 100 + hour);
    ctx_.Rate80 = RoundTo2(hour * 80 / 100 + hour);
    ctx_.Rate70 = RoundTo2(hour * 70 / 100 + hour);
    ctx_.Rate50 = RoundTo2(hour * 50 / 100 + hour);
    ctx_.HourlyRate = RoundTo2(hour);
    ctx_.DailyRateWithTriennium = ctx_.OvertimeBase / ctx_.MonthDays;

    // 13. Percentages.
    ctx_.InssPercent = paramNumber(QStringLiteral("INSS"), 0);
    ctx_.ThirteenthAdvancePercent = paramNumber(QStringLiteral("ADIANTAMENTO_DECIMO_TERC"), 50);
    ctx_.AdvancePercent = paramNumber(QStringLiteral("ADIANTAMENTO"), ctx_.AdvancePercent);

    // 14-15. Months of the year and of the 13th salary.
    ctx_.MonthsInYear = end.month() - yearStart.month() + 1;
    if (yearStart.day() > 15)
        --ctx_.MonthsInYear;
    if (end.day() < 15)
        --ctx_.MonthsInYear;
    // An admission in an earlier year, including kNoDate, gives all 12 months. Otherwise the
    // end-day rule does not apply here, and a later admission year gives a negative value, which
    // is clamped below.
    if (ctx_.AdmissionDate.year() < end.year()) {
        ctx_.MonthsThirteenth = 12;
    } else {
        ctx_.MonthsThirteenth = end.month() - yearStart.month() + 1;
        if (yearStart.day() > 15)
            --ctx_.MonthsThirteenth;
    }

    // Counts never go below zero: an admission after the 15th leaves no
    // advance days, one late in the month no month of the 13th or vacation.
    ctx_.DaysToFifteenth = std::max(ctx_.DaysToFifteenth, 0);
    ctx_.MonthsInYear = std::max(ctx_.MonthsInYear, 0);
    ctx_.MonthsThirteenth = std::max(ctx_.MonthsThirteenth, 0);
    // A period that ends before the admission pays nothing.
    ctx_.BeforeAdmission = ctx_.AdmissionDate > end;
    // The salary, daily and hour rates stay filled. Calculations that must pay nothing check the
    // flag themselves.
    if (ctx_.BeforeAdmission) {
        ctx_.DaysWorked = 0;
        ctx_.PeriodSalary = 0;
        ctx_.DaysToFifteenth = 0;
        ctx_.MonthsInYear = 0;
        ctx_.MonthsThirteenth = 0;
    }
}

// Every line starts from this: dated on the period start, with the given type and every other
// field left at its default.
CalcResult TFuncoes::result(int type) const
{
    CalcResult r;
    r.date = ctx_.PeriodStart;
    r.entryType = type;
    return r;
}

CalcResult TFuncoes::creditLine(int type, double amount) const
{
    CalcResult r = result(type);
    r.quantity = Currency::fromInt(1);
    r.credit = money(RoundTo2(amount));
    return r;
}

CalcResult TFuncoes::debitLine(int type, double amount) const
{
    CalcResult r = result(type);
    r.quantity = Currency::fromInt(1);
    r.debit = money(RoundTo2(amount));
    return r;
}

CalcResult TFuncoes::CalcSalary() const
{
    CalcResult r = result(1);
    r.credit = money(RoundTo2(ctx_.PeriodSalary));
    return r;
}

// For example, a daily salary of 100 with DaysToFifteenth of 15 gives 1500. No quantity is set on
// this line.
CalcResult TFuncoes::CalcAdvance() const
{
    CalcResult r = result(2);
    r.credit = money(RoundTo2(ctx_.DaysToFifteenth * ctx_.DailySalary));
    return r;
}

CalcResult TFuncoes::CalcAdvancePercent() const
{
    CalcResult r = result(2);
    // The admission check comes first, so no message is shown for such periods. For example, 40
    // percent of 3000 gives 1200.
    if (ctx_.BeforeAdmission)
        return r;
    if (ctx_.AdvancePercent <= 0) {
        core::Dialogs::Information(advancePercentMessage());
        return r;
    }
    r.credit = money(RoundTo2(ctx_.AdvancePercent * ctx_.MonthlySalary / 100));
    return r;
}

CalcResult TFuncoes::CalcAdvanceDiscount(int employee, const QString& competence)
{
    CalcResult r = result(3);
    // With "S", the debit is the sum of the type-2 lines on the advance sheet. Otherwise it is
    // recomputed from the days up to the 15th.
    if (ReadParam(kFolha, QStringLiteral("RETORNA_LANCTO_DESCTO_ADIANT")) == u"S")
        r.debit = AdvancePaid(employee, competence);
    else
        r.debit = money(ctx_.DaysToFifteenth * ctx_.DailySalary);
    return r;
}

CalcResult TFuncoes::CalcAdvanceDiscountPercent(int employee, const QString& competence)
{
    const bool validate = ReadParam(kFolha, QStringLiteral("VALIDA_DESC_ADIANTAMENTO")) == u"S";
    // With validation on and no advance sheet, a type-0 result stands for no line. The checks
    // after it match CalcAdvancePercent.
    if (validate && !HasAdvanceSheet(employee, competence))
        return result(0);
    CalcResult r = result(3);
    if (ctx_.BeforeAdmission)
        return r;
    if (ctx_.AdvancePercent <= 0) {
        core::Dialogs::Information(advancePercentMessage());
        return r;
    }
    r.debit = money(ctx_.AdvancePercent * ctx_.MonthlySalary / 100);
    return r;
}

CalcResult TFuncoes::CalcLooseAdvanceDiscount(int employee, const QString& competence)
{
    bool ok = false;
    int type = ReadParam(kFolha, QStringLiteral("TIPO_LANCTO_AVULSO_ADIANT_DEB")).trimmed().toInt(&ok);
    // Empty, non-integer or zero parameter text selects type 15.
    if (!ok || type == 0)
        type = 15;
    CalcResult r = result(type);
    r.debit = AdvanceOtherLines(employee, competence);
    return r;
}

CalcResult TFuncoes::CalcAbsence()
{
    CalcResult r = result(4);
    r.quantity = Currency::fromInt(1);
    const bool withTriennium = ReadParam(kFolha, QStringLiteral("FALTA_COM_TRIENIO")) == u"S";
    r.debit = money(withTriennium ? ctx_.DailyRateWithTriennium : ctx_.DailySalary);
    return r;
}

CalcResult TFuncoes::CalcInssPercent() const
{
    CalcResult r = result(7);
    // The percentage applies to the period salary alone, not to InssBase.
    if (ctx_.InssPercent > 0)
        r.debit = money(ctx_.InssPercent * ctx_.PeriodSalary / 100);
    return r;
}

// For the context employee, CalcTriennium uses the flag already read and does not query the
// database.
double TFuncoes::InssBase() { return ctx_.PeriodSalary + CalcTriennium(ctx_.employee).credit.toDouble(); }

// Each uses the set of brackets in force on the period start.
double TFuncoes::InssTableSingleRate(double base)
{
    // Outside a batch, each call reloads the table. Inside a batch, it is loaded once, but SetFor
    // still runs on each call, so employees with different period starts in one batch each get
    // their own bracket set.
    if (batchDepth_ == 0)
        return InssTable::SingleRate(InssTable::SetFor(InssTable::LoadSingleRate(dm_.connection()), ctx_.PeriodStart),
                                     base);
    if (!singleRate_)
        singleRate_ = InssTable::LoadSingleRate(dm_.connection());
    return InssTable::SingleRate(InssTable::SetFor(*singleRate_, ctx_.PeriodStart), base);
}

double TFuncoes::InssTableProgressive(double base)
{
    if (batchDepth_ == 0)
        return InssTable::Progressive(InssTable::SetFor(InssTable::LoadProgressive(dm_.connection()), ctx_.PeriodStart),
                                      base);
    // An empty progressive table makes LoadProgressive raise CalcError, so nothing empty is cached
    // here.
    if (!progressive_)
        progressive_ = InssTable::LoadProgressive(dm_.connection());
    return InssTable::Progressive(InssTable::SetFor(*progressive_, ctx_.PeriodStart), base);
}

CalcResult TFuncoes::CalcInssTable()
{
    CalcResult r = result(7);
    if (ctx_.BeforeAdmission)
        return r;
    r.debit = money(InssTableSingleRate(InssBase()));
    return r;
}

CalcResult TFuncoes::CalcInssReform()
{
    CalcResult r = result(7);
    if (ctx_.BeforeAdmission)
        return r;
    r.debit = money(InssTableProgressive(InssBase()));
    return r;
}

CalcResult TFuncoes::familyWage(int type, const QString& parameter)
{
    double rate = 0;
    // An unreadable rate counts as 0, which leaves a zero credit while the quotas still appear as
    // the quantity.
    if (!core::NumberText::TryToFloat(ReadParam(kFolha, parameter), &rate))
        rate = 0;
    CalcResult r = result(type);
    // Above the salary limit (when one is set) there is no family wage.
    double limit = 0;
    if (!core::NumberText::TryToFloat(ReadParam(kFolha, QStringLiteral("SALARIO_FAMILIA_LIMITE")), &limit))
        limit = 0;
    // The rounded period salary is compared; a salary equal to the limit still pays. For example,
    // 2 quotas at 50.30 give 100.60.
    if (limit > 0 && RoundTo2(ctx_.PeriodSalary) > limit)
        return r;
    r.quantity = Currency::fromInt(employee_.familyWageQuotas);
    r.credit = money(RoundTo2(employee_.familyWageQuotas * rate));
    return r;
}

CalcResult TFuncoes::CalcFamilyWage1() { return familyWage(8, QStringLiteral("SALARIO_FAMILIA_TIPO1")); }

CalcResult TFuncoes::CalcFamilyWage2() { return familyWage(9, QStringLiteral("SALARIO_FAMILIA_TIPO2")); }

CalcResult TFuncoes::CalcPaidRest() const
{
    return creditLine(10, ctx_.DailyRateWithTriennium);
}

namespace {

CalcResult oneHour(CalcResult r, double rate)
{
    r.quantity = Currency::fromInt(1);
    r.credit = money(RoundTo2(rate));
    return r;
}

}  // namespace

CalcResult TFuncoes::CalcOvertime50() const { return oneHour(result(11), ctx_.Rate50); }
CalcResult TFuncoes::CalcOvertime70() const { return oneHour(result(12), ctx_.Rate70); }
CalcResult TFuncoes::CalcOvertime100() const { return oneHour(result(13), ctx_.Rate100); }
CalcResult TFuncoes::CalcOvertime80() const { return oneHour(result(14), ctx_.Rate80); }

CalcResult TFuncoes::CalcThirteenth() const
{
    CalcResult r = result(80);
    r.quantity = Currency::fromInt(ctx_.MonthsThirteenth);
    // For example, a salary of 3000 over 7 months gives 1750.
    r.credit = money(RoundTo2(ctx_.MonthlySalary / 12 * ctx_.MonthsThirteenth));
    return r;
}

CalcResult TFuncoes::CalcThirteenthAdvance() const
{
    CalcResult r = CalcThirteenth();
    r.entryType = 912;
    // Half of the already rounded 13th is rounded again: 1750 gives 875.
    r.credit = money(RoundTo2(r.credit.toDouble() / 2));
    return r;
}

CalcResult TFuncoes::CalcVacation() const
{
    CalcResult r = result(81);
    r.credit = money(RoundTo2(ctx_.MonthlySalary / 12 * ctx_.MonthsInYear));
    return r;
}

CalcResult TFuncoes::CalcVacationThird() const
{
    CalcResult r = result(82);
    // The third is taken from the rounded vacation amount; a zero amount leaves no credit.
    const double vacation = RoundTo2(ctx_.MonthlySalary / 12 * ctx_.MonthsInYear);
    if (vacation > 0)
        r.credit = money(RoundTo2(vacation / 3));
    return r;
}

CalcResult TFuncoes::CalcThirteenthByPeriod(const QDate& from, const QDate& to) const
{
    CalcResult r = result(80);
    // Dated on the end of the given range, not the period start. The months come only from the
    // from and to arguments.
    r.date = to;
    const int months = PeriodMonths(from, to);
    r.quantity = Currency::fromInt(months);
    r.credit = money(RoundTo2(ctx_.MonthlySalary / 12 * months));
    return r;
}

CalcResult TFuncoes::CalcVacationByPeriod(const QDate& from, const QDate& to) const
{
    CalcResult r = CalcThirteenthByPeriod(from, to);
    r.entryType = 81;
    return r;
}

CalcResult TFuncoes::CalcVacationThirdByPeriod(const QDate& from, const QDate& to) const
{
    CalcResult r = CalcThirteenthByPeriod(from, to);
    r.entryType = 82;
    if (r.credit > Currency())
        r.credit = money(RoundTo2(r.credit.toDouble() / 3));
    return r;
}

CalcResult TFuncoes::CalcNightBonus() const
{
    CalcResult r = result(83);
    r.credit = money(RoundTo2(ctx_.MonthlySalary * 20 / 100));
    return r;
}

CalcResult TFuncoes::CalcSaturdayHolidayOvertime() const
{
    return creditLine(900, ctx_.DailySalary * 2);
}

// An empty formula still yields a line of quantity 1 with no credit. Otherwise every "SALARIO" in
// the formula is replaced by the monthly salary with two decimals, and the result of TEquacao is
// rounded.
CalcResult TFuncoes::customOvertime(int type, const QString& parameter)
{
    CalcResult r = result(type);
    r.quantity = Currency::fromInt(1);
    QString formula = ReadParam(kFolha, parameter);
    if (formula.isEmpty())
        return r;
    formula.replace(QStringLiteral("SALARIO"), core::NumberText::FixedText(ctx_.MonthlySalary, 2));
    r.credit = money(RoundTo2(TEquacao().CalculaEquacao(formula)));
    return r;
}

CalcResult TFuncoes::CalcCustomOvertime1() { return customOvertime(901, QStringLiteral("CALCULO_HORA_EXTRA")); }
CalcResult TFuncoes::CalcCustomOvertime2() { return customOvertime(902, QStringLiteral("CALCULO_HORA_EXTRA2")); }
CalcResult TFuncoes::CalcCustomOvertime3() { return customOvertime(903, QStringLiteral("CALCULO_HORA_EXTRA3")); }

CalcResult TFuncoes::CalcAnnualBonus() const
{
    const QDate admissionMonth(ctx_.AdmissionDate.year(), ctx_.AdmissionDate.month(), 1);
    // Years are counted from the first of the admission month, and the bounds are inclusive. For
    // example, admission on 20 March 2019 and a period starting on 1 March 2023 give 5 percent.
    if (ctx_.PeriodStart >= admissionMonth.addYears(4)) {
        return creditLine(905, ctx_.PeriodSalary * 5 / 100);
    }
    if (ctx_.PeriodStart >= admissionMonth.addYears(2)) {
        return creditLine(904, ctx_.PeriodSalary * 3 / 100);
    }
    return result(0);
}

int TFuncoes::AnniversariesBefore(const QDate& admission, const QDate& date)
{
    if (!admission.isValid() || !date.isValid())
        return 0;
    int count = 0;
    // The loop ends because anniversaries grow each year. For example, admission on 29 February
    // 2020 gives 0 before 28 February 2021 inclusive, and 1 from 1 March 2021.
    for (int k = 1;; ++k) {
        const int year = admission.year() + k;
        QDate anniversary(year, admission.month(), admission.day());
        if (!anniversary.isValid())  // 29 February in a year that is not a leap year
            anniversary = QDate(year, admission.month(), 28);
        if (anniversary >= date)
            return count;
        ++count;
    }
}

bool TFuncoes::hasTrienniumEntry(int employee)
{
    // The employee record of the context was read with the same count.
    if (employee == ctx_.employee && employee_.code == employee)
        return employee_.hasTriennium;
    // For any other employee, the presence of at least one line of type 9084 decides.
    const fb::ResultSet rs = dm_.connection().query(
        QStringLiteral("select count(*) NUMREG\nfrom FUNCIONARIO_LANCFOLHA F\nwhere F.TIPOLANC_FL = 9084 and\n"
                       "F.CODFUNC_FL = :FUNC"),
        {{QStringLiteral("FUNC"), employee}});
    return rs.scalar(0).toInt() > 0;
}

CalcResult TFuncoes::CalcTriennium(int employee)
{
    if (!hasTrienniumEntry(employee))
        return result(0);
    // These are the context's admission and period end, whatever employee is passed. Three points
    // accrue per full three anniversaries: 7 anniversaries give 6 percent, so a period salary of
    // 2000 gives 120.
    const int anniversaries = AnniversariesBefore(ctx_.AdmissionDate, ctx_.PeriodEnd);
    const int percent = 3 * (anniversaries / 3);
    CalcResult r = result(906);
    r.quantity = Currency::fromInt(percent);
    r.credit = money(RoundTo2(percent * ctx_.PeriodSalary / 100));
    return r;
}

CalcResult TFuncoes::CalcTrienniumAdvance(int employee)
{
    CalcResult r = CalcTriennium(employee);
    // A type-0 result means there is no triennium, and it passes through unhalved.
    if (r.entryType == 0)
        return r;
    r.entryType = 913;
    r.credit = money(RoundTo2(r.credit.toDouble() / 2));
    return r;
}

CalcResult TFuncoes::CalcHourAbsence() const
{
    return debitLine(907, ctx_.HourlyRate);
}

CalcResult TFuncoes::CalcThirteenthAdvanceDiscount() const
{
    CalcResult r = result(909);
    r.quantity = Currency::fromInt(ctx_.MonthsThirteenth);
    // For example, a salary of 3000 over 12 months at 50 percent gives 1500.
    r.debit = money(
        RoundTo2(ctx_.MonthlySalary / 12 * ctx_.MonthsThirteenth * ctx_.ThirteenthAdvancePercent / 100));
    return r;
}

CalcResult TFuncoes::CalcHourAbsence50() const
{
    return debitLine(910, ctx_.Rate50);
}

CalcResult TFuncoes::CalcPaidRestDiscount() const
{
    return debitLine(911, ctx_.DailyRateWithTriennium);
}

CalcResult TFuncoes::lineRepay(int employee, int year, int type, int resultType)
{
    const Currency value = FirstLineValue(employee, year, type);
    // No line, or a zero or negative value, yields type 0. Otherwise the stored value is debited
    // unchanged.
    if (value <= Currency())
        return result(0);
    CalcResult r = result(resultType);
    r.quantity = Currency::fromInt(1);
    r.debit = value;
    return r;
}

CalcResult TFuncoes::CalcThirteenthAdvanceRepay(int employee, int year) { return lineRepay(employee, year, 912, 914); }
CalcResult TFuncoes::CalcTrienniumAdvanceRepay(int employee, int year) { return lineRepay(employee, year, 913, 915); }
CalcResult TFuncoes::CalcHazardAdvanceRepay(int employee, int year) { return lineRepay(employee, year, 917, 918); }

CalcResult TFuncoes::CalcHazard() const
{
    return creditLine(916, ctx_.OvertimeBase * 30 / 100);
}

CalcResult TFuncoes::CalcHazardAdvance() const
{
    CalcResult r = result(917);
    r.quantity = Currency::fromInt(1);
    // The advance is 40 percent of the rounded hazard: a base of 2000 gives a hazard of 600 and an
    // advance of 240.
    const double hazard = RoundTo2(ctx_.OvertimeBase * 30 / 100);
    r.credit = money(RoundTo2(hazard * 40 / 100));
    return r;
}

CalcResult TFuncoes::CalcOvertimeRest(double quantity, double base) const
{
    int allDays = 0;
    int sundays = 0;
    // Days are counted inclusively, and the validity check stops the loop when the start date is
    // invalid.
    for (QDate day = ctx_.PeriodStart; day.isValid() && day <= ctx_.PeriodEnd; day = day.addDays(1)) {
        ++allDays;
        if (day.dayOfWeek() == Qt::Sunday)
            ++sundays;
    }
    // For example, 30 days with 4 Sundays and a quantity of 6 give 2 extra days, 6 rest days and
    // 24 working days, so a base of 1200 gives 300. A quantity below the Sundays makes the extra
    // negative, which lowers the rest days.
    const int extra = quantity > 0 ? int(std::trunc(quantity - sundays)) : 0;
    const int restDays = sundays + extra;
    const int workingDays = allDays - sundays - extra;
    if (workingDays <= 0)
        throw core::CalcError(QStringLiteral("O período não tem dias úteis para o cálculo do descanso remunerado."));
    CalcResult r = result(919);
    r.quantity = Currency::fromInt(restDays);
    r.credit = money(RoundTo2(base / workingDays * restDays));
    return r;
}

Currency TFuncoes::sheetSum(int employee, const QString& competence, bool advanceLines)
{
    // Only the employee's advance sheet ('A') for the current company and competence counts.
    // advanceLines picks either the type-2 lines or every other type.
    const QString sql = QStringLiteral(
        "SELECT SUM(L.VALOR_LF) TOT_VALOR FROM FOLHA F INNER JOIN LANCFOLHA L ON L.CODFOLHA_LF = F.CODIGO_FL AND "
        "L.TIPOLANC_LF %1 2\n"
        "WHERE F.FUNCIONARIO_FL = :FUNC AND F.EMPRESA_FL = :EMPRESA AND F.COMPETENCIA_FL = :COMP AND F.ORDEM_FL = "
        "'A'")
                            .arg(advanceLines ? QStringLiteral("=") : QStringLiteral("<>"));
    const fb::ResultSet rs = dm_.connection().query(sql, {{QStringLiteral("FUNC"), employee},
                                                          {QStringLiteral("EMPRESA"), dm_.CurrentCompany},
                                                          {QStringLiteral("COMP"), competence}});
    return Currency::fromValue(rs.scalar(0));
}

Currency TFuncoes::AdvancePaid(int employee, const QString& competence) { return sheetSum(employee, competence, true); }

Currency TFuncoes::AdvanceOtherLines(int employee, const QString& competence)
{
    return sheetSum(employee, competence, false);
}

bool TFuncoes::HasAdvanceSheet(int employee, const QString& competence)
{
    const fb::ResultSet rs = dm_.connection().query(
        QStringLiteral("select count(*) NumReg from folha f where f.empresa_fl = :empresa and f.funcionario_fl = "
                       ":func and f.competencia_fl = :comp and f.ordem_fl = 'A'"),
        {{QStringLiteral("empresa"), dm_.CurrentCompany},
         {QStringLiteral("func"), employee},
         {QStringLiteral("comp"), competence}});
    return rs.scalar(0).toInt() > 0;
}

Currency TFuncoes::FirstLineValue(int employee, int year, int type)
{
    // Any company counts, and the range covers 1 January to 31 December of the year. Only the
    // value in the first returned row is used.
    const fb::ResultSet rs = dm_.connection().query(
        QStringLiteral("select L.VALOR_LF from LANCFOLHA L\ninner join FOLHA F on F.CODIGO_FL = L.CODFOLHA_LF\n"
                       "where F.FUNCIONARIO_FL = :FUNC and L.DATA_LF >= :DATA_INI and L.DATA_LF <= :DATA_FIM \n"
                       "and L.TIPOLANC_LF = :TIPOLANCO"),
        {{QStringLiteral("FUNC"), employee},
         {QStringLiteral("DATA_INI"), QDate(year, 1, 1)},
         {QStringLiteral("DATA_FIM"), QDate(year, 12, 31)},
         {QStringLiteral("TIPOLANCO"), type}});
    return Currency::fromValue(rs.scalar(0));
}

int TFuncoes::PeriodMonths(const QDate& from, const QDate& to)
{
    // The absolute difference makes the order of the dates irrelevant. For example, 1 January to
    // 31 March gives 89 days, counted as 90, which is 3 months. 1 January to 15 February gives 46
    // counted days, which is 1 month with a remainder of 16 and rounds up to 2. A difference of 13
    // days gives 0.
    const qint64 days = std::abs(from.daysTo(to));
    if (days < 14)
        return 0;
    if (days + 1 <= 30)
        return 1;
    const qint64 months = (days + 1) / 30;
    const qint64 remainder = days + 1 - 30 * months;
    return int(remainder < 15 ? months : months + 1);
}

}  // namespace calculation
