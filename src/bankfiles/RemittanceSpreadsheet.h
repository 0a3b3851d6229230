#pragma once

#include "bankfiles/GenerationContext.h"

#include <QHash>
#include <QList>
#include <QString>

namespace bankfiles {

// The workbook bank 341 takes instead of a text file: one worksheet, one
// row per paid sheet from row 1, columns branch, account, check digit, name,
// CPF (digits only), a number for the payroll order and the net amount.
// Branch, account, digit and CPF are text cells so leading zeros survive;
// the amount is a number formatted "0.00". Raises RemittanceError on failure.
void WriteRemittanceSpreadsheet(const QString& path, const QList<SheetRow>& sheets, const QHash<int, QString>& cpfs,
                                const QString& order);

// 9 for an advance ("A"), 6 for 13th salary ("D"), 2 for vacation ("F"),
// 1 for any other order.
int SpreadsheetOrderCode(const QString& order);

}  // namespace bankfiles
