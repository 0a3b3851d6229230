#pragma once

#include "imports/TdmLancLote.h"

#include <QAbstractTableModel>

#include <functional>

namespace imports {

// The batch list as a grid: "Código" and "Nome" read-only, "Qtde" and
// "Valor" typed over. Text that is no number is refused through the reject
// handler and the cell keeps what it had.
class BatchGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum ColumnIndex { Codigo, Nome, Qtde, Valor, ColumnCount };

    explicit BatchGridModel(QObject* parent = nullptr);

    void setRejectHandler(std::function<void(const QString& message, const QModelIndex& cell)> handler)
    {
        onReject_ = std::move(handler);
    }
    void setRows(QList<BatchRow> rows);
    QList<BatchRow>& rows() { return rows_; }
    const QList<BatchRow>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // A value or quantity changed: the total is due.
    void valuesChanged();

private:
    QList<BatchRow> rows_;
    std::function<void(const QString&, const QModelIndex&)> onReject_;
};

}  // namespace imports
