#include "imports/ChequeListModel.h"

#include "core/BrFormat.h"

namespace imports {

void ChequeListModel::setRows(QList<ChequeRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void ChequeListModel::setAllSelected(bool selected)
{
    for (ChequeRow& row : rows_)
        row.selected = selected;
    if (!rows_.isEmpty())
        emit dataChanged(index(0, Selec), index(rowCount() - 1, Selec));
}

void ChequeListModel::toggle(int row)
{
    if (row < 0 || row >= rows_.size())
        return;
    rows_[row].selected = !rows_[row].selected;
    emit dataChanged(index(row, Selec), index(row, Selec));
}

int ChequeListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int ChequeListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant ChequeListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const ChequeRow& row = rows_[index.row()];
    // The tick is drawn from the check state but the item is not checkable:
    // the screen switches it on a click, which would otherwise count twice.
    if (role == Qt::CheckStateRole && index.column() == Selec)
        return row.selected ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::TextAlignmentRole && index.column() == Valor)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Nome: return row.name;
    case Competencia: return row.competence;
    case Ordem: return row.order;
    case Valor: return core::BrFormat::money(fb::Value::decimal(row.cents, 2));
    default: return {};
    }
}

QVariant ChequeListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    static const char* const captions[] = {".", "Funcionários", "Competência", "Ordem", "Valor"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(captions[section]) : QVariant();
}

}  // namespace imports
