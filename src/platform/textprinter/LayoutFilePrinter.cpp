/*
 * Turns a layout table and optional data records into placed text on a TextPrinter. The file-based
 * print checks the paths, reads both files and hands items and records to the in-memory print.
 * That print sorts the items, applies the page-length and spacing items, opens the job, prints
 * each record on its own page and closes it. printItem places one item: it resolves field text,
 * maps the font and alignment codes and reports placement errors without stopping the job. Every
 * problem goes through report; missingFields_ holds the fields already reported in the current
 * job.
 */
#include "platform/textprinter/LayoutFilePrinter.h"

#include "platform/textprinter/FileOutputs.h"
#include "platform/textprinter/TextPrinter.h"

#include <QFileInfo>

#include <algorithm>

namespace textprinter {

void LayoutFilePrinter::configureDefaults(TextPrinter& printer, const QString& port)
{
    printer.setPageLength(66);
    printer.setLinesPerInch(6);
    printer.setColumns(136);
    printer.setDefaultPitch(Pitch::Cpi17);
    printer.setTransliterate(true);
    printer.setPreview(true);
    printer.setOutput(std::make_shared<RawPrinterOutput>(RawPrinterOutput::toDevice(port)));
}

void LayoutFilePrinter::report(const QString& message)
{
    // Messages are kept even without a handler, so messages() still lists them after print
    // returns.
    messages_ << message;
    if (errorHandler_)
        errorHandler_(message);
}

bool LayoutFilePrinter::print(const QString& layoutFile, const QString& dataFile, const QString& title)
{
    // Only this overload clears the list; calling the in-memory print directly adds to the
    // messages of earlier calls.
    messages_.clear();
    if (layoutFile.trimmed().isEmpty()) {
        report(kNoLayout);
        return false;
    }
    if (!QFileInfo(layoutFile).isFile()) {
        report(QStringLiteral("Arquivo de Lay-Out \"%1\" não encontrado.").arg(layoutFile));
        return false;
    }
    // An empty data file name is allowed and means one pass with no record.
    if (!dataFile.isEmpty() && !QFileInfo(dataFile).isFile()) {
        report(QStringLiteral("Arquivo de dados \"%1\" não encontrado.").arg(dataFile));
        return false;
    }
    try {
        const QList<LayoutItem> items = LayoutFile::read(layoutFile);
        // Without data, printItem gets a null record, so field items print their CONTEUDO text as
        // written.
        if (dataFile.isEmpty())
            return print(items, nullptr, title);
        const QList<LayoutRecord> records = LayoutDataFile::read(dataFile);
        return print(items, &records, title);
    } catch (const LayoutFileFormatError& e) {
        report(e.message());
        return false;
    }
}

void LayoutFilePrinter::printItem(const LayoutItem& item, int line, const LayoutRecord* record)
{
    // Lines outside 1..page length are reported and the item skipped; the column is left for the
    // printer to check.
    if (line < 1 || line > printer_.pageLength()) {
        report(QStringLiteral("Linha \"%1\" do campo \"%2\" fora do intervalo válido.").arg(line).arg(item.conteudo));
        return;
    }
    QString text = item.conteudo;
    if (item.tpconteudo.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0 && record) {
        if (record->has(item.conteudo)) {
            text = record->value(item.conteudo);
        } else if (!missingFields_.contains(item.conteudo.toUpper())) {
            missingFields_ << item.conteudo.toUpper();
            report(QStringLiteral("Campo \"%1\" não localizado.").arg(item.conteudo));
        }
    }
    TextFont font;
    const QString f = item.fonte.toUpper();
    // Font codes: D is 20 cpi, C 17 cpi, N 10 cpi; any other code, an empty one included, is
    // expanded at TextFont's default 10 cpi.
    if (f == QLatin1String("D"))
        font.pitch = Pitch::Cpi20;
    else if (f == QLatin1String("C"))
        font.pitch = Pitch::Cpi17;
    else if (f == QLatin1String("N"))
        font.pitch = Pitch::Cpi10;
    else
        font.expanded = true;
    font.bold = item.estilofonte.compare(QLatin1String("B"), Qt::CaseInsensitive) == 0;
    try {
        const QString a = item.alinhamento.toUpper();
        // E goes to print, D to printRight and any other code, an empty one included, to
        // printCentered, each at COL.
        if (a == QLatin1String("E"))
            printer_.print(line, item.col, text, font);
        else if (a == QLatin1String("D"))
            printer_.printRight(line, item.col, text, font);
        else
            printer_.printCentered(line, item.col, text, font);
    } catch (const TextPrinterError& e) {
        // A placement error only skips this item; the rest of the job goes on.
        report(e.message());
    }
}

bool LayoutFilePrinter::print(QList<LayoutItem> items, const QList<LayoutRecord>* records, const QString& title)
{
    missingFields_.clear();
    // Items group by list name with case ignored, then by line, column and ORD; stable sorting
    // keeps file order for full ties. Lists are therefore met in alphabetical order and each
    // list's first item has its lowest line.
    std::stable_sort(items.begin(), items.end(), [](const LayoutItem& a, const LayoutItem& b) {
        const int c = QString::compare(a.arqdet, b.arqdet, Qt::CaseInsensitive);
        if (c != 0)
            return c < 0;
        if (a.lin != b.lin)
            return a.lin < b.lin;
        if (a.col != b.col)
            return a.col < b.col;
        return a.ord < b.ord;
    });
    try {
        for (const LayoutItem& item : items) {
            // All TL and LP items apply before open, wherever they sit; with several TL items the
            // last in sorted order wins. LP 8 gives 8 lines per inch, any other value 6.
            if (item.tpreg == QLatin1String("TL") && item.lin > 0)
                printer_.setPageLength(item.lin);
            else if (item.tpreg == QLatin1String("LP"))
                printer_.setLinesPerInch(item.lin == 8 ? 8 : 6);
        }
        printer_.setTitle(title);
        printer_.open();
        auto printRecord = [&](const LayoutRecord* record) {
            QStringList lists;
            for (const LayoutItem& item : items) {
                if (item.tpreg != QLatin1String("CP"))
                    continue;
                if (item.arqdet.compare(QLatin1String("PRINCIPAL"), Qt::CaseInsensitive) == 0)
                    printItem(item, item.lin, record);
                else if (!lists.contains(item.arqdet.toUpper()))
                    lists << item.arqdet.toUpper();
            }
            for (const QString& list : lists) {
                QList<LayoutItem> listItems;
                for (const LayoutItem& item : items)
                    if (item.tpreg == QLatin1String("CP") && item.arqdet.toUpper() == list)
                        listItems << item;
                const int firstLine = listItems.first().lin;
                // Without a record, or when the record lacks this list, there are no rows and the
                // list prints nothing.
                const QList<LayoutRecord> rows = record ? record->list(list) : QList<LayoutRecord>();
                for (int r = 0; r < rows.size(); ++r)
                    for (const LayoutItem& item : listItems)
                        printItem(item, firstLine + r, &rows[r]);
            }
        };
        if (!records) {
            printRecord(nullptr);
        } else {
            for (int i = 0; i < records->size(); ++i) {
                // A new page before each record after the first gives every record its own page;
                // an empty, non-null list opens and closes the job with no record printed.
                if (i > 0)
                    printer_.newPage();
                printRecord(&(*records)[i]);
            }
        }
        printer_.close();
        return true;
    } catch (const TextPrinterError& e) {
        // Errors from open, newPage and close end here too; the job is aborted before the message
        // is reported.
        printer_.abort();
        report(e.message());
        return false;
    }
}

}  // namespace textprinter
