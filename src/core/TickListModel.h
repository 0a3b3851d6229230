#pragma once

#include <QAbstractTableModel>
#include <QList>

#include <utility>

namespace core {

// A list whose column 0 is a tick drawn from Qt::CheckStateRole; `Row` has a
// `bool selected`. The tick is not user-checkable: the screen switches it
// (core::TickColumn), or the view would switch a click on the box twice.
template <typename Row, int Columns>
class TickListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(QList<Row> rows)
    {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    const QList<Row>& rows() const { return rows_; }

    // Ticks every row that may be ticked, or clears every row.
    void setAllSelected(bool selected)
    {
        for (Row& row : rows_)
            row.selected = selected && mayTick(row);
        if (!rows_.isEmpty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
    }
    // Ticks or clears one row; false, with the row left unticked, when it is
    // to be ticked and may not be.
    bool setSelected(int row, bool selected)
    {
        if (row < 0 || row >= rows_.size())
            return false;
        const bool allowed = !selected || mayTick(rows_[row]);
        rows_[row].selected = selected && allowed;
        emit dataChanged(index(row, 0), index(row, 0));
        return allowed;
    }
    void toggle(int row)
    {
        if (row >= 0 && row < rows_.size())
            setSelected(row, !rows_[row].selected);
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : Columns; }

protected:
    virtual bool mayTick(const Row&) const { return true; }

    QList<Row> rows_;
};

}  // namespace core
