/*
 * Exports a prepared report. PDF and printing repaint pages through RenderedReport::paintPage.
 * CSV, XLSX and ODS take their rows from dataRows, which keeps only texts of data bands, and the
 * two spreadsheet writers share one test for numbers and one for dates. Text output places items
 * on character columns, and HTML positions each item absolutely in millimetres. The prepared
 * format writes every item field and reads it back. Each save function builds the whole byte array
 * first and only then hands it to writeAtomically.
 */
#include "platform/report/ReportExport.h"

#include "platform/report/ReportError.h"
#include "platform/report/ZipWriter.h"

#include <xlsxwriter.h>

#include <QBuffer>
#include <QDataStream>
#include <QDate>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace report::ReportExport {

namespace {

// QSaveFile writes to a temporary file, and commit replaces the target only after every byte was
// written, so an existing file stays untouched on failure. Any failed step raises ReportError with
// the path and the device's error text.
void writeAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path, file.errorString()));
}

// FuzzyMatch lets a size close to a standard one take that standard size instead of becoming a
// custom size.
QPageSize pageSizeOf(const RenderedPage& page)
{
    return QPageSize(page.size, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
}

// Newlines become spaces so each record stays on one line. The cell is quoted, with inner quotes
// doubled, when it holds the ';' separator or a quote or has an edge space. For example, a"b gives
// "a""b".
QString csvCell(const QString& text)
{
    QString t = text;
    t.replace(u'\n', u' ');
    if (t.contains(u';') || t.contains(u'"') || t.startsWith(u' ') || t.endsWith(u' ')) {
        t.replace(QLatin1String("\""), QLatin1String("\"\""));
        return u'"' + t + u'"';
    }
    return t;
}

}  // namespace

QByteArray toPdf(const RenderedReport& report)
{
    // The inner block ends the painter and destroys the writer before the buffer's bytes are
    // returned.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(report.title);
        writer.setCreator(QStringLiteral("Talvik Folha"));
        // At 600 dpi one millimetre is 600 / 25.4 ≈ 23.62 dots, so a 210 mm wide page becomes a
        // target about 4961 dots wide.
        writer.setResolution(600);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // The first page's size is set before the painter begins. Each later page sets its own
        // size before newPage, so mixed page sizes keep their own dimensions.
        if (!report.pages.isEmpty())
            writer.setPageSize(pageSizeOf(report.pages.first()));
        QPainter painter(&writer);
        for (int i = 0; i < report.pageCount(); ++i) {
            if (i > 0) {
                writer.setPageSize(pageSizeOf(report.pages[i]));
                writer.newPage();
            }
            const QSizeF mm = report.pages[i].size;
            // paintPage fits the page into this target, so passing the page's own size in dots
            // draws it at full size.
            const double dotsPerMm = writer.resolution() / 25.4;
            report.paintPage(i, painter, QRectF(0, 0, mm.width() * dotsPerMm, mm.height() * dotsPerMm));
        }
        painter.end();
    }
    return buffer.data();
}

void savePdf(const RenderedReport& report, const QString& path) { writeAtomically(path, toPdf(report)); }

// Uses the rows from dataRows, with cells joined by ';' and each record ending in CR LF. The text
// is encoded as UTF-8 behind three fixed prefix bytes.
QByteArray toCsv(const RenderedReport& report)
{
    QString out;
    for (const QStringList& row : dataRows(report)) {
        QStringList cells;
        for (const QString& cell : row)
            cells << csvCell(cell);
        out += cells.join(u';') + QLatin1String("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

void saveCsv(const RenderedReport& report, const QString& path) { writeAtomically(path, toCsv(report)); }

// Writes the text from toText, encoded as UTF-8.
void saveText(const RenderedReport& report, const QString& path)
{
    writeAtomically(path, toText(report).toUtf8());
}

void print(const RenderedReport& report, QPrinter& printer, int fromPage, int toPage)
{
    // fromPage and toPage count from 1, and 0 or less means no bound. For example, pages 2 to 5 of
    // a 3-page report print indices 1 to 2. An empty report paints no page.
    const int first = fromPage > 0 ? fromPage - 1 : 0;
    const int last = toPage > 0 ? std::min(toPage, report.pageCount()) - 1 : report.pageCount() - 1;
    if (!report.pages.isEmpty())
        printer.setPageSize(pageSizeOf(report.pages[first]));
    // Full-page mode puts the painter's origin at the paper corner, so fullRectPixels below covers
    // the whole sheet.
    printer.setFullPage(true);
    QPainter painter(&printer);
    // The painter is inactive when it could not begin on the printer, and that raises ReportError
    // before any page is painted.
    if (!painter.isActive())
        throw ReportError(QStringLiteral("Não foi possível iniciar a impressão."));
    for (int i = first; i <= last; ++i) {
        if (i > first)
            printer.newPage();
        report.paintPage(i, painter, printer.pageLayout().fullRectPixels(printer.resolution()));
    }
}

}  // namespace report::ReportExport

namespace report::ReportExport {

namespace {

// Only items of master and detail data bands become rows; items of other band types are left out.
bool isDataBand(const RenderedItem& item)
{
    return item.bandType == QLatin1String("MasterData") || item.bandType == QLatin1String("DetailData");
}

// "1.234,56", "-12,5", "300": a number in Brazilian writing. Codes with a
// leading zero ("007") stay texts.
bool brazilianNumber(const QString& text, double* value)
{
    // Thousand groups must have exactly three digits after a start of one to three digits, so
    // '1.234,56' matches but '12.34' does not.
    static const QRegularExpression number(QStringLiteral("^-?(\\d{1,3}(\\.\\d{3})+|\\d+)(,\\d+)?$"));
    const QString t = text.trimmed();
    if (!number.match(t).hasMatch())
        return false;
    const QString unsignedText = t.startsWith(u'-') ? t.mid(1) : t;
    // A leading zero without a decimal part marks a code: '007' and '-007' stay text, while '0'
    // and '0,5' are numbers.
    if (unsignedText.size() > 1 && unsignedText.startsWith(u'0') && !unsignedText.contains(u','))
        return false;
    QString plain = t;
    // Group dots are removed and the decimal comma becomes a point before conversion, so
    // '1.234,56' becomes '1234.56' and then 1234.56.
    plain.remove(u'.').replace(u',', u'.');
    bool ok = false;
    *value = plain.toDouble(&ok);
    return ok;
}

bool brazilianDate(const QString& text, QDate* date)
{
    // Only the exact dd/MM/yyyy shape is accepted. QDate then rejects days that do not exist, such
    // as day 31 of month 02, which stay text.
    static const QRegularExpression pattern(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
    if (!pattern.match(text.trimmed()).hasMatch())
        return false;
    *date = QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return date->isValid();
}

QString xmlEscaped(const QString& text) { return text.toHtmlEscaped(); }

}  // namespace

QList<QStringList> dataRows(const RenderedReport& report)
{
    QList<QStringList> rows;
    for (const RenderedPage& page : report.pages) {
        // QMap holds the items for each band instance, while order records instances in their
        // first appearance on the page, since the map would iterate by number.
        QMap<int, QList<const RenderedItem*>> bands;
        QList<int> order;
        for (const RenderedItem& item : page.items) {
            if (item.kind != RenderedItem::Kind::Text || !isDataBand(item))
                continue;
            if (!bands.contains(item.bandInstance))
                order << item.bandInstance;
            bands[item.bandInstance].append(&item);
        }
        for (int instance : order) {
            QList<const RenderedItem*> items = bands.value(instance);
            // Cells follow the same reading order as RenderedReport::texts: tops within 0.5 mm
            // form one line, then items go left to right.
            std::stable_sort(items.begin(), items.end(), [](const RenderedItem* a, const RenderedItem* b) {
                if (std::fabs(a->rect.top() - b->rect.top()) > 0.5)
                    return a->rect.top() < b->rect.top();
                return a->rect.left() < b->rect.left();
            });
            QStringList row;
            // A row whose cells are all blank after trimming is dropped. A band instance that
            // appears on two pages yields one row per page.
            bool any = false;
            for (const RenderedItem* item : items) {
                row << item->text.trimmed();
                any = any || !item->text.trimmed().isEmpty();
            }
            if (any)
                rows << row;
        }
    }
    return rows;
}

QString toText(const RenderedReport& report)
{
    // Each character column is taken as 1.9 mm, so a text whose box starts 38 mm from the left
    // goes to column 20.
    constexpr double kCharMm = 1.9;
    QStringList pagesText;
    for (const RenderedPage& page : report.pages) {
        QList<const RenderedItem*> items;
        for (const RenderedItem& item : page.items)
            if (item.kind == RenderedItem::Kind::Text && !item.text.trimmed().isEmpty())
                items.append(&item);
        std::stable_sort(items.begin(), items.end(), [](const RenderedItem* a, const RenderedItem* b) {
            if (std::fabs(a->rect.top() - b->rect.top()) > 0.5)
                return a->rect.top() < b->rect.top();
            return a->rect.left() < b->rect.left();
        });
        QStringList lines;
        // -1000 marks that no line has begun, so flush adds nothing before the first item.
        // Otherwise flush adds the current line without its trailing spaces.
        double rowTop = -1000;
        QString line;
        auto flush = [&] {
            if (rowTop > -1000) {
                while (line.endsWith(u' '))
                    line.chop(1);
                lines << line;
            }
            line.clear();
        };
        for (const RenderedItem* item : items) {
            const QStringList parts = item->text.split(u'\n');
            for (int i = 0; i < parts.size(); ++i) {
                const QString text = parts[i].trimmed();
                // A new output line starts for every part after the first in a multi-line text,
                // and whenever the item's top differs from the current row's by more than 0.5 mm.
                // Blank parts therefore still give empty lines.
                if (i > 0 || std::fabs(item->rect.top() - rowTop) > 0.5) {
                    flush();
                    rowTop = item->rect.top();
                }
                if (text.isEmpty())
                    continue;
                // Right-aligned text ends at its box's right column, and centred text is centred
                // on the box's middle. For example, 'Total' right-aligned at 76 mm starts at
                // column 40 − 5 = 35.
                int start = int(std::lround(item->rect.left() / kCharMm));
                if (item->alignment & Qt::AlignRight)
                    start = int(std::lround(item->rect.right() / kCharMm)) - int(text.size());
                else if (item->alignment & Qt::AlignHCenter)
                    start = int(std::lround(item->rect.center().x() / kCharMm)) - int(text.size()) / 2;
                const QString used = line.trimmed().isEmpty() ? QString() : line;
                // Text never overwrites what the line already holds: it starts at least one column
                // after it, so two boxes at the same column become 'A B'.
                int minimum = used.isEmpty() ? 0 : int(line.size()) + 1;
                start = std::max({start, minimum, 0});
                if (line.size() < start)
                    line = line.leftJustified(start, u' ');
                line += text;
            }
        }
        flush();
        // Each page ends with a newline, and pages are joined by form feeds.
        pagesText << lines.join(u'\n') + u'\n';
    }
    return pagesText.join(u'\f');
}

QByteArray toXlsx(const RenderedReport& report)
{
    // workbook_new takes a file path, so the workbook goes to a temporary folder, which is removed
    // when dir goes out of scope, and is read back afterwards.
    QTemporaryDir dir;
    if (!dir.isValid())
        throw ReportError(QStringLiteral("Não foi possível criar a pasta temporária da planilha."));
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("relatorio.xlsx")));
    lxw_workbook* workbook = workbook_new(path.constData());
    if (!workbook)
        throw ReportError(QStringLiteral("Não foi possível criar a planilha."));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Relatorio");
    // Numbers written with a decimal comma get the grouped two-decimal format; for example, '12,5'
    // is stored as 12.5 and shown with two decimals. Whole numbers such as '300' get no format,
    // and dates get dd/mm/yyyy.
    lxw_format* money = workbook_add_format(workbook);
    format_set_num_format(money, "#,##0.00");
    lxw_format* date = workbook_add_format(workbook);
    format_set_num_format(date, "dd/mm/yyyy");
    const QList<QStringList> rows = dataRows(report);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            const QString& text = rows[r][c];
            double number = 0;
            QDate d;
            // An empty text is skipped, leaving that sheet cell blank while later cells keep their
            // columns.
            if (text.isEmpty())
                continue;
            if (brazilianNumber(text, &number)) {
                worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), number, text.contains(u',') ? money : nullptr);
            } else if (brazilianDate(text, &d)) {
                lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0.0};
                // Dates are written at midnight, with the date format.
                worksheet_write_datetime(sheet, lxw_row_t(r), lxw_col_t(c), &dt, date);
            } else {
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), text.toUtf8().constData(), nullptr);
            }
        }
    }
    // workbook_close writes the file and frees the workbook. Any error code becomes a ReportError
    // carrying the library's message.
    const lxw_error rc = workbook_close(workbook);
    if (rc != LXW_NO_ERROR)
        throw ReportError(QStringLiteral("Não foi possível gravar a planilha: %1").arg(QString::fromUtf8(lxw_strerror(rc))));
    QFile file(dir.filePath(QStringLiteral("relatorio.xlsx")));
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Não foi possível ler a planilha gerada."));
    return file.readAll();
}

void saveXlsx(const RenderedReport& report, const QString& path) { writeAtomically(path, toXlsx(report)); }

QByteArray toOds(const RenderedReport& report)
{
    // The content is built as text. Styles ce1 (grouped, two decimals) and ce2 (day/month/year)
    // mirror the XLSX formats.
    QString content = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.2\">"
        "<office:automatic-styles>"
        "<number:number-style style:name=\"N2\"><number:number number:decimal-places=\"2\" number:min-integer-digits=\"1\" "
        "number:grouping=\"true\"/></number:number-style>"
        "<number:date-style style:name=\"D1\"><number:day number:style=\"long\"/><number:text>/</number:text>"
        "<number:month number:style=\"long\"/><number:text>/</number:text><number:year number:style=\"long\"/>"
        "</number:date-style>"
        "<style:style style:name=\"ce1\" style:family=\"table-cell\" style:data-style-name=\"N2\"/>"
        "<style:style style:name=\"ce2\" style:family=\"table-cell\" style:data-style-name=\"D1\"/>"
        "</office:automatic-styles>"
        "<office:body><office:spreadsheet><table:table table:name=\"Relatorio\">");
    for (const QStringList& row : dataRows(report)) {
        content += QStringLiteral("<table:table-row>");
        for (const QString& text : row) {
            double number = 0;
            QDate d;
            if (text.isEmpty()) {
                content += QStringLiteral("<table:table-cell/>");
            } else if (brazilianNumber(text, &number)) {
                // office:value carries the number in dot notation with trailing zeros and point
                // stripped: 12.5 gives '12.5000000000' and then '12.5', while 300 gives '300'. The
                // displayed text stays as written.
                content += QStringLiteral("<table:table-cell%1 office:value-type=\"float\" office:value=\"%2\"><text:p>%3</text:p></table:table-cell>")
                               .arg(text.contains(u',') ? QStringLiteral(" table:style-name=\"ce1\"") : QString(),
                                    QString::number(number, 'f', 10).remove(QRegularExpression(QStringLiteral("\\.?0+$"))),
                                    xmlEscaped(text));
            } else if (brazilianDate(text, &d)) {
                // The date is stored in ISO form in office:date-value, and the original text is
                // the displayed value.
                content += QStringLiteral("<table:table-cell table:style-name=\"ce2\" office:value-type=\"date\" office:date-value=\"%1\"><text:p>%2</text:p></table:table-cell>")
                               .arg(d.toString(Qt::ISODate), xmlEscaped(text));
            } else {
                content += QStringLiteral("<table:table-cell office:value-type=\"string\"><text:p>%1</text:p></table:table-cell>")
                               .arg(xmlEscaped(text));
            }
        }
        content += QStringLiteral("</table:table-row>");
    }
    content += QStringLiteral("</table:table></office:spreadsheet></office:body></office:document-content>\n");
    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
        "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>\n";
    // The mimetype entry is added first, as the OpenDocument package format requires. The manifest
    // lists the package root and content.xml.
    ZipWriter zip;
    zip.add(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet", false);
    zip.add(QStringLiteral("META-INF/manifest.xml"), manifest);
    zip.add(QStringLiteral("content.xml"), content.toUtf8());
    return zip.finish();
}

void saveOds(const RenderedReport& report, const QString& path) { writeAtomically(path, toOds(report)); }

QByteArray toHtml(const RenderedReport& report)
{
    QByteArray out;
    // QXmlStreamWriter escapes text and attribute values, so titles and item texts need no
    // escaping here.
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(false);
    w.writeStartDocument();
    w.writeDTD(QStringLiteral("<!DOCTYPE html>"));
    w.writeStartElement(QStringLiteral("html"));
    w.writeDefaultNamespace(QStringLiteral("http://www.w3.org/1999/xhtml"));
    w.writeStartElement(QStringLiteral("head"));
    w.writeEmptyElement(QStringLiteral("meta"));
    w.writeAttribute(QStringLiteral("charset"), QStringLiteral("utf-8"));
    w.writeTextElement(QStringLiteral("title"), report.title);
    w.writeTextElement(QStringLiteral("style"),
                       QStringLiteral("body{background:#888;margin:0}"
                                      ".pagina{position:relative;background:#fff;margin:8mm auto;overflow:hidden}"
                                      ".t{position:absolute;white-space:pre;overflow:visible;padding:0 0.5mm;box-sizing:border-box}"
                                      ".r{position:absolute;box-sizing:border-box}"));
    w.writeEndElement();  // head
    w.writeStartElement(QStringLiteral("body"));
    // Lengths are written as millimetres with two decimals, the unit of the items' geometry.
    auto mm = [](double v) { return QString::number(v, 'f', 2) + QStringLiteral("mm"); };
    for (int p = 0; p < report.pageCount(); ++p) {
        const RenderedPage& page = report.pages[p];
        w.writeStartElement(QStringLiteral("div"));
        w.writeAttribute(QStringLiteral("class"), QStringLiteral("pagina"));
        w.writeAttribute(QStringLiteral("id"), QStringLiteral("pagina%1").arg(p + 1));
        w.writeAttribute(QStringLiteral("style"),
                         QStringLiteral("width:%1;height:%2").arg(mm(page.size.width()), mm(page.size.height())));
        for (const RenderedItem& item : page.items) {
            const QRectF r = item.rect.normalized();
            // Width and height are held to at least the line width, so a horizontal line of zero
            // height still shows as a bar lineWidth thick.
            QString style = QStringLiteral("left:%1;top:%2;width:%3;height:%4")
                                .arg(mm(r.left()), mm(r.top()), mm(std::max(r.width(), item.lineWidth)),
                                     mm(std::max(r.height(), item.lineWidth)));
            switch (item.kind) {
            case RenderedItem::Kind::Text: {
                // Font size stays in points, as the item stores it, and the family goes through
                // renderFamily just as it does for the painter.
                style += QStringLiteral(";font-family:'%1',sans-serif;font-size:%2pt;color:%3")
                             .arg(renderFamily(item.fontFamily), QString::number(item.fontSize, 'f', 1), item.color.name());
                if (item.bold)
                    style += QStringLiteral(";font-weight:bold");
                if (item.italic)
                    style += QStringLiteral(";font-style:italic");
                if (item.underline)
                    style += QStringLiteral(";text-decoration:underline");
                if (item.alignment & Qt::AlignRight)
                    style += QStringLiteral(";text-align:right");
                else if (item.alignment & Qt::AlignHCenter)
                    style += QStringLiteral(";text-align:center");
                if (item.wordWrap)
                    style += QStringLiteral(";white-space:pre-wrap");
                if (item.fill.isValid())
                    style += QStringLiteral(";background:%1").arg(item.fill.name());
                if (!item.frame.isEmpty())
                    style += QStringLiteral(";border:%1 solid %2").arg(mm(item.lineWidth), item.color.name());
                w.writeStartElement(QStringLiteral("div"));
                w.writeAttribute(QStringLiteral("class"), QStringLiteral("t"));
                w.writeAttribute(QStringLiteral("style"), style);
                w.writeCharacters(item.text);
                w.writeEndElement();
                break;
            }
            case RenderedItem::Kind::Line:
            case RenderedItem::Kind::Rect:
                // A line becomes a div filled with its colour. A rectangle becomes a bordered div,
                // with its fill as the background when the fill is valid.
                if (item.kind == RenderedItem::Kind::Line)
                    style += QStringLiteral(";background:%1").arg(item.color.name());
                else
                    style += QStringLiteral(";border:%1 solid %2%3")
                                 .arg(mm(item.lineWidth), item.color.name(),
                                      item.fill.isValid() ? QStringLiteral(";background:") + item.fill.name() : QString());
                w.writeEmptyElement(QStringLiteral("div"));
                w.writeAttribute(QStringLiteral("class"), QStringLiteral("r"));
                w.writeAttribute(QStringLiteral("style"), style);
                break;
            case RenderedItem::Kind::Image: {
                // Images are embedded as base64 PNG data URLs, so the page needs no separate
                // files.
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                item.image.save(&buffer, "PNG");
                w.writeEmptyElement(QStringLiteral("img"));
                w.writeAttribute(QStringLiteral("class"), QStringLiteral("r"));
                w.writeAttribute(QStringLiteral("style"), style);
                w.writeAttribute(QStringLiteral("alt"), item.objectName);
                w.writeAttribute(QStringLiteral("src"), QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()));
                break;
            }
            }
        }
        w.writeEndElement();  // div
    }
    w.writeEndElement();  // body
    w.writeEndElement();  // html
    w.writeEndDocument();
    return out;
}

void saveHtml(const RenderedReport& report, const QString& path) { writeAtomically(path, toHtml(report)); }

namespace {
constexpr quint32 kPreparedMagic = 0x54465052;  // "TFPR"
// fromPrepared accepts only this version, so files written with a different field order below must
// carry a different number.
constexpr quint16 kPreparedVersion = 1;
}  // namespace

QByteArray toPrepared(const RenderedReport& report)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    // The stream version is fixed so Qt encodes each type the same way when writing and when
    // reading.
    s.setVersion(QDataStream::Qt_6_0);
    s << kPreparedMagic << kPreparedVersion << report.title << qint32(report.pages.size());
    for (const RenderedPage& page : report.pages) {
        s << page.size << qint32(page.items.size());
        // Fields are written in exactly the order fromPrepared reads them. Enums and ints are
        // written as qint32.
        for (const RenderedItem& i : page.items)
            s << qint32(i.kind) << i.rect << i.text << i.fontFamily << i.fontSize << i.bold << i.italic << i.underline
              << qint32(i.alignment) << i.wordWrap << i.frame << i.lineWidth << i.color << i.fill << i.image
              << i.objectName << i.bandName << i.bandType << qint32(i.bandInstance) << i.clipped;
    }
    // The outline entries follow all the pages.
    s << qint32(report.outline.size());
    for (const OutlineEntry& e : report.outline)
        s << qint32(e.level) << e.text << qint32(e.page) << e.top;
    return out;
}

RenderedReport fromPrepared(const QByteArray& bytes)
{
    QDataStream s(bytes);
    s.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint16 version = 0;
    s >> magic >> version;
    // A wrong magic number or version is rejected before anything else is read.
    if (magic != kPreparedMagic || version != kPreparedVersion)
        throw ReportError(QStringLiteral("O arquivo não é um relatório preparado do Talvik Folha."));
    RenderedReport report;
    qint32 pages = 0;
    s >> report.title >> pages;
    // Each loop stops as soon as the stream fails, for example on truncated data, and the status
    // check at the end then raises.
    for (qint32 p = 0; p < pages && s.status() == QDataStream::Ok; ++p) {
        RenderedPage page;
        qint32 items = 0;
        s >> page.size >> items;
        for (qint32 n = 0; n < items && s.status() == QDataStream::Ok; ++n) {
            RenderedItem i;
            qint32 kind = 0, alignment = 0, instance = 0;
            s >> kind >> i.rect >> i.text >> i.fontFamily >> i.fontSize >> i.bold >> i.italic >> i.underline >> alignment
                >> i.wordWrap >> i.frame >> i.lineWidth >> i.color >> i.fill >> i.image >> i.objectName >> i.bandName
                >> i.bandType >> instance >> i.clipped;
            // Kind is clamped to the four enum values, so an out-of-range number becomes Text or
            // Image rather than an invalid kind.
            i.kind = RenderedItem::Kind(std::clamp(kind, 0, 3));
            i.alignment = alignment;
            i.bandInstance = instance;
            page.items.append(i);
        }
        report.pages.append(page);
    }
    qint32 outline = 0;
    s >> outline;
    for (qint32 n = 0; n < outline && s.status() == QDataStream::Ok; ++n) {
        OutlineEntry e;
        qint32 level = 0, page = 0;
        s >> level >> e.text >> page >> e.top;
        e.level = level;
        e.page = page;
        report.outline.append(e);
    }
    if (s.status() != QDataStream::Ok)
        throw ReportError(QStringLiteral("O relatório preparado está incompleto ou danificado."));
    return report;
}

void savePrepared(const RenderedReport& report, const QString& path) { writeAtomically(path, toPrepared(report)); }

// Open failures name the path; problems with the contents are raised by fromPrepared.
RenderedReport loadPrepared(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(path, file.errorString()));
    return fromPrepared(file.readAll());
}

}  // namespace report::ReportExport
