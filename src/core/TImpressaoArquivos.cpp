/*
 * Reads a text template, replaces its "<%FIELD>" placeholders with the current row's values and
 * prints the result on a text printer. readTemplate fills templateLines_, and substitute turns
 * them into printLines_. printLines walks those lines, applying prefixes, wrapping and page
 * breaks. Both lists are cleared after printing or after a printer error. The alignment and style
 * set by a prefix carry over to the following lines until another prefix changes them.
 */
#include "core/TImpressaoArquivos.h"

#include "core/BrFormat.h"
#include "core/Dialogs.h"
#include "core/RecordSet.h"
#include "platform/textprinter/TextPrinter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>

namespace core {

using textprinter::Pitch;
using textprinter::TextFont;

QString TImpressaoArquivos::templatesFolder() const
{
    if (!folder_.isEmpty())
        return folder_;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Arquivos"));
}

// Any pitch not listed, such as 10 or 15, gives 80 columns.
int TImpressaoArquivos::columnsForCpi(int cpi)
{
    switch (cpi) {
    case 12:
        return 96;
    case 17:
        return 136;
    case 20:
        return 160;
    default:
        return 80;
    }
}

bool TImpressaoArquivos::readTemplate()
{
    // Cleared first, so a refused or unreadable file leaves no lines from a previous template.
    templateLines_.clear();
    // The name is a plain file name: anything that would leave the folder is
    // treated as a missing template.
    if (FileName.isEmpty() || FileName.contains(u'/') || FileName.contains(u'\\') || FileName == QLatin1String("..")
        || FileName == QLatin1String("."))
        return false;
    QFile file(QDir(templatesFolder()).filePath(FileName));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // A read error after a successful open also counts as a missing template.
    if (file.error() != QFileDevice::NoError)
        return false;
    // The templates are written in the system's 8-bit code page; UTF-8 files
    // are read as such.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // The stateless decoder reports invalid UTF-8 through hasError. That selects windows-1252, or
    // Latin-1 when that codec is not available.
    if (utf8.hasError()) {
        QStringDecoder windows("windows-1252");
        text = windows.isValid() ? windows.decode(bytes) : QString::fromLatin1(bytes);
    }
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    templateLines_ = text.split(u'\n');
    // Splitting "a\nb\n" gives "a", "b" and an empty last entry. Dropping that entry keeps a final
    // newline from printing as an extra blank line.
    if (text.endsWith(u'\n'))
        templateLines_.removeLast();
    return true;
}

QString TImpressaoArquivos::fieldText(const QString& name) const
{
    if (!DataSet || !DataSet->hasField(name))
        return kMissingField;
    try {
        return BrFormat::valueText(DataSet->value(name));
    } catch (...) {
        return kMissingField;
    }
}

QString TImpressaoArquivos::substituteLine(const QString& line) const
{
    QString out;
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = line[i];
        if (c == u'<' && i + 1 < n && line[i + 1] == u'%') {
            const qsizetype close = line.indexOf(u'>', i + 2);
            if (close >= 0) {
                // For "Nome: <%NOME>!", the name between "<%" and the next ">" is looked up, and
                // the line becomes "Nome: " + its text + "!". Inserted text is not scanned again.
                out += fieldText(line.mid(i + 2, close - i - 2));
                i = close + 1;
                continue;
            }
            // No closing ">" on this line: printed as it stands.
        }
        out += c;
        ++i;
    }
    return out;
}

void TImpressaoArquivos::substitute()
{
    printLines_.clear();
    // Empty lines stay empty, so printLines treats them as blank lines.
    for (const QString& line : templateLines_)
        printLines_ << (line.isEmpty() ? QString() : substituteLine(line));
}

void TImpressaoArquivos::printLines()
{
    textprinter::TextPrinter& printer = *Printer;
    QChar alignment = u'E';
    QChar style = u'1';
    TextFont attribute = TextFont::normal10();
    int line = 1;
    // The column count follows the printer's default pitch, not the style of each line.
    const int columns = columnsForCpi(textprinter::cpi(printer.defaultPitch()));
    printer.setColumns(columns);
    // A page is as long as the form the printer is set to (66 lines by
    // default): the raw output's form length and form feeds agree with it.
    printer.setOverflowLines(0);
    printer.open();

    auto advance = [&] {
        ++line;
        if (line > printer.pageLength()) {
            printer.newPage();
            line = 1;
        }
    };

    for (QString text : printLines_) {
        if (text.isEmpty()) {
            advance();
            continue;
        }
        // "<C5>TITLE" sets alignment C and style 5 and leaves "TITLE". A line that is only a
        // prefix prints nothing and takes no line.
        if (text[0] == u'<') {
            alignment = text.size() > 1 ? text[1] : QChar();
            style = text.size() > 2 ? text[2] : QChar();
            text = text.mid(4);
            if (text.isEmpty())
                continue;
        }
        // An expanded piece takes two columns a character: it is cut at
        // half the count, so paper and preview agree.
        const int width = style == u'5' ? std::max(1, columns / 2) : columns;
        while (!text.isEmpty()) {
            QString piece;
            if (text.size() <= width) {
                piece = text;
            } else {
                // Searches back from the width for a blank and cuts after it. With width 10, "abcd
                // efgh ijkl" gives "abcd efgh " and then "ijkl"; with no blank, the cut falls at
                // the width.
                int cut = -1;
                for (int pos = width; pos >= 1; --pos) {
                    if (text[pos - 1] == u' ') {
                        cut = pos;
                        break;
                    }
                }
                piece = text.left(cut > 0 ? cut : width);
            }
            text.remove(0, piece.size());

            switch (style.unicode()) {
            case '1':
                attribute = TextFont::normal10();
                break;
            case '2':
                attribute = TextFont::compressed12();
                break;
            case '3':
                attribute = TextFont::compressed17();
                break;
            case '4':
                attribute = TextFont::compressed20();
                break;
            case '5':
                attribute = TextFont::expandedFont();
                break;
            default:
                break;  // the previous piece's attribute stays
            }
            if (alignment == u'E' || alignment == u'D')
                printer.print(line, 1, piece, attribute);
            else if (alignment == u'C')
                printer.printCentered(line, columns / 2, piece, attribute);
            advance();
        }
    }
    templateLines_.clear();
    printLines_.clear();
    printer.close();
}

void TImpressaoArquivos::PrintTemplate()
{
    if (!readTemplate()) {
        Dialogs::ShowError(kFileNotFound);
        return;
    }
    substitute();
    // Without a printer, the template is still read and substituted, but nothing is printed or
    // shown.
    if (!Printer)
        return;
    try {
        printLines();
    } catch (const textprinter::TextPrinterError& e) {
        // The job is aborted rather than closed, and the lists are cleared as after a normal
        // print.
        Printer->abort();
        templateLines_.clear();
        printLines_.clear();
        Dialogs::ShowError(e.message());
    }
}

}  // namespace core
