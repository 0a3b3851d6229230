/*
 * Splits typed code lists into trimmed, non-empty items, and builds an IN clause whose values are
 * bound as numbered named parameters instead of being written into the SQL text.
 */
#include "core/CodeList.h"

namespace core {

QStringList CodeListItems(const QString& text)
{
    QStringList items;
    for (const QString& piece : text.split(u','))
        if (const QString item = piece.trimmed(); !item.isEmpty())
            items << item;
    return items;
}

QString BoundInList(const QString& column, bool except, const QString& prefix, const QList<fb::Value>& values,
                    fb::Params& params)
{
    QStringList names;
    for (int i = 0; i < values.size(); ++i) {
        const QString name = prefix + QString::number(i);
        // With prefix "C" and three values the clause lists ":C0, :C1, :C2", and the values are
        // bound under "C0", "C1" and "C2".
        names << QLatin1Char(':') + name;
        params.set(name, values[i]);
    }
    return QStringLiteral(" and %1 %2in (%3)")
        .arg(column, except ? QStringLiteral("not ") : QString(), names.join(QStringLiteral(", ")));
}

}  // namespace core
