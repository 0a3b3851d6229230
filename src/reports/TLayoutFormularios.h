#pragma once

#include "core/RecordSet.h"

#include <QString>

#include <stdexcept>

namespace fb {
class Connection;
}

namespace reports {

// A file that could not be read or written; the text is the system's.
class LayoutFileError : public std::runtime_error {
public:
    explicit LayoutFileError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Writes a form layout stored in LAYOUT_FORMULARIOS out to the folder
// "Layout_Form" beside the executable, under its NOMEARQUIVO_LF (replacing
// a file of that name), for the external form printer.
class TLayoutFormularios {
public:
    // `programFolder` empty: the executable's folder.
    explicit TLayoutFormularios(fb::Connection& connection, const QString& programFolder = QString());

    QString layoutFolder() const;
    // Writes layout `code`; false when there is no such row. The file name
    // is reduced to its last part (a stored name cannot leave the folder).
    // Raises LayoutFileError when the folder cannot be written; the file is
    // then left as it was.
    bool WriteLayout(int code);
    // Path the layout is (or would be) written to; empty without a row.
    QString layoutPath(int code);

    // Marks the screen that used a layout first:
    // "update layout_formularios set formulario_lf = :form where codigo_lf = :codigo".
    static void UpdateFormLayout(fb::Connection& connection, int code, const QString& screenName);
    // The layouts of a company ("select * from layout_formularios where empresa_lf = " company).
    static core::RecordSet LayoutsOf(fb::Connection& connection, int company);
    // A stored file name made safe: its last path part; empty when nothing
    // usable is left.
    static QString safeFileName(const QString& stored);

private:
    fb::Connection& connection_;
    QString programFolder_;
};

}  // namespace reports
