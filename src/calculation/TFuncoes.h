#pragma once

#include "calculation/CalculatedFieldVariables.h"
#include "calculation/InssTable.h"
#include "core/CalcResult.h"
#include "core/TRegDadosFunc.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace core {
class EmployeeDataReader;
class TdmPrinc;
}

namespace calculation {

// The calculation context of one employee and one period.
struct CalcContext {
    int employee = 0;
    QDate PeriodStart;
    QDate PeriodEnd;
    QDate AdmissionDate;  // 30/12/1899 when the employee has none
    // The whole period lies before the admission: nothing is earned in it.
    bool BeforeAdmission = false;
    double MonthlySalary = 0;
    bool ThirtyDayMonths = false;
    int DaysWorked = 0;
    int MonthDays = 0;
    double DailySalary = 0;
    double PeriodSalary = 0;
    double OvertimeBase = 0;
    double HourlyRate = 0;
    double Rate50 = 0;
    double Rate70 = 0;
    double Rate80 = 0;
    double Rate100 = 0;
    double DailyRateWithTriennium = 0;
    int DaysToFifteenth = 0;
    int MonthsInYear = 0;
    int MonthsThirteenth = 0;
    double InssPercent = 0;
    double AdvancePercent = 0;
    double ThirteenthAdvancePercent = 0;
};

// The payroll routines: a calculation context prepared once for one
// employee and period, from which every calculation proposes one entry
// line (core::CalcResult). Amounts are computed in double precision and
// rounded to two decimals (core::RoundTo2) exactly where each calculation
// says so; results carry them with four decimals.
//
// Parameters are read from PARAM when needed. While a BatchScope is alive
// (one generation run over many employees) parameters and INSS brackets
// are read once and reused, and the employee read stays prepared.
class TFuncoes {
public:
    explicit TFuncoes(core::TdmPrinc& dm);
    ~TFuncoes();
    TFuncoes(const TFuncoes&) = delete;
    TFuncoes& operator=(const TFuncoes&) = delete;

    class BatchScope {
    public:
        explicit BatchScope(TFuncoes& funcoes);
        ~BatchScope();
        BatchScope(const BatchScope&) = delete;
        BatchScope& operator=(const BatchScope&) = delete;

    private:
        TFuncoes& funcoes_;
    };

    // Loads the employee of the current company (any status) and prepares
    // the context for the period. A parameter that must be a number and is
    // not raises core::CalcError.
    void PrepareContext(int employee, const QDate& start, const QDate& end);
    const CalcContext& context() const { return ctx_; }
    const core::TRegDadosFunc& employeeData() const { return employee_; }

    // Values of the calculated-field variables (0 until a caller fills them).
    CalculatedFieldVariables FieldVariables;

    // Calculations (entry type in brackets).
    core::CalcResult CalcSalary() const;                                   // 1
    core::CalcResult CalcAdvance() const;                                  // 2
    core::CalcResult CalcAdvancePercent() const;                           // 2
    core::CalcResult CalcAdvanceDiscount(int employee, const QString& competence);         // 3
    core::CalcResult CalcAdvanceDiscountPercent(int employee, const QString& competence);  // 3
    core::CalcResult CalcLooseAdvanceDiscount(int employee, const QString& competence);    // parameter, 15
    core::CalcResult CalcAbsence();                                        // 4
    core::CalcResult CalcInssPercent() const;                              // 7
    core::CalcResult CalcInssTable();                                      // 7
    core::CalcResult CalcInssReform();                                     // 7
    core::CalcResult CalcFamilyWage1();                                    // 8
    core::CalcResult CalcFamilyWage2();                                    // 9
    core::CalcResult CalcPaidRest() const;                                 // 10
    core::CalcResult CalcOvertime50() const;                               // 11
    core::CalcResult CalcOvertime70() const;                               // 12
    core::CalcResult CalcOvertime100() const;                              // 13
    core::CalcResult CalcOvertime80() const;                               // 14
    core::CalcResult CalcThirteenth() const;                               // 80
    core::CalcResult CalcThirteenthAdvance() const;                        // 912
    core::CalcResult CalcVacation() const;                                 // 81
    core::CalcResult CalcVacationThird() const;                            // 82
    core::CalcResult CalcThirteenthByPeriod(const QDate& from, const QDate& to) const;      // 80
    core::CalcResult CalcVacationByPeriod(const QDate& from, const QDate& to) const;        // 81
    core::CalcResult CalcVacationThirdByPeriod(const QDate& from, const QDate& to) const;   // 82
    core::CalcResult CalcNightBonus() const;                               // 83
    core::CalcResult CalcSaturdayHolidayOvertime() const;                  // 900
    core::CalcResult CalcCustomOvertime1();                                // 901
    core::CalcResult CalcCustomOvertime2();                                // 902
    core::CalcResult CalcCustomOvertime3();                                // 903
    core::CalcResult CalcAnnualBonus() const;                              // 905 or 904
    core::CalcResult CalcTriennium(int employee);                          // 906
    core::CalcResult CalcTrienniumAdvance(int employee);                   // 913
    core::CalcResult CalcHourAbsence() const;                              // 907
    core::CalcResult CalcThirteenthAdvanceDiscount() const;                // 909
    core::CalcResult CalcHourAbsence50() const;                            // 910
    core::CalcResult CalcPaidRestDiscount() const;                         // 911
    core::CalcResult CalcThirteenthAdvanceRepay(int employee, int year);   // 914
    core::CalcResult CalcTrienniumAdvanceRepay(int employee, int year);    // 915
    core::CalcResult CalcHazard() const;                                   // 916
    core::CalcResult CalcHazardAdvance() const;                            // 917
    core::CalcResult CalcHazardAdvanceRepay(int employee, int year);       // 918
    // Paid rest on overtime: q rest days beyond the Sundays, b the overtime
    // credits of the line. No working day left raises CalcError.
    core::CalcResult CalcOvertimeRest(double quantity, double base) const;  // 919

    // INSS base and tables.
    double InssBase();  // period salary plus the period's triennium amount
    double InssTableSingleRate(double base);
    double InssTableProgressive(double base);

    // The employee's advance sheet ("A") of a competence, current company.
    core::Currency AdvancePaid(int employee, const QString& competence);        // type-2 lines
    core::Currency AdvanceOtherLines(int employee, const QString& competence);  // all other lines
    bool HasAdvanceSheet(int employee, const QString& competence);

    // VALOR_LF of the first line of that type dated in the year, any company;
    // 0 when there is none.
    core::Currency FirstLineValue(int employee, int year, int type);

    // Months of a period counted by 30 days, a remainder of 15 days or more
    // counting as a month.
    static int PeriodMonths(const QDate& from, const QDate& to);

    // Anniversaries of the admission, k = 1, 2 ... years later, before the
    // date; an admission on 29 February has its anniversary on 28 February
    // in years that are not leap years.
    static int AnniversariesBefore(const QDate& admission, const QDate& date);

    // Parameter of PARAM ("" when missing); cached inside a BatchScope.
    QString ReadParam(const QString& group, const QString& name);

    static QString advancePercentMessage();

private:
    core::CalcResult result(int type) const;
    // A line of quantity 1 whose amount is rounded to two decimals.
    core::CalcResult creditLine(int type, double amount) const;
    core::CalcResult debitLine(int type, double amount) const;
    core::CalcResult customOvertime(int type, const QString& parameter);
    core::CalcResult familyWage(int type, const QString& parameter);
    core::CalcResult lineRepay(int employee, int year, int type, int resultType);
    core::Currency sheetSum(int employee, const QString& competence, bool advanceLines);
    bool hasTrienniumEntry(int employee);
    double paramNumber(const QString& name, double whenEmpty);

    core::TdmPrinc& dm_;
    core::TRegDadosFunc employee_;
    CalcContext ctx_;
    int batchDepth_ = 0;
    QHash<QString, QString> paramCache_;
    std::optional<std::vector<InssBracket>> singleRate_;
    std::optional<std::vector<InssBracket>> progressive_;
    std::unique_ptr<core::EmployeeDataReader> employeeReader_;
};

}  // namespace calculation
