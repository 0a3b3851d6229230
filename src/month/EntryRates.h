#pragma once

#include <QHash>

namespace month {

// The unit rates of the entry screen's quantity rule and the overtime
// credits it remembers. They belong to the screen, not to a sheet: they
// carry over from one opened sheet to the next.
struct EntryRates {
    QHash<int, double> unit;             // by entry type
    double absence = 0;                  // type 4, daily salary
    double absenceWithTriennium = 0;     // type 4, daily rate with triennium
    double overtime50Credit = 0;         // last credit of a type 11 line
    double overtime70Credit = 0;         // type 12
    double overtime100Credit = 0;        // type 13

    double rate(int type) const { return unit.value(type, 0.0); }
    double overtimeCredits() const { return overtime50Credit + overtime70Credit + overtime100Credit; }
};

}  // namespace month
