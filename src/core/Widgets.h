#pragma once

// Small building blocks shared by the screens.

#include <QValidator>

class QAbstractItemModel;
class QBoxLayout;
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

}  // namespace core
