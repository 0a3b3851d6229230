#pragma once

#include <QAbstractTableModel>

#include <functional>

namespace termination {

class TdmRescisao;

// The items grid of the termination screen: "Codigo", "Descrição", "Qtde",
// "Valor", "D/C". Each change goes straight to the data module.
class ItemGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Codigo, Descricao, Qtde, Valor, DC, ColumnCount };

    ItemGridModel(TdmRescisao& dm, QObject* parent = nullptr);

    // Whether cells can be edited now (the screen's item phase).
    void setEditable(bool on) { editable_ = on; }
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void totalChanged();

private:
    TdmRescisao& dm_;
    bool editable_ = false;
};

}  // namespace termination
