#pragma once

#include <QList>
#include <QPair>
#include <QWidget>

class QComboBox;
class QLineEdit;

namespace employees {

// A code chosen from a list shown by description, with a box beside it that
// takes the code typed directly. Typing a code selects its row; choosing a
// row writes its code into the box. The code box holds the value.
class LookupField : public QWidget {
    Q_OBJECT
public:
    explicit LookupField(int codeLength, QWidget* parent = nullptr);

    // Each item: code, description.
    void setItems(const QList<QPair<QString, QString>>& items);
    QString code() const;
    void setCode(const QString& code);
    void setEditable(bool editable);

    QLineEdit* codeBox() const { return code_; }
    QComboBox* list() const { return list_; }

private:
    QLineEdit* code_;
    QComboBox* list_;
};

}  // namespace employees
