#pragma once

#include "core/RecordSet.h"

#include <QList>
#include <QPair>
#include <QString>

namespace core {
class TdmPrinc;
}

namespace bankfiles {

// The employer's bank accounts (CONTA_BANCO), one loaded at a time.
class TdmContaBanco {
public:
    explicit TdmContaBanco(core::TdmPrinc& dm) : dm_(dm) {}

    core::RecordSet& records() { return records_; }

    // Loads the account of the current company with that code; false when
    // there is none.
    bool open(int id);
    // Appends a row owned by the current company.
    void newRecord();
    // Puts the loaded row in edit mode; false when none is loaded.
    bool edit();
    // Checks the row (RemittanceError naming the column at fault) and, on a
    // new row, that the code is free; then posts and applies.
    void save();
    // Deletes the loaded row and applies.
    void remove();
    void cancel();
    bool hasPendingChanges() const { return records_.isActive() && records_.hasPendingChanges(); }

    // Banks of general table 09: name and code, by name.
    QList<QPair<QString, QString>> banks();

private:
    core::TdmPrinc& dm_;
    core::RecordSet records_;
};

}  // namespace bankfiles
