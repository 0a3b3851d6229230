#pragma once

#include "payslip/TRegRecibo.h"

#include <QList>
#include <QString>

#include <functional>

namespace fb {
class Connection;
}
namespace textprinter {
class TextPrinter;
}

namespace payslip {

// The payslip printed through a form layout: the layout file (".MLO") is
// either the chosen stored layout, written out to the program's
// "Layout_Form" folder, or the file named by the layout parameters; the
// payslip records are saved beside it as the data file (".MOR") and both
// go to the layout printer.
class PayslipLayoutFile {
public:
    static inline const QString kTitle = QStringLiteral("Folha de Pagamento");

    // `programFolder` empty: the executable's folder.
    PayslipLayoutFile(fb::Connection& connection, const QString& programFolder);

    // Folder and base name (no ".MLO") of the files. A stored layout
    // (`layoutCode` > 0) is bound to `screenName` when it is free and written
    // out; otherwise the parameters' folder and name are used. The name is
    // reduced to its last path part. False when the stored layout does not
    // exist. File errors are raised (reports::LayoutFileError).
    bool prepare(int layoutCode, const QString& screenName, const QString& parameterFolder,
                 const QString& parameterName);

    QString layoutFile() const;
    QString dataFile() const;

    // Saves the records as the data file and prints them through the layout
    // on `printer` (configured with the layout printer's defaults by the
    // caller). Messages go to `report`; false when nothing was printed.
    bool print(const QList<TRegRecibo>& records, textprinter::TextPrinter& printer,
               const std::function<void(const QString&)>& report);

    // "RECIBO.MLO" -> "RECIBO"; any other name unchanged.
    static QString baseName(const QString& name);

private:
    fb::Connection& connection_;
    QString programFolder_;
    QString folder_;
    QString name_;
};

}  // namespace payslip
