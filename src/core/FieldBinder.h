#pragma once

#include <QList>
#include <QString>

class QComboBox;
class QLineEdit;
class QWidget;

namespace core {

class RecordSet;

// Ties edit fields of a screen to the columns of a record set: loading
// shows the current row, storing writes the fields back (empty text as
// null, masked fields without their mask characters).
class FieldBinder {
public:
    enum class Kind { Text, Digits, Integer };

    void bind(const QString& column, QLineEdit* edit, Kind kind = Kind::Text);
    void bind(const QString& column, QComboBox* combo);  // item data holds the code

    void load(const RecordSet& records) const;
    void store(RecordSet& records) const;
    void setEnabled(bool enabled) const;
    void clear() const;

private:
    struct Binding {
        QString column;
        QLineEdit* edit = nullptr;
        QComboBox* combo = nullptr;
        Kind kind = Kind::Text;
    };
    QList<Binding> bindings_;
};

// Digits of a text (masks and separators removed).
QString DigitsOf(const QString& text);

}  // namespace core
