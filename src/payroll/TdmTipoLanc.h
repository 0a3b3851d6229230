#pragma once

#include "core/RecordSet.h"

#include <QString>

namespace core {
class TdmPrinc;
}

namespace payroll {

// Entry types (TIPOLANC), shared by all companies, kept in the shared
// record set of the main data module.
class TdmTipoLanc {
public:
    static constexpr int kFirstSystemCode = 900;
    // Refusal of DeleteEntryType for a type still in use (RuleError).
    static const QString kTypeInUse;

    explicit TdmTipoLanc(core::TdmPrinc& dm) : dm_(dm) {}

    // "select * from TIPOLANC order by DESC_TL".
    core::RecordSet& OpenEntryTypes();
    core::RecordSet& records();

    // Highest code below 900 plus one; 1 when there is none.
    int NextEntryTypeCode();
    // Appends a type with that code; the row stays in insert state.
    void NewEntryType();

    // DEBCRED_TL must be "C" or "D" before a type is posted.
    static void CheckDebitCredit(const core::RecordSet& types);
    // Checks and posts the row being edited (nothing when browsing).
    void PostEntryType();
    // Posts, records the changes in the audit log ("TIPOLANC") and applies
    // them in one transaction. On a database error the changes stay pending.
    void SaveEntryTypes();
    // Deletes the current type, logs and applies at once. A type that sheet
    // lines or fixed entries still use is refused with kTypeInUse.
    void DeleteEntryType();

private:
    core::TdmPrinc& dm_;
};

}  // namespace payroll
