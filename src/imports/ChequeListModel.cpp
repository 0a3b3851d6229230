/*
 * Gives the cheque export list its cells and column titles: a check box from each row's selected
 * flag, the texts, and the net amount in cents shown as money.
 */
#include "imports/ChequeListModel.h"

#include "core/BrFormat.h"

namespace imports {

QVariant ChequeListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const ChequeRow& row = rows_[index.row()];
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
    // Cents become a decimal with 2 places, so 123450 is shown as 1234.50 in the money format.
    case Valor: return core::BrFormat::money(fb::Value::decimal(row.cents, 2));
    default: return {};
    }
}

QVariant ChequeListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display titles are given; other roles get nothing.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    static const char* const captions[] = {".", "Funcionários", "Competência", "Ordem", "Valor"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(captions[section]) : QVariant();
}

}  // namespace imports
