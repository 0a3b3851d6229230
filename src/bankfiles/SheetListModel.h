/*
 * Table model for the sheet list. It owns the rows, exposes a tick column followed by seven
 * display columns, and signals every change to the rows or ticks through selectionTotalsChanged,
 * so the screen can recompute its totals.
 */
#pragma once

#include "bankfiles/GenerationContext.h"

#include <QAbstractTableModel>
#include <QList>

namespace bankfiles {

// The sheet list of "Geração de Arquivos": a tick column and the sheet's
// code, employee, net pay and bank details.
class SheetListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // ColumnCount equals the number of columns only while it stays the last enumerator.
    enum ColumnIndex { Selec, Id, CodigoFunc, Nome, Valor, Agencia, Conta, Digito, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(QList<SheetRow> rows);
    const QList<SheetRow>& rows() const { return rows_; }
    void setAllSelected(bool selected);
    void toggle(int row);
    qint64 selectedCents() const;
    qint64 totalCents() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void selectionTotalsChanged();

private:
    QList<SheetRow> rows_;
};

}  // namespace bankfiles
