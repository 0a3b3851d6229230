/*
 * Turns a click on the tick column, or Space on the current row, into a call of the toggle
 * callback; as a child of the grid it is destroyed with it.
 */
#include "core/TickColumn.h"

#include <QKeyEvent>
#include <QTableView>

namespace core {

TickColumn::TickColumn(QTableView* grid, int column, std::function<void(int row)> toggle)
    : QObject(grid), grid_(grid), toggle_(std::move(toggle))
{
    connect(grid, &QTableView::clicked, this, [this, column](const QModelIndex& index) {
        if (index.column() == column)
            toggle_(index.row());
    });
    grid->installEventFilter(this);
}

bool TickColumn::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            if (grid_->currentIndex().isValid())
                toggle_(grid_->currentIndex().row());
            // Space is consumed even when there is no current row, so the view never acts on it.
            return true;
        }
    }
    return false;
}

}  // namespace core
