#pragma once

#include <QDate>
#include <QString>

namespace month {

// The fields and filters of "Gerar Folha de Pagamento Automática".
struct TFiltrosGerarFolha {
    QString competence;      // "mm/yyyy"
    QString order;           // code of general table "CO"
    QDate periodStart;
    QDate periodEnd;
    QString employees;       // codes separated by commas
    bool exceptEmployees = false;
    QString departments;
    bool exceptDepartments = false;
    QString functions;
    bool exceptFunctions = false;
    bool withSheets = false;  // also employees that already have a sheet
};

// One employee of the generation list.
struct GenerationRow {
    bool selected = true;  // SELEC
    int employee = 0;      // CODFUNC
    QString name;          // NOMEFUNC
    QString competence;    // of the existing sheet; empty when none
    QString order;
    QDate periodStart;
    QDate periodEnd;
    int sheetCode = 0;     // CODIGOFOLHA; 0 when none

    bool hasSheet() const { return !competence.isEmpty(); }
};

}  // namespace month
