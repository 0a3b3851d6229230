/*
 * Copies values between bound line edits or combo boxes and the same-named record set columns.
 * load fills the widgets from the current row, store writes them back, and setEnabled and clear
 * act on each binding in bind order. Each bind call sets one widget pointer and leaves the other
 * null, and every loop branches on which one is set.
 */
#include "core/FieldBinder.h"

#include "core/RecordSet.h"

#include <QComboBox>
#include <QLineEdit>

namespace core {

QString DigitsOf(const QString& text)
{
    QString digits;
    for (QChar c : text)
        if (c.isDigit())
            digits += c;
    return digits;
}

void FieldBinder::bind(const QString& column, QLineEdit* edit, Kind kind)
{
    bindings_.append({column, edit, nullptr, kind});
}

void FieldBinder::bind(const QString& column, QComboBox* combo) { bindings_.append({column, nullptr, combo, Kind::Text}); }

void FieldBinder::load(const RecordSet& records) const
{
    for (const Binding& b : bindings_) {
        const Value v = records.hasField(b.column) ? records.value(b.column) : Value();
        if (b.edit) {
            b.edit->setText(v.toString());
            b.edit->setCursorPosition(0);
        } else {
            // findData gives -1 when no item's data equals the code, which leaves the combo with
            // no current item.
            const int index = b.combo->findData(v.toString());
            b.combo->setCurrentIndex(index);
        }
    }
}

void FieldBinder::store(RecordSet& records) const
{
    for (const Binding& b : bindings_) {
        // Columns the record set lacks are skipped rather than added.
        if (!records.hasField(b.column))
            continue;
        QString text = b.edit ? b.edit->text() : b.combo->currentData().toString();
        // Digits applies to edits only, so "12/3456" is stored as "123456".
        if (b.edit && b.kind == Kind::Digits)
            text = DigitsOf(text);
        text = text.trimmed();
        Value v;
        // Blank text stores a null Value, and Integer converts the text with toLongLong.
        if (!text.isEmpty())
            v = b.kind == Kind::Integer ? Value(text.toLongLong()) : Value(text);
        // Written only when it differs from the value already in the row.
        if (records.value(b.column) != v)
            records.setValue(b.column, v);
    }
}

void FieldBinder::setEnabled(bool enabled) const
{
    for (const Binding& b : bindings_) {
        if (b.edit)
            b.edit->setReadOnly(!enabled);
        else
            b.combo->setEnabled(enabled);
    }
}

void FieldBinder::clear() const
{
    for (const Binding& b : bindings_) {
        if (b.edit)
            b.edit->clear();
        else
            b.combo->setCurrentIndex(-1);
    }
}

}  // namespace core
