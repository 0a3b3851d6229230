#pragma once

#include "core/RecordSet.h"

#include <QString>

namespace core {
class TdmPrinc;
}

namespace payroll {

// Payroll sheets of the current company: the header (FOLHA) and its entry
// lines (LANCFOLHA) in the shared record sets of the main data module.
class TdmFolha {
public:
    static constexpr int kNewSheetCode = -1;
    // Messages of the save and delete rules (raised as RuleError).
    static const QString kDuplicateSheet;
    static const QString kRemittedSheet;

    explicit TdmFolha(core::TdmPrinc& dm) : dm_(dm) {}

    // Finds the sheet of the employee, competence ("mm/yyyy") and order and
    // loads its header and lines; both sets are empty when there is none.
    // Returns the sheet code, 0 when not found.
    int OpenSheet(int employee, const QString& competence, const QString& order);
    // Next code from GEN_COD_FOLHA.
    int NewSheetCode();

    core::RecordSet& header();
    core::RecordSet& lines();

    // Sets FUNCIONARIO_FL of the current header row and takes the snapshot
    // of the employee's salary (SALARIO_BASE_FL) and function (FUNCAO_FL).
    void SetSheetEmployee(int employee);

    // Writes the header and then the lines in one transaction, each change
    // recorded in the audit log ("FOLHA", "LANCFOLHA") inside it. A header
    // still carrying -1 gets its code from NewSheetCode first, and so do the
    // lines that carry -1. On failure nothing is written and the changes stay
    // pending. Returns the sheet code. A stored header is locked inside the
    // transaction and must still exist ("Registro não encontrado ou alterado
    // por outro usuário" otherwise); a second sheet of the same company,
    // employee, competence and order is refused with kDuplicateSheet.
    int SaveSheet();

    // Deletes a whole sheet, lines and header, in one transaction with one
    // audit row (key = code, table "FOLHA", field "EXCLUIDO"). A sheet
    // already sent to the bank (REMESSA_FL set) is refused with
    // kRemittedSheet.
    void DeleteSheet(int code, const QString& auditText = QStringLiteral("EXCLUIDO"));

private:
    core::TdmPrinc& dm_;
};

}  // namespace payroll
