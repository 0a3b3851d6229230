/*
 * Finds the form layout for the payslip and prints through it. prepare sets the folder and base
 * name, either from a stored layout written out to disk or from the parameters. print then saves
 * the records as the data file beside the layout and hands both paths to the layout printer. Until
 * prepare sets a name, both paths are empty.
 */
#include "payslip/PayslipLayoutFile.h"

#include "platform/firebird/Connection.h"
#include "platform/textprinter/LayoutFilePrinter.h"
#include "platform/textprinter/LayoutFiles.h"
#include "platform/textprinter/TextPrinter.h"
#include "reports/TLayoutFormularios.h"

#include <QDir>

namespace payslip {

PayslipLayoutFile::PayslipLayoutFile(fb::Connection& connection, const QString& programFolder)
    : connection_(connection), programFolder_(programFolder)
{
}

QString PayslipLayoutFile::baseName(const QString& name)
{
    // The extension is matched without case, so "recibo.mlo" becomes "recibo"; only the last four
    // characters are cut.
    if (name.endsWith(QStringLiteral(".MLO"), Qt::CaseInsensitive))
        return name.left(name.size() - 4);
    return name;
}

bool PayslipLayoutFile::prepare(int layoutCode, const QString& screenName, const QString& parameterFolder,
                                const QString& parameterName)
{
    if (layoutCode > 0) {
        const fb::ResultSet rs = connection_.query(
            QStringLiteral("select FORMULARIO_LF, NOMEARQUIVO_LF from layout_formularios where codigo_lf = :codigo"),
            {{QStringLiteral("codigo"), layoutCode}});
        // An unknown layout code stops here with false.
        if (rs.rows.empty())
            return false;
        // A stored layout with an empty form field is first bound to the screen name.
        if (rs.rows[0][0].toString().trimmed().isEmpty())
            reports::TLayoutFormularios::UpdateFormLayout(connection_, layoutCode, screenName);
        reports::TLayoutFormularios layouts(connection_, programFolder_);
        if (!layouts.WriteLayout(layoutCode))
            return false;
        folder_ = layouts.layoutFolder();
        name_ = reports::TLayoutFormularios::safeFileName(rs.rows[0][1].toString());
    } else {
        QString folder = parameterFolder;
        // Backslashes become slashes, e.g. C:\Recibos as C:/Recibos.
        folder.replace(u'\\', u'/');
        folder_ = folder;
        name_ = reports::TLayoutFormularios::safeFileName(parameterName);
    }
    // Either way a trailing ".MLO" is dropped, so layoutFile and dataFile can add their own
    // extensions.
    name_ = baseName(name_);
    return true;
}

QString PayslipLayoutFile::layoutFile() const
{
    return name_.isEmpty() ? QString() : QDir(folder_).filePath(name_ + QStringLiteral(".MLO"));
}

QString PayslipLayoutFile::dataFile() const
{
    return name_.isEmpty() ? QString() : QDir(folder_).filePath(name_ + QStringLiteral(".MOR"));
}

bool PayslipLayoutFile::print(const QList<TRegRecibo>& records, textprinter::TextPrinter& printer,
                              const std::function<void(const QString&)>& report)
{
    textprinter::LayoutFilePrinter layoutPrinter(printer);
    layoutPrinter.setErrorHandler(report);
    // With no name the layout printer gets empty paths, and its result is returned as it is.
    if (name_.isEmpty())
        return layoutPrinter.print(QString(), QString(), kTitle);
    QList<textprinter::LayoutRecord> data;
    for (const TRegRecibo& r : records)
        data << r.toLayoutRecord();
    try {
        // The data file is written before printing; a format error is reported and nothing is
        // printed.
        textprinter::LayoutDataFile::write(dataFile(), data);
    } catch (const textprinter::LayoutFileFormatError& e) {
        report(e.message());
        return false;
    }
    return layoutPrinter.print(layoutFile(), dataFile(), kTitle);
}

}  // namespace payslip
