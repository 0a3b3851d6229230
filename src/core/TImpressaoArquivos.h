#pragma once

#include <QString>
#include <QStringList>

namespace textprinter {
class TextPrinter;
}

namespace core {

class RecordSet;

// Prints a document from a plain-text template of the folder "Arquivos"
// beside the program, filling "<%FIELD>" placeholders from the current row
// of a record set, on the dot-matrix text printer.
//
// Template lines: "<%NAME>" anywhere is replaced by the field's text ("N/E"
// when the record set has no such field); a line that starts with "<" after
// substitution begins with a four-character prefix: "<", the alignment ("E"
// or "D" column 1, "C" centred), the style ("1" 10 cpi, "2" 12 cpi, "3"
// 17 cpi, "4" 20 cpi, "5" expanded) and a closing character. Lines longer
// than the column count (half of it for expanded text) are wrapped at the
// last blank that fits. A page is as long as the printer's form (66 lines
// unless the caller sets another length).
class TImpressaoArquivos {
public:
    static inline const QString kFileNotFound = QStringLiteral("Não foi possivel localizar o arquivo!");
    static inline const QString kMissingField = QStringLiteral("N/E");

    // Name of the template inside the templates folder; no path.
    QString FileName;
    // Its current row supplies the placeholder values.
    RecordSet* DataSet = nullptr;
    // Configured by the caller (page length, default pitch, preview ...).
    textprinter::TextPrinter* Printer = nullptr;

    // The folder the templates are read from; "Arquivos" beside the
    // executable unless set.
    void setTemplatesFolder(const QString& folder) { folder_ = folder; }
    QString templatesFolder() const;

    // Reads, substitutes and prints. Reports by message box; printing
    // errors abort the job and show the printer's message.
    void PrintTemplate();

    // Column count for a default pitch: 10 -> 80, 12 -> 96, 17 -> 136,
    // 20 -> 160.
    static int columnsForCpi(int cpi);

private:
    bool readTemplate();
    void substitute();
    QString substituteLine(const QString& line) const;
    QString fieldText(const QString& name) const;
    void printLines();

    QString folder_;
    QStringList templateLines_;
    QStringList printLines_;
};

}  // namespace core
