/*
 * Holds the sheet rows in memory and serves them to item views. setRows replaces the whole list,
 * while ticks change through setAllSelected, toggle or setData. Each of these first emits a reset
 * or dataChanged and then selectionTotalsChanged, so views repaint before the screen reads
 * selectedCents and totalCents again.
 */
#include "bankfiles/SheetListModel.h"

#include "core/BrFormat.h"

namespace bankfiles {

void SheetListModel::setRows(QList<SheetRow> rows)
{
    // A reset is used rather than row inserts because the whole list is swapped; views discard
    // their old indexes.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
    emit selectionTotalsChanged();
}

void SheetListModel::setAllSelected(bool selected)
{
    for (SheetRow& row : rows_)
        row.selected = selected;
    // Skipped on an empty list, where the range would end at row -1.
    if (!rows_.isEmpty())
        emit dataChanged(index(0, Selec), index(rowCount() - 1, Selec));
    emit selectionTotalsChanged();
}

void SheetListModel::toggle(int row)
{
    if (row < 0 || row >= rows_.size())
        return;
    rows_[row].selected = !rows_[row].selected;
    emit dataChanged(index(row, Selec), index(row, Selec));
    emit selectionTotalsChanged();
}

// Totals are summed in qint64 cents, so no rounding builds up; unticked rows add nothing.
qint64 SheetListModel::selectedCents() const
{
    qint64 total = 0;
    for (const SheetRow& row : rows_)
        if (row.selected)
            total += row.cents;
    return total;
}

qint64 SheetListModel::totalCents() const
{
    qint64 total = 0;
    for (const SheetRow& row : rows_)
        total += row.cents;
    return total;
}

// The model is a flat table, so any valid parent has no children.
int SheetListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int SheetListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant SheetListModel::data(const QModelIndex& index, int role) const
{
    // Rejects out-of-range rows, such as an index kept from before a reset.
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const SheetRow& row = rows_[index.row()];
    if (role == Qt::CheckStateRole && index.column() == Selec)
        return row.selected ? Qt::Checked : Qt::Unchecked;
    // Only the amount column is right-aligned. Any other non-display role returns an empty variant
    // from the check below.
    if (role == Qt::TextAlignmentRole && index.column() == Valor)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Id: return row.sheet;
    case CodigoFunc: return row.employee;
    case Nome: return row.name;
    // Cents become a two-decimal value before formatting, so 150075 is shown as the money text for
    // 1500.75.
    case Valor: return core::BrFormat::money(fb::Value::decimal(row.cents, 2));
    case Agencia: return row.branch;
    case Conta: return row.account;
    case Digito: return row.digit;
    default: return {};
    }
}

bool SheetListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != Selec || role != Qt::CheckStateRole)
        return false;
    // Any value other than Qt::Checked, including PartiallyChecked, clears the tick.
    rows_[index.row()].selected = value.toInt() == Qt::Checked;
    emit dataChanged(index, index);
    emit selectionTotalsChanged();
    return true;
}

// Gives text only for horizontal display headers; the tick column's header is a single dot.
QVariant SheetListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Selec: return QStringLiteral(".");
    case Id: return QStringLiteral("Id. Folha");
    case CodigoFunc: return QStringLiteral("Cód Func.");
    case Nome: return QStringLiteral("Nome");
    case Valor: return QStringLiteral("Valor");
    case Agencia: return QStringLiteral("Agência");
    case Conta: return QStringLiteral("Conta");
    case Digito: return QStringLiteral("Dg");
    default: return {};
    }
}

Qt::ItemFlags SheetListModel::flags(const QModelIndex& index) const
{
    // The tick is switched by a click on its column (see the screen).
    return QAbstractTableModel::flags(index);
}

}  // namespace bankfiles
