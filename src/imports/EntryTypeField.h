#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;

namespace fb {
class Connection;
}

namespace imports {

// "Tipo de Lançamento": a code field and the list of the types' descriptions,
// kept in step both ways. The list comes from `sql` (code, description).
class EntryTypeField : public QWidget {
    Q_OBJECT
public:
    EntryTypeField(fb::Connection& connection, const QString& sql, QWidget* parent = nullptr);

    QLineEdit* code() const { return code_; }
    QComboBox* list() const { return list_; }
    // The typed code as text.
    QString codeText() const;
    // The description the list shows for the typed code; empty when none.
    QString description() const;

private:
    QLineEdit* code_;
    QComboBox* list_;
};

}  // namespace imports
