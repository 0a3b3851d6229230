#pragma once

#include "core/RecordSet.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QStyledItemDelegate>

namespace core {

// A grid's view of a record set: one row per record, the chosen fields as
// columns, values shown in the Brazilian formats (money "###,###,###,##0.00",
// dates "dd/mm/yyyy"). Editing writes through to the record set.
class RecordSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Characters a text column holds (its width in the table); no value for
    // other columns.
    static constexpr int MaxLengthRole = Qt::UserRole + 1;

    struct ColumnSpec {
        QString field;
        QString caption;
        bool editable = false;
    };

    explicit RecordSetModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setRecordSet(RecordSet* records);
    // Columns to show; without a list every field is shown under its name.
    void setColumns(const QList<ColumnSpec>& columns);
    // Call after the record set changed outside the model.
    void refresh();

    RecordSet* recordSet() const { return records_; }
    QString fieldAt(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    static QString displayText(const RecordSet::Field& field, const fb::Value& value);

private:
    RecordSet* records_ = nullptr;
    QList<ColumnSpec> columns_;
};

// Editors of a record-set grid that take no more characters than the
// column holds (RecordSetModel::MaxLengthRole).
class FieldLengthDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace core
