#pragma once

#include "platform/report/RenderedReport.h"

#include <QByteArray>
#include <QString>

class QPrinter;

namespace report {

// Outputs of a prepared report. File exports are written whole or not at
// all; failures raise ReportError with the file name.
namespace ReportExport {

QByteArray toPdf(const RenderedReport& report);
void savePdf(const RenderedReport& report, const QString& path);

// Spreadsheet-friendly text: each row of texts of a page (items at the
// same height) is one line, cells separated by ";" and quoted when needed,
// UTF-8 with a byte order mark so spreadsheets read the accents.
QByteArray toCsv(const RenderedReport& report);
void saveCsv(const RenderedReport& report, const QString& path);

void saveText(const RenderedReport& report, const QString& path);

// Paints every page (or pages from..to, from 1) on an open printer.
void print(const RenderedReport& report, QPrinter& printer, int fromPage = 0, int toPage = 0);

}  // namespace ReportExport

}  // namespace report
