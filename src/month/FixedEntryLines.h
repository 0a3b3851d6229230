#pragma once

#include "core/CalcResult.h"
#include "core/Currency.h"

#include <QDate>
#include <QString>

#include <optional>

namespace calculation {
class TFuncoes;
}

namespace month {

// One fixed entry of an employee (FUNCIONARIO_LANCFOLHA) as a new sheet
// copies it.
struct FixedEntry {
    int type = 0;            // TIPOLANC_FL: an entry type, or a pseudo-type from 9001
    core::Currency value;    // VALOR_FL
    int quantity = 0;        // QTDE_FL
    QString debCred;         // DEBCRED_TL of the type; empty when the type is missing
};

// The line a fixed entry puts on a new sheet.
struct FixedEntryLine {
    int type = 0;
    QDate date;
    core::Currency value;     // per unit when quantity > 0
    core::Currency quantity;
    bool credit = false;      // side of the amount

    // Quantity x value when the quantity is positive, else the value;
    // two decimals, half away from zero.
    core::Currency amount() const;
};

// Turns fixed entries into lines: ordinary types as they stand, pseudo-types
// (9001 and above) through the calculation they stand for. The context of
// `funcoes` must be prepared for the employee and period.
class FixedEntryLines {
public:
    FixedEntryLines(calculation::TFuncoes& funcoes, int employee, const QString& competence, const QDate& periodStart)
        : funcoes_(funcoes), employee_(employee), competence_(competence), periodStart_(periodStart)
    {
    }

    // The line to add, or nothing (value not positive, unknown pseudo-type).
    std::optional<FixedEntryLine> lineFor(const FixedEntry& entry);

    static constexpr int kFirstPseudoType = 9001;

private:
    calculation::TFuncoes& funcoes_;
    int employee_;
    QString competence_;
    QDate periodStart_;
};

// Half away from zero to two decimals.
core::Currency RoundCurrencyTo2(core::Currency value);

}  // namespace month
