#pragma once

#include "imports/TdmExclusaoFolha.h"

#include "core/TickListModel.h"
#include <QList>

namespace imports {

// The sheet list of the deletion screen: a tick column (" "), the hidden
// sheet code, employee, name and the sheet's bank remittance. A sheet with
// a remittance can never be ticked.
class DeletionListModel : public core::TickListModel<DeletionRow, 5> {
    Q_OBJECT
public:
    enum ColumnIndex { Selec, CodigoFl, FuncionarioFl, NomeFunc, RemessaFl, ColumnCount };
    static_assert(Selec == 0 && ColumnCount == 5, "the tick list's column count");

    using TickListModel::TickListModel;


    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    // A sheet already sent in a bank file is never ticked.
    bool mayTick(const DeletionRow& row) const override { return !row.remitted(); }
};

}  // namespace imports
