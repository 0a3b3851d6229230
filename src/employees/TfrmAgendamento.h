#pragma once

#include <QDate>
#include <QDialog>

class QComboBox;
class QLineEdit;

namespace employees {

class TdmFuncionario;

// "Agendamento": edits the current agenda entry of the employee (a new one
// after "Novo Agendamento"). "Gravar" posts it when its checks pass;
// "Fechar" drops what was typed.
class TfrmAgendamento : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAgendamento(TdmFuncionario& data, QWidget* parent = nullptr);

    // What choosing a date in "Data" does: day, month and year of the entry.
    void chooseDate(const QDate& date);
    // True when the entry was posted and the window closed.
    bool gravar();

    QLineEdit* data() const { return date_; }
    QLineEdit* dia() const { return day_; }
    QLineEdit* mes() const { return month_; }
    QLineEdit* ano() const { return year_; }
    QLineEdit* hora() const { return time_; }
    QLineEdit* descricao() const { return description_; }
    QComboBox* tipo() const { return type_; }

public slots:
    void reject() override;

private:
    void loadEntry();
    // The typed-value check of one of the day, month and year boxes.
    void checkTyped(QLineEdit* box);
    // A date typed in "Data": fills day, month and year, or says it is no date.
    void takeTypedDate();
    void focusField(const QString& field);

    TdmFuncionario& data_;
    QLineEdit* date_;
    QLineEdit* day_;
    QLineEdit* month_;
    QLineEdit* year_;
    QLineEdit* time_;
    QLineEdit* description_;
    QComboBox* type_;
};

}  // namespace employees
