#pragma once

#include "imports/TdmExportaCheque.h"

#include "core/TickListModel.h"

#include <QList>

namespace imports {

// The sheet list of the cheque export: a tick column (".") drawn as a check
// box, the employee's name, competence, order and net amount.
class ChequeListModel : public core::TickListModel<ChequeRow, 5> {
    Q_OBJECT
public:
    enum ColumnIndex { Selec, Nome, Competencia, Ordem, Valor, ColumnCount };
    static_assert(Selec == 0 && ColumnCount == 5, "the tick list's column count");

    using TickListModel::TickListModel;


    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

};

}  // namespace imports
