#pragma once

#include <QString>

namespace calculation {

// The values the calculated-field formulas can name. Nothing in the payroll
// context fills them yet: they stay 0 (and the notice mode empty) until a
// caller provides them.
struct CalculatedFieldVariables {
    double daysWorked = 0;            // [DIASTRAB]
    double monthsWorked = 0;          // [MESESTRAB]
    double noticeDaysWorked = 0;      // [DIASTRABAP], [DIASTRABAVISOPREVIO]
    double realSalary = 0;            // [SALREAL]
    double dailySalary = 0;           // [SALDIA]
    double salaryMonthsWorked = 0;    // [SALMESTRAB]
    double salaryDiv12 = 0;           // [SALDIV12]
    double monthsWorkedInYear = 0;    // [MESESTRABNOANO]
    QString noticeMode;               // "1": 26 days of notice worked in full
};

}  // namespace calculation
