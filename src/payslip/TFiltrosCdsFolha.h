#pragma once

#include <QString>

namespace payslip {

// The filters of the payslip screen, handed to the sheet queries.
struct TFiltrosCdsFolha {
    QString initialCompetence;  // "mm/yyyy"
    QString finalCompetence;    // "mm/yyyy"
    QString order;              // order code (general table "CO")
    QString employees;          // comma-separated employee codes; empty = all
    bool onlyEmployees = true;  // false: every employee except the listed ones
    QString departments;        // comma-separated department codes (table "02")
    bool onlyDepartments = true;
    bool activeOnly = false;    // STATUS_FU = 'A'
    bool orderByEmployeeCode = false;
};

}  // namespace payslip
