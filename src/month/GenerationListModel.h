#pragma once

#include "month/TFiltrosGerarFolha.h"

#include <QAbstractTableModel>
#include <QList>

namespace month {

// The employee list of the generation screen: a tick column (".") and the
// employee's existing sheet, if any; rows with a sheet are light green.
class GenerationListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum ColumnIndex { Selec, Nome, Competencia, Ordem, DataInicial, DataFinal, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(QList<GenerationRow> rows);
    const QList<GenerationRow>& rows() const { return rows_; }
    void setAllSelected(bool selected);
    // The tick is drawn from Qt::CheckStateRole but is not user-checkable:
    // the screen switches it on a click or Space, and a checkable item would
    // be switched a second time by the view on a click on the box itself.
    void toggle(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<GenerationRow> rows_;
};

}  // namespace month
