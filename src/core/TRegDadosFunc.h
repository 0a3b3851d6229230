#pragma once

#include "core/Currency.h"

#include <QDateTime>
#include <QString>

namespace core {

// The compact employee record that payroll, termination and document
// screens read instead of the whole FUNCIONARIO row. Dates are null when
// the column is empty (or the employee was not found).
struct TRegDadosFunc {
    int code = 0;
    QString name;                   // NOME_FU
    QString functionCode;           // FUNCAO_FU
    QString functionDescription;    // table "03"
    QString departmentDescription;  // table "02"
    QDateTime admissionDate;        // DTADMISSAO_FU
    Currency salary;                // SALARIO_FU
    int familyWageQuotas = 0;       // NUMSALFAM_FU
    QDateTime noticeDate;           // DTAVISOPREVIO_FU
    int noticeType = 0;             // TPAVISOPREVIO_FU, 0 when empty
    bool hasTriennium = false;      // a fixed entry of pseudo-type 9084 exists
};

}  // namespace core
