#pragma once

#include "core/RecordSet.h"

namespace core {
class TdmPrinc;
}

namespace termination {

// The termination item types of the current company (TIPOLANC_RESCISAO):
// loaded, added, changed and deleted, each save recorded in the audit log.
//
// Refusals are raised as payroll::RuleError, database errors as fb::Error;
// on either the pending changes stay.
class TdmTipoLancRescisao {
public:
    static inline const QString kTable = QStringLiteral("TIPOLANC_RESCISAO");

    explicit TdmTipoLancRescisao(core::TdmPrinc& dm);

    // Creates the missing system types and loads the company's types.
    core::RecordSet& Open();
    core::RecordSet& records() { return records_; }
    bool isEditing() const;

    void New();
    void Edit();
    // Checks, gives a new type its code, records the change in the audit
    // log and writes it, in one transaction.
    void Save();
    // Deletes the current type. A system type, or one that items use, is
    // refused.
    void Delete();
    void Cancel();

private:
    core::TdmPrinc& dm_;
    core::RecordSet records_;
};

}  // namespace termination
