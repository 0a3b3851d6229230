#pragma once

#include <QString>

namespace listings {

// The filters of the payroll summary. Code lists are typed as "1, 2, 5".
struct TFiltrosResumoFunc {
    QString competence;  // "mm/yyyy"
    QString order;       // empty: every order
    QString types;
    bool onlyTypes = true;
    bool sortByCode = false;
    QString employees;
    bool onlyEmployees = true;
    QString departments;
    bool onlyDepartments = true;
    bool activeOnly = false;
    bool paidByBankFileOnly = false;
    QString banks;
    bool onlyBanks = true;
};

}  // namespace listings
