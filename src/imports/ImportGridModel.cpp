/*
 * Serves a fixed header list, plus whole-grid snapshots of cell texts, to a table view, with a
 * parallel list of flags that marks problem rows for colouring. Rows change only through setRows,
 * which resets the model so attached views re-read everything.
 */
#include "imports/ImportGridModel.h"

namespace imports {

ImportGridModel::ImportGridModel(const QStringList& headers, const Colours& colours, QObject* parent)
    : QAbstractTableModel(parent), headers_(headers), colours_(colours)
{
}

void ImportGridModel::setRows(const QList<QStringList>& cells, const QList<bool>& problems)
{
    beginResetModel();
    // Cells and flags are matched by row index. A flag list shorter than the cells leaves the
    // extra rows unflagged, because value() returns false past its end.
    cells_ = cells;
    problems_ = problems;
    endResetModel();
}

int ImportGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(cells_.size()); }

int ImportGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(headers_.size());
}

QVariant ImportGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= cells_.size())
        return {};
    const bool problem = problems_.value(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:  // the whole of a text the column cuts
        // A row with fewer cells than there are headers shows empty texts in its trailing columns.
        return cells_[index.row()].value(index.column());
    case Qt::TextAlignmentRole:
        return rightAligned_.contains(index.column()) ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    case Qt::BackgroundRole: {
        // Rows without a problem use rightBackground. An invalid colour returns no value, so the
        // view keeps its own.
        const QColor colour = problem ? colours_.problemBackground : colours_.rightBackground;
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    case Qt::ForegroundRole:
        return problem && colours_.problemText.isValid() ? QVariant(colours_.problemText) : QVariant();
    default:
        return {};
    }
}

QVariant ImportGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return headers_.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace imports
