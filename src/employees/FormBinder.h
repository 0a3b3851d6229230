#pragma once

#include "employees/CheckFailure.h"

#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace core {
class RecordSet;
}

namespace employees {

// Ties the fields of a register screen to the columns of a record set:
// loading shows the current row in Brazilian formats, storing writes back
// only what the operator changed.
class FormBinder {
public:
    enum class Kind {
        Text,           // QLineEdit, as typed (trimmed); empty is null
        Masked,         // QLineEdit with a mask; stored with its literals, null without digits
        Digits,         // QLineEdit with a mask; stored as its digits
        Integer,        // QLineEdit with digits
        Money,          // QLineEdit, "1.234,56"
        Date,           // QLineEdit with the mask "99/99/9999"
        Memo,           // QPlainTextEdit
        Choice,         // QComboBox whose item data is the code
        IntegerChoice,  // QComboBox whose item data is a numeric code
        Lookup,         // LookupField
    };

    void bind(const QString& column, QWidget* widget, Kind kind);

    void load(const core::RecordSet& records) const;
    // Writes the changed fields; a text that is not a date, a number or an
    // amount stops it with the reason and the column.
    std::optional<CheckFailure> store(core::RecordSet& records) const;
    void setEditable(bool editable) const;
    void clear() const;
    QWidget* widget(const QString& column) const;

private:
    struct Binding {
        QString column;
        QWidget* widget = nullptr;
        Kind kind = Kind::Text;
    };
    QList<Binding> bindings_;
};

}  // namespace employees
