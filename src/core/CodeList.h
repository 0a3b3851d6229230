#pragma once

#include "platform/firebird/Params.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace core {

// The items of a typed list of codes ("1, 5,7"): split at commas, trimmed,
// empty items dropped.
QStringList CodeListItems(const QString& text);

// " and COLUMN [not ]in (:PREFIX0, :PREFIX1, ...)" with `values` bound to
// those names in `params`.
QString BoundInList(const QString& column, bool except, const QString& prefix, const QList<fb::Value>& values,
                    fb::Params& params);

}  // namespace core
