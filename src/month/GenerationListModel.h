#pragma once

#include "month/TFiltrosGerarFolha.h"

#include "core/TickListModel.h"
#include <QList>

namespace month {

// The employee list of the generation screen: a tick column (".") and the
// employee's existing sheet, if any; rows with a sheet are light green.
class GenerationListModel : public core::TickListModel<GenerationRow, 6> {
    Q_OBJECT
public:
    enum ColumnIndex { Selec, Nome, Competencia, Ordem, DataInicial, DataFinal, ColumnCount };
    static_assert(Selec == 0 && ColumnCount == 6, "the tick list's column count");

    using TickListModel::TickListModel;


    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

};

}  // namespace month
