#pragma once

// Small building blocks shared by the screens.

#include <QList>
#include <QPair>
#include <QString>
#include <QValidator>

class QAbstractItemModel;
class QBoxLayout;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class QWidget;

namespace core {

// Keeps a field in upper case as it is typed (user names, codes).
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

// A read-only grid that selects whole rows and sorts by a click on a column
// title; the model is shown through a sorting proxy, which is returned.
QSortFilterProxyModel* SetUpReadOnlyGrid(QTableView* grid, QAbstractItemModel* model, QWidget* owner);

// A push button with its object name that Enter does not press by default
// (Enter moves between fields), added to a button row.
QPushButton* AddButton(QBoxLayout* row, QWidget* owner, const QString& caption, const QString& objectName);

// Makes each listed column of a grid wide enough for its title and for a
// sample of its usual content ("CALCULAR SALÁRIO", "99.999,99"), measured in
// the grid's own font. The pairs are column and sample.
void FitColumns(QTableView* grid, const QList<QPair<int, QString>>& samples);

// A date field as every screen has it: "__/__/____" typed over, no spin
// arrows, wide enough for the whole date.
QLineEdit* NewDateField(QWidget* parent, const QString& objectName = QString());
// What the operator is told when a typed date is no date.
QString InvalidDateMessage(const QString& typed);

}  // namespace core
