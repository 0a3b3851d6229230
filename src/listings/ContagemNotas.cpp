/*
 * Splits net amounts greedily into banknotes and coins. The constructor lists the denominations
 * from largest to smallest, add spreads each amount over them, and totalCents sums them back.
 */
#include "listings/ContagemNotas.h"

#include "core/BrFormat.h"

#include <QLocale>

namespace listings {

ContagemNotas::ContagemNotas(bool twoHundred)
{
    if (twoHundred)
        notes_ << Nota{20000, 0};
    for (qint64 cents : {10000, 5000, 2000, 1000, 500, 200, 100, 50, 25, 10, 5, 1})
        notes_ << Nota{cents, 0};
}

void ContagemNotas::add(qint64 cents)
{
    if (cents <= 0)
        return;
    // Largest first, e.g. 38775 without 200,00: 3x100, 1x50, 1x20, 1x10, 1x5, 1x2, 1x0,50 and
    // 1x0,25.
    for (Nota& n : notes_) {
        n.count += cents / n.cents;
        cents %= n.cents;
    }
}

qint64 ContagemNotas::totalCents() const
{
    qint64 total = 0;
    for (const Nota& n : notes_)
        total += n.cents * n.count;
    return total;
}

QString ContagemNotas::description(const Nota& n)
{
    return core::BrFormat::number(double(n.cents) / 100.0, 2) + QStringLiteral(" x ")
        + QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n.count) + QStringLiteral(" = ")
        + core::BrFormat::money(fb::Value::decimal(n.cents * n.count, 2));
}

}  // namespace listings
