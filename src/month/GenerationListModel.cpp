/*
 * Supplies display data for the generation screen's rows, which the TickListModel base holds. The
 * first column shows a tick state. The other columns show the employee's name and the existing
 * sheet's competence, order and period. Rows with a sheet get a green background.
 */
#include "month/GenerationListModel.h"

#include "core/BrFormat.h"

#include <QColor>

namespace month {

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

QVariant GenerationListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    static const char* const captions[] = {".", "Funcionários", "Competência", "Ordem", "Data Inicial", "Data Final"};
    // A section outside the six columns gets no caption.
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(captions[section]) : QVariant();
}


}  // namespace month
