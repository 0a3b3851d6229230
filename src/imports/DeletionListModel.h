#pragma once

#include "imports/TdmExclusaoFolha.h"

#include <QAbstractTableModel>
#include <QList>

namespace imports {

// The sheet list of the deletion screen: a tick column (" "), the hidden
// sheet code, employee, name and the sheet's bank remittance. A sheet with
// a remittance can never be ticked.
class DeletionListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum ColumnIndex { Selec, CodigoFl, FuncionarioFl, NomeFunc, RemessaFl, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(QList<DeletionRow> rows);
    const QList<DeletionRow>& rows() const { return rows_; }
    // Ticks every row without a remittance, or clears every row.
    void setAllSelected(bool selected);
    // Ticks or clears one row; false, with the row left unticked, when it
    // is to be ticked and has a remittance.
    bool setSelected(int row, bool selected);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<DeletionRow> rows_;
};

}  // namespace imports
