#pragma once

#include <QDate>
#include <QString>

namespace bankfiles {

// What the operator chose on "Geração de Arquivos".
struct TFiltrosGeracaoArquivos {
    QString competence;         // "12/2024"
    QString order;              // payroll order code
    QString employees;          // comma-separated employee codes
    bool exceptEmployees = false;
    QString banks;              // comma-separated bank codes
    bool exceptBanks = false;
    int account = 0;            // ID_CB
    QDate debitDate;
};

}  // namespace bankfiles
