#include "platform/report/ReportExport.h"

#include "platform/report/ReportError.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace report::ReportExport {

namespace {

void writeAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path, file.errorString()));
}

QPageSize pageSizeOf(const RenderedPage& page)
{
    return QPageSize(page.size, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
}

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
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(report.title);
        writer.setCreator(QStringLiteral("Talvik Folha"));
        writer.setResolution(600);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        if (!report.pages.isEmpty())
            writer.setPageSize(pageSizeOf(report.pages.first()));
        QPainter painter(&writer);
        for (int i = 0; i < report.pageCount(); ++i) {
            if (i > 0) {
                writer.setPageSize(pageSizeOf(report.pages[i]));
                writer.newPage();
            }
            const QSizeF mm = report.pages[i].size;
            const double dotsPerMm = writer.resolution() / 25.4;
            report.paintPage(i, painter, QRectF(0, 0, mm.width() * dotsPerMm, mm.height() * dotsPerMm));
        }
        painter.end();
    }
    return buffer.data();
}

void savePdf(const RenderedReport& report, const QString& path) { writeAtomically(path, toPdf(report)); }

QByteArray toCsv(const RenderedReport& report)
{
    QString out;
    for (int p = 0; p < report.pageCount(); ++p) {
        QList<const RenderedItem*> items;
        for (const RenderedItem& item : report.pages[p].items)
            if (item.kind == RenderedItem::Kind::Text && !item.text.trimmed().isEmpty())
                items.append(&item);
        std::stable_sort(items.begin(), items.end(), [](const RenderedItem* a, const RenderedItem* b) {
            if (std::fabs(a->rect.top() - b->rect.top()) > 0.5)
                return a->rect.top() < b->rect.top();
            return a->rect.left() < b->rect.left();
        });
        double rowTop = -1000;
        QStringList row;
        auto flush = [&] {
            if (!row.isEmpty())
                out += row.join(u';') + QLatin1String("\r\n");
            row.clear();
        };
        for (const RenderedItem* item : items) {
            if (std::fabs(item->rect.top() - rowTop) > 0.5) {
                flush();
                rowTop = item->rect.top();
            }
            row << csvCell(item->text.trimmed());
        }
        flush();
    }
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

void saveCsv(const RenderedReport& report, const QString& path) { writeAtomically(path, toCsv(report)); }

void saveText(const RenderedReport& report, const QString& path)
{
    writeAtomically(path, report.plainText().toUtf8());
}

void print(const RenderedReport& report, QPrinter& printer, int fromPage, int toPage)
{
    const int first = fromPage > 0 ? fromPage - 1 : 0;
    const int last = toPage > 0 ? std::min(toPage, report.pageCount()) - 1 : report.pageCount() - 1;
    if (!report.pages.isEmpty())
        printer.setPageSize(pageSizeOf(report.pages[first]));
    printer.setFullPage(true);
    QPainter painter(&printer);
    if (!painter.isActive())
        throw ReportError(QStringLiteral("Não foi possível iniciar a impressão."));
    for (int i = first; i <= last; ++i) {
        if (i > first)
            printer.newPage();
        report.paintPage(i, painter, printer.pageLayout().fullRectPixels(printer.resolution()));
    }
}

}  // namespace report::ReportExport
