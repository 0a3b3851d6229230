#pragma once

#include "imports/TdmExportaCheque.h"

#include <QAbstractTableModel>
#include <QList>

namespace imports {

// The sheet list of the cheque export: a tick column (".") drawn as a check
// box, the employee's name, competence, order and net amount.
class ChequeListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum ColumnIndex { Selec, Nome, Competencia, Ordem, Valor, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(QList<ChequeRow> rows);
    const QList<ChequeRow>& rows() const { return rows_; }
    void setAllSelected(bool selected);
    void toggle(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<ChequeRow> rows_;
};

}  // namespace imports
