/*
 * Gives the sheet deletion list its cells and titles: a check box from each row's selected flag,
 * the sheet and employee codes right-aligned, the name and the remittance.
 */
#include "imports/DeletionListModel.h"

namespace imports {

QVariant DeletionListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const DeletionRow& row = rows_[index.row()];
    // The tick is drawn here but toggled by the screen, which tells the
    // operator why a remitted sheet stays unticked.
    if (role == Qt::CheckStateRole && index.column() == Selec)
        return row.selected ? Qt::Checked : Qt::Unchecked;
    // Only the two code columns are right-aligned; the name and remittance use the view's default.
    if (role == Qt::TextAlignmentRole && (index.column() == FuncionarioFl || index.column() == CodigoFl))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case CodigoFl: return row.sheet;
    case FuncionarioFl: return row.employee;
    case NomeFunc: return row.name;
    case RemessaFl: return row.remittance;
    default: return {};
    }
}

QVariant DeletionListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    // The tick column's title is a blank, and the titles follow the order of the column enum.
    static const char* const captions[] = {" ", "Código", "Funcionário", "Nome", "Remessa"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(captions[section]) : QVariant();
}

}  // namespace imports
