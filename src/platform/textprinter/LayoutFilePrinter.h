#pragma once

#include "platform/textprinter/LayoutFiles.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace textprinter {

class TextPrinter;

// Prints data records through a layout file (".MLO") on the text printer:
// items ordered by ARQDET, LIN, COL, ORD; "TL" and "LP" items set the page
// length and line spacing; each record on a page of its own, its "PRINCIPAL"
// items at their lines and each nested list's items once per list row, the
// first row on the line of the list's first item and every next row one
// line lower.
class LayoutFilePrinter {
public:
    static inline const QString kNoLayout = QStringLiteral("Arquivo de Lay-Out não informado.");

    explicit LayoutFilePrinter(TextPrinter& printer) : printer_(printer) {}

    // This printer's defaults: 66 lines of 136 columns at 17 cpi, accents
    // transliterated, preview on, raw output to the first parallel port.
    static void configureDefaults(TextPrinter& printer, const QString& port = QStringLiteral("/dev/lp0"));

    // Messages for the operator (error boxes of the caller).
    void setErrorHandler(std::function<void(const QString&)> handler) { errorHandler_ = std::move(handler); }
    const QStringList& messages() const { return messages_; }

    // Prints; `dataFile` empty prints the "PRINCIPAL" items once. False when
    // nothing could be printed (no layout, missing files, a printer error).
    bool print(const QString& layoutFile, const QString& dataFile, const QString& title);
    // The same from items and records already in memory.
    bool print(QList<LayoutItem> items, const QList<LayoutRecord>* records, const QString& title);

private:
    void report(const QString& message);
    void printItem(const LayoutItem& item, int line, const LayoutRecord* record);

    TextPrinter& printer_;
    std::function<void(const QString&)> errorHandler_;
    QStringList messages_;
    QStringList missingFields_;
};

}  // namespace textprinter
