#pragma once

#include <QObject>

#include <functional>

class QTableView;

namespace core {

// Lets the operator switch the ticks of a list: a click on the tick column,
// or Space on any cell of the current row, calls `toggle` with the row. The
// column is drawn from Qt::CheckStateRole but must not be user-checkable,
// or the view would switch a click on the box a second time.
class TickColumn : public QObject {
public:
    TickColumn(QTableView* grid, int column, std::function<void(int row)> toggle);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* grid_;
    std::function<void(int)> toggle_;
};

}  // namespace core
