/*
 * Ties record columns to form widgets, each with a kind that says how its value is shown and read
 * back. load writes each bound column's value into its widget as text, and store reads the widgets
 * back into the record set. setEditable and clear act on every widget according to its kind. Each
 * widget must be of the class its kind implies, since widgets are cast by kind without a check.
 */
#include "employees/FormBinder.h"

#include "core/BrFormat.h"
#include "core/FieldBinder.h"
#include "core/RecordSet.h"
#include "core/Widgets.h"
#include "employees/LookupField.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace employees {

namespace {

using Kind = FormBinder::Kind;

// The text a value is shown with in a field of the given kind.
QString shownText(const fb::Value& value, Kind kind)
{
    // Null shows as empty text in every kind.
    if (value.isNull())
        return QString();
    switch (kind) {
    case Kind::Money:
        return core::BrFormat::money(value);
    case Kind::Date:
        return core::BrFormat::date(value.toDate());
    default:
        return value.toString();
    }
}

CheckFailure invalid(const QString& column, const QString& text) { return {column, text, CheckFailure::Kind::Error, -1}; }

// What the field holds now, as the value to store.
std::optional<fb::Value> fieldValue(QWidget* widget, Kind kind, const QString& column, std::optional<CheckFailure>* failure)
{
    // An empty field becomes a null Value. nullopt is returned only when the text cannot be read,
    // with the reason put into *failure.
    switch (kind) {
    case Kind::Memo: {
        const QString text = static_cast<QPlainTextEdit*>(widget)->toPlainText();
        return text.trimmed().isEmpty() ? fb::Value() : fb::Value(text);
    }
    case Kind::Choice:
    case Kind::IntegerChoice: {
        const QString code = static_cast<QComboBox*>(widget)->currentData().toString();
        if (code.isEmpty())
            return fb::Value();
        // The combo's item data holds the stored code; IntegerChoice turns it into a number, so
        // "07" becomes 7.
        return kind == Kind::Choice ? fb::Value(code) : fb::Value(code.toLongLong());
    }
    case Kind::Lookup: {
        const QString code = static_cast<LookupField*>(widget)->code();
        return code.isEmpty() ? fb::Value() : fb::Value(code);
    }
    default:
        break;
    }
    const QString text = static_cast<QLineEdit*>(widget)->text().trimmed();
    switch (kind) {
    case Kind::Masked:
        // A masked field left blank still holds its mask characters, so emptiness is judged by its
        // digits; with digits present, the trimmed text is stored as the field gives it.
        return core::DigitsOf(text).isEmpty() ? fb::Value() : fb::Value(text);
    case Kind::Digits: {
        const QString digits = core::DigitsOf(text);
        return digits.isEmpty() ? fb::Value() : fb::Value(digits);
    }
    case Kind::Integer: {
        if (text.isEmpty())
            return fb::Value();
        bool ok = false;
        const qint64 number = text.toLongLong(&ok);
        if (!ok) {
            *failure = invalid(column, u'\'' + text + QStringLiteral("' não é um valor inteiro válido"));
            return std::nullopt;
        }
        return fb::Value(number);
    }
    case Kind::Money: {
        if (text.isEmpty())
            return fb::Value();
        bool ok = false;
        // Dots are removed first, so a grouped amount such as "1.234,50" is read as "1234,50"; the
        // result is stored with two decimal places.
        const fb::Value amount = fb::Value::decimalFromText(QString(text).remove(u'.'), &ok);
        if (!ok) {
            *failure = invalid(column, u'\'' + text + QStringLiteral("' não é um valor válido"));
            return std::nullopt;
        }
        return fb::Value::decimal(amount.scaledTo(2), 2);
    }
    case Kind::Date: {
        // A date field never typed over holds no digits and stores null.
        if (core::DigitsOf(text).isEmpty())
            return fb::Value();
        const QDate date = core::BrFormat::parseDate(text);
        if (!date.isValid()) {
            *failure = invalid(column, core::InvalidDateMessage(text));
            return std::nullopt;
        }
        // The date is stored as a timestamp at midnight.
        return fb::Value(QDateTime(date, QTime(0, 0)));
    }
    default:
        return text.isEmpty() ? fb::Value() : fb::Value(text);
    }
}

}  // namespace

// Bindings keep their order, and load, store and the other methods visit them in that order.
void FormBinder::bind(const QString& column, QWidget* widget, Kind kind) { bindings_.append({column, widget, kind}); }

QWidget* FormBinder::widget(const QString& column) const
{
    // Column names are compared without regard to case, and the first binding of a column wins.
    for (const Binding& b : bindings_)
        if (b.column.compare(column, Qt::CaseInsensitive) == 0)
            return b.widget;
    return nullptr;
}

void FormBinder::load(const core::RecordSet& records) const
{
    for (const Binding& b : bindings_) {
        // Without an active record, or for a column the record set lacks, the widget is emptied.
        const fb::Value value = records.isActive() && records.hasField(b.column) ? records.value(b.column) : fb::Value();
        const QString text = shownText(value, b.kind);
        switch (b.kind) {
        case Kind::Memo:
            static_cast<QPlainTextEdit*>(b.widget)->setPlainText(text);
            break;
        case Kind::Choice:
        case Kind::IntegerChoice: {
            auto* combo = static_cast<QComboBox*>(b.widget);
            // A code with no matching item makes findData return -1, which leaves the combo with
            // no selection.
            combo->setCurrentIndex(text.isEmpty() ? -1 : combo->findData(text.trimmed()));
            break;
        }
        case Kind::Lookup:
            static_cast<LookupField*>(b.widget)->setCode(text.trimmed());
            break;
        default: {
            auto* edit = static_cast<QLineEdit*>(b.widget);
            edit->setText(text);
            // Moves the cursor back to the start so a long text shows its beginning.
            edit->setCursorPosition(0);
            break;
        }
        }
    }
}

std::optional<CheckFailure> FormBinder::store(core::RecordSet& records) const
{
    for (const Binding& b : bindings_) {
        // Bound columns that the record set lacks are skipped rather than failing.
        if (!records.hasField(b.column))
            continue;
        std::optional<CheckFailure> failure;
        const std::optional<fb::Value> value = fieldValue(b.widget, b.kind, b.column, &failure);
        // Stops at the first unreadable field; columns earlier in binding order have already been
        // written by then.
        if (!value)
            return failure;
        const fb::Value current = records.value(b.column);
        // Unchanged when it reads the same as it is shown: no spurious
        // changes from types that differ only in form (text and memo,
        // integer and decimal).
        if (current.isNull() == value->isNull() && shownText(current, b.kind) == shownText(*value, b.kind))
            continue;
        records.setValue(b.column, *value);
    }
    return std::nullopt;
}

void FormBinder::setEditable(bool editable) const
{
    for (const Binding& b : bindings_) {
        switch (b.kind) {
        case Kind::Memo:
            static_cast<QPlainTextEdit*>(b.widget)->setReadOnly(!editable);
            break;
        case Kind::Choice:
        case Kind::IntegerChoice:
            // Combos have no read-only mode, so they are disabled instead.
            b.widget->setEnabled(editable);
            break;
        case Kind::Lookup:
            static_cast<LookupField*>(b.widget)->setEditable(editable);
            break;
        default:
            static_cast<QLineEdit*>(b.widget)->setReadOnly(!editable);
            break;
        }
    }
}

void FormBinder::clear() const
{
    for (const Binding& b : bindings_) {
        switch (b.kind) {
        case Kind::Memo:
            static_cast<QPlainTextEdit*>(b.widget)->clear();
            break;
        case Kind::Choice:
        case Kind::IntegerChoice:
            // Index -1 leaves the combo with nothing selected, which fieldValue reads as null.
            static_cast<QComboBox*>(b.widget)->setCurrentIndex(-1);
            break;
        case Kind::Lookup:
            static_cast<LookupField*>(b.widget)->setCode(QString());
            break;
        default:
            static_cast<QLineEdit*>(b.widget)->clear();
            break;
        }
    }
}

}  // namespace employees
