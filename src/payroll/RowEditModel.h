#pragma once

#include "core/RecordSet.h"

#include <QAbstractTableModel>
#include <QList>

#include <functional>

namespace payroll {

// A grid over a record set whose rows are edited in place without being
// posted at once: typing into a row puts the record set into edit state
// (the row of an append shows after the stored rows), and the row is posted
// only when the screen says so. Moving the edit to another row first asks
// the screen to post the row being edited.
class RowEditModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString caption;
        bool editable = true;
    };

    RowEditModel(core::RecordSet& records, QList<Column> columns, QObject* parent = nullptr);

    // Called before editing moves to another row; false keeps the edit where
    // it is (the screen has told the operator why).
    void setPostCheck(std::function<bool()> check) { postCheck_ = std::move(check); }
    // Call after the record set changed outside the model.
    void refresh();
    // Row in edit or insert state; -1 when browsing.
    int editingRow() const;
    int columnOf(const QString& field) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Typed text to a value for the field's type; ok=false when it is not one.
    static fb::Value valueFromText(const core::RecordSet::Field& field, const QString& text, bool* ok);

private:
    fb::Value valueAt(int row, int field) const;

    core::RecordSet& records_;
    QList<Column> columns_;
    std::function<bool()> postCheck_;
};

}  // namespace payroll
