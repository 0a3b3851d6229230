#pragma once

#include "core/Currency.h"

#include <QDate>
#include <QString>

namespace month {

// One line of the entry screen's grid, kept in memory until the sheet is
// saved.
struct EntryLine {
    int type = 0;               // TIPO
    QString typeDescription;    // DESCTIPO; empty when the type is unknown
    double quantity = 0;        // QTDE
    QDate date;                 // DATA
    core::Currency credit;      // CREDITO
    core::Currency debit;       // DEBITO
    QString text;               // DESC (DESCLANC_LF)
    int order = 0;              // ORDEM: ORDEM_LF of the stored line, 0 when not stored
    bool valid = false;         // DADOSVALIDOS
    int key = 0;                // identifies the line while the grid is re-sorted

    // What changed since the line was read from the database.
    bool typeChanged = false;
    bool dateChanged = false;
    bool textChanged = false;
    bool quantityChanged = false;
    bool amountChanged = false;

    bool isStored() const { return order > 0; }
    bool hasChanges() const { return typeChanged || dateChanged || textChanged || quantityChanged || amountChanged; }
};

// Sums of the grid, in fixed point.
struct EntryTotals {
    core::Currency credits;
    core::Currency debits;
    core::Currency balance() const { return credits - debits; }
};

}  // namespace month
