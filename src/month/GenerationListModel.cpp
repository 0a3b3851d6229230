#include "month/GenerationListModel.h"

#include "core/BrFormat.h"

#include <QColor>

namespace month {

void GenerationListModel::setRows(QList<GenerationRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void GenerationListModel::setAllSelected(bool selected)
{
    for (GenerationRow& row : rows_)
        row.selected = selected;
    if (!rows_.isEmpty())
        emit dataChanged(index(0, Selec), index(rowCount() - 1, Selec));
}

void GenerationListModel::toggle(int row)
{
    if (row < 0 || row >= rows_.size())
        return;
    rows_[row].selected = !rows_[row].selected;
    emit dataChanged(index(row, Selec), index(row, Selec));
}

int GenerationListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int GenerationListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant GenerationListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const GenerationRow& row = rows_[index.row()];
    if (role == Qt::BackgroundRole)
        return row.sheetCode > 0 || row.hasSheet() ? QVariant(QColor(128, 255, 128)) : QVariant();
    if (role == Qt::CheckStateRole && index.column() == Selec)
        return row.selected ? Qt::Checked : Qt::Unchecked;
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Nome: return row.name;
    case Competencia: return row.competence;
    case Ordem: return row.order;
    case DataInicial: return core::BrFormat::date(row.periodStart);
    case DataFinal: return core::BrFormat::date(row.periodEnd);
    default: return {};
    }
}

bool GenerationListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != Selec || role != Qt::CheckStateRole)
        return false;
    rows_[index.row()].selected = value.toInt() == Qt::Checked;
    emit dataChanged(index, index);
    return true;
}

QVariant GenerationListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    static const char* const captions[] = {".", "Funcionários", "Competência", "Ordem", "Data Inicial", "Data Final"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(captions[section]) : QVariant();
}


}  // namespace month
