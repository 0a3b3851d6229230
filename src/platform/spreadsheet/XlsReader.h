#pragma once

#include "platform/spreadsheet/SheetReader.h"

namespace spreadsheet {

// The first worksheet of a binary Excel workbook (.xls, BIFF 5 and 8) read
// whole into memory with FreeXL; the file is closed again before it returns.
// Formula cells come empty: the library does not give their stored results.
// Raises ReadError when the file cannot be opened or is not a workbook.
std::unique_ptr<SheetReader> OpenXlsFirstSheet(const QString& path);

}  // namespace spreadsheet
