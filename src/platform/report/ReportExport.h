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

// The rows of the data bands (master and detail data) in the order they
// were printed: one row per printed band, its texts left to right (top to
// bottom within the band). Page headers, footers, titles and summaries are
// left out, so a listing reads as one table.
QList<QStringList> dataRows(const RenderedReport& report);

// The data rows as CSV: cells separated by ";" and quoted when needed,
// UTF-8 with a byte order mark so spreadsheets read the accents.
QByteArray toCsv(const RenderedReport& report);
void saveCsv(const RenderedReport& report, const QString& path);

// Plain text that keeps the columns: each page's texts laid on a grid of
// characters (1.9 mm each) by their position and alignment, pages
// separated by form feeds.
QString toText(const RenderedReport& report);
void saveText(const RenderedReport& report, const QString& path);

// The data rows as a spreadsheet: Brazilian numbers ("1.234,56") become
// numbers, dates ("dd/mm/yyyy") dates, everything else text.
QByteArray toXlsx(const RenderedReport& report);
void saveXlsx(const RenderedReport& report, const QString& path);
QByteArray toOds(const RenderedReport& report);
void saveOds(const RenderedReport& report, const QString& path);

// Every page as a block of absolutely placed texts, lines and boxes
// (well-formed XHTML).
QByteArray toHtml(const RenderedReport& report);
void saveHtml(const RenderedReport& report, const QString& path);

// A prepared report kept to be opened again in the preview.
QByteArray toPrepared(const RenderedReport& report);
RenderedReport fromPrepared(const QByteArray& bytes);  // raises ReportError
void savePrepared(const RenderedReport& report, const QString& path);
RenderedReport loadPrepared(const QString& path);       // raises ReportError

// Paints every page (or pages from..to, from 1) on an open printer.
void print(const RenderedReport& report, QPrinter& printer, int fromPage = 0, int toPage = 0);

}  // namespace ReportExport

}  // namespace report
