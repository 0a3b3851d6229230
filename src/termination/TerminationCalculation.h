#pragma once

#include <QDate>
#include <QString>

#include <vector>

namespace termination {

// System identifiers of the termination item types (TIPOLANC_RESCISAO.IDSISTEMA_TR).
enum SystemItem {
    kThirteenth = 1,
    kSalary = 2,
    kVacation = 3,
    kVacationThird = 4,
    kFgtsBalance = 5,
    kFgtsFine = 6,
    kNoticeDiscount = 7,
    kNotice = 8,
    kSalaryBalance = 9,
    kDaysWorked = 10,
};

// What the calculation reads: the termination header and, for a worked
// notice, the employee's admission, notice start and notice kind.
struct TerminationInput {
    double salary = 0;              // VRMAIORSALARIO_RE
    QDate admission;                // DTADMISSAO_RE
    QDate notice;                   // DTAVISO_RE
    QString noticeType;             // IDTIPOAVISO_RE: "01", "02", "03"
    int noticeAbsences = 0;         // NUMFALTASAVISO_RE
    int vacationAbsences = 0;       // NUMFALTASFERIASPROP_RE
    int maturedVacationMonths = 0;  // NUMFERIASVENC_RE
    QDate employeeAdmission;        // DTADMISSAO_FU
    QDate employeeNoticeStart;      // DTINICIO_AVISOPREVIO_FU
    QString employeeNoticeKind;     // TPAVISOPREVIO_FU
};

// One item the calculation proposes: the type by its system identifier.
struct ProposedItem {
    int systemId = 0;
    double quantity = 0;
    double amount = 0;
};

struct TerminationResult {
    QDate separation;  // DTAFASTAMENTO_RE
    QDate end;         // where the 13th-salary and vacation counts run to
    int thirteenthMonths = 0;
    int vacationMonths = 0;  // proportional months only
    double noticeDays = 0;
    double noticeValue = 0;
    double noticeDiscount = 0;
    double thirteenthValue = 0;
    double vacationValue = 0;
    double vacationThird = 0;
    int balanceDays = 0;
    double balanceValue = 0;
    std::vector<ProposedItem> items;
};

// The termination calculation: notice, proportional 13th salary,
// proportional vacation with its third and, for a notice owed by the
// employee, the salary balance. Amounts are not rounded here.
class TerminationCalculation {
public:
    // `input.notice` must be a valid date.
    static TerminationResult Calculate(const TerminationInput& input);

    // Months of 13th salary from the later of 1 January of the end's year
    // and the admission up to the end: a month counts from its 15th day.
    static int ThirteenthMonths(const QDate& admission, const QDate& end);
    // Months of proportional vacation of the end's year, in periods aligned
    // to the admission day; a final part of 15 days or more counts.
    static int VacationMonths(const QDate& admission, const QDate& end);

    // Last day of the month-long period that starts at `start` for an
    // admission on day `admissionDay`.
    static QDate PeriodEnd(const QDate& start, int admissionDay);
    // The same day in the following month, reduced where that month is shorter.
    static QDate NextMonth(const QDate& date);
};

}  // namespace termination
