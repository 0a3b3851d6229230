#pragma once

#include "core/RecordSet.h"
#include "payroll/TdmLancFixos.h"

#include <QDate>
#include <QString>

namespace core {
class TdmPrinc;
}

namespace employees {

// The employee operations of the main data module: the employee of the
// current company with its dependants, agenda and fixed entries, kept in
// the shared record sets and saved together.
class TdmFuncionario {
public:
    explicit TdmFuncionario(core::TdmPrinc& dm);

    core::TdmPrinc& dm() { return dm_; }

    // Loads the employee; an unknown code gives a new row (insert state)
    // with the company, the code and status "A". Then loads its dependants,
    // fixed entries and agenda and remembers the code.
    core::RecordSet& OpenEmployee(int code);
    int currentEmployee() const { return current_; }
    bool isNewEmployee();

    // Highest code of all companies plus one (1 on an empty table).
    int NextEmployeeCode();
    // Payroll sheets of the employee in the current company.
    int CountEmployeeSheets(int code);

    core::RecordSet& OpenDependents(int employee, int company);
    core::RecordSet& OpenAgenda(int employee, int company);

    core::RecordSet& employee();
    core::RecordSet& dependants();
    core::RecordSet& agenda();
    core::RecordSet& fixedEntries();
    payroll::TdmLancFixos& fixedEntryLists() { return fixed_; }

    // New rows of the lists, for the employee being edited (insert state).
    void NewDependent();
    void NewAgendaEntry();
    void NewFixedEntry();
    // Day, month and year of the current agenda entry.
    void SetAgendaDate(const QDate& date);

    // Walks the fixed entries in order: drops those without type or order and
    // refuses a second entry of the same type and order (RuleError "Já existe
    // um lançamento com esse código"). Nothing is written.
    void CheckFixedEntries();
    // Checks the fixed entries and writes their pending changes in `tx`.
    void SaveFixedEntries(fb::Transaction& tx);

    // Writes the fixed entries, the dependants and the agenda (these two
    // recorded in the audit log) and then the employee row (recorded under
    // "FUNCIONARIO") in one transaction. On any failure nothing is written,
    // every change stays pending and the employee stays in edit; on success
    // the employee is loaded again so new rows carry their database codes.
    void SaveEmployee();

    // Deletes the employee with its fixed entries, dependants and agenda in
    // one transaction, every row recorded in the audit log. On failure
    // nothing changes, in the database or in memory.
    void DeleteEmployee();

    // Drops every pending change of the employee and its lists.
    void CancelEmployee();

private:
    int company() const;

    core::TdmPrinc& dm_;
    payroll::TdmLancFixos fixed_;
    int current_ = 0;
};

}  // namespace employees
