#pragma once

#include "platform/firebird/Value.h"

#include <QDate>
#include <QList>
#include <QString>

namespace payslip {

// One entry line as the line query reads it.
struct PayslipLine {
    int type = 0;           // TIPOLANC_LF
    QString typeDesc;       // DESC_TL (empty when the type is missing)
    QString debCred;        // DEBCRED_TL: "C", "D", or empty when missing
    QString text;           // DESCLANC_LF
    fb::Value quantity;     // QTDE_LF
    QDate date;             // DATA_LF
    fb::Value value;        // VALOR_LF
};

// One sheet as the sheet query reads it, with its lines.
struct PayslipSheet {
    int code = 0;                 // CODIGO_FL
    int employee = 0;             // FUNCIONARIO_FL
    QDate periodStart;            // PERIODO_INI_FL
    QDate periodEnd;              // PERIODO_FIM_FL
    QString competence;           // COMPETENCIA_FL
    QString employeeName;         // NOME_FU
    QDate birthDate;              // DTNASCTO_FU
    QString functionDescription;  // DESC_FUNCAO (snapshot rule)
    fb::Value salary;             // SALARIO_FU (snapshot rule)
    QList<PayslipLine> lines;
};

}  // namespace payslip
