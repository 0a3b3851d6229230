/*
 * The grid maps each column by field name to a record-set field. Cells read the stored rows,
 * except the row being edited, which is read from the record set's current buffer. setData
 * converts typed text with valueFromText, posts the row being left (after the screen's check),
 * moves the record set onto the target row and sets the value. refresh() resets the whole view and
 * must follow changes made to the record set outside the model.
 */
#include "payroll/RowEditModel.h"

#include "core/BrFormat.h"
#include "core/RecordSetModel.h"

#include <firebird/Interface.h>

namespace payroll {

RowEditModel::RowEditModel(core::RecordSet& records, QList<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), records_(records), columns_(std::move(columns))
{
}

void RowEditModel::refresh()
{
    beginResetModel();
    endResetModel();
}

int RowEditModel::editingRow() const
{
    switch (records_.state()) {
    case core::RecordSet::State::Insert:
        // The appended row is shown after the stored rows, so its index equals the stored count:
        // with 5 stored rows it is row 5.
        return records_.rowCount();
    case core::RecordSet::State::Edit:
        return records_.recNo();
    default:
        return -1;
    }
}

int RowEditModel::columnOf(const QString& field) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int RowEditModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !records_.isActive())
        return 0;
    // One extra row during an insert holds the appended record.
    return records_.rowCount() + (records_.state() == core::RecordSet::State::Insert ? 1 : 0);
}

int RowEditModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

fb::Value RowEditModel::valueAt(int row, int field) const
{
    // The row being edited shows its unposted values, not the stored copy.
    if (row == editingRow())
        return records_.value(field);
    return records_.valueAt(row, field);
}

QVariant RowEditModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= columns_.size())
        return {};
    const int f = records_.fieldIndex(columns_[index.column()].field);
    if (f < 0)
        return {};
    const fb::Value value = valueAt(index.row(), f);
    switch (role) {
    case Qt::DisplayRole:
        return core::RecordSetModel::displayText(records_.fieldDef(f), value);
    case Qt::EditRole:
        return core::BrFormat::valueText(value);
    case Qt::TextAlignmentRole:
        return value.isNumeric() ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default:
        return {};
    }
}

fb::Value RowEditModel::valueFromText(const core::RecordSet::Field& field, const QString& text, bool* ok)
{
    *ok = true;
    const QString trimmed = text.trimmed();
    // Blank text is accepted (ok stays true) and clears the field.
    if (trimmed.isEmpty())
        return {};
    switch (field.sqlType) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        // Dots are stripped as group separators first, so "1.234" is parsed as 1234.
        const fb::Value v = fb::Value::decimalFromText(QString(trimmed).remove(u'.'), ok);
        if (!*ok)
            return {};
        // Integer columns are brought to scale 0. Scaled columns keep field.scale decimals.
        if (field.scale == 0)
            return fb::Value(v.scaledTo(0));
        return fb::Value::decimal(v.scaledTo(field.scale), field.scale);
    }
    case SQL_TIMESTAMP:
    case SQL_TYPE_DATE: {
        const QDate d = core::BrFormat::parseDate(trimmed);
        *ok = d.isValid();
        // Dates are stored at midnight, also for timestamp columns.
        return *ok ? fb::Value(QDateTime(d, QTime(0, 0))) : fb::Value();
    }
    default:
        // Other types are taken as text, cut to the field's length when it has one.
        return fb::Value(field.length > 0 ? trimmed.left(int(field.length)) : trimmed);
    }
}

bool RowEditModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int f = records_.fieldIndex(columns_[index.column()].field);
    if (f < 0)
        return false;
    bool ok = false;
    // Conversion comes first, so invalid text is refused before any row is posted.
    const fb::Value v = valueFromText(records_.fieldDef(f), value.toString(), &ok);
    if (!ok)
        return false;
    const int editing = editingRow();
    // Typing into another row than the one in edit: the screen's check may veto the move.
    if (editing >= 0 && editing != index.row()) {
        if (postCheck_ && !postCheck_())
            return false;
        // Asked again because the check itself may already have posted or cancelled the row.
        if (editingRow() >= 0)
            records_.post();
        refresh();
    }
    if (records_.state() == core::RecordSet::State::Browse) {
        // An index past the stored rows has no record to move to, so the edit is refused.
        if (index.row() >= records_.rowCount())
            return false;
        records_.moveTo(index.row());
    }
    records_.setValue(f, v);
    // The whole row is signalled, not only the edited cell.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

QVariant RowEditModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section >= columns_.size())
        return {};
    return columns_[section].caption;
}

Qt::ItemFlags RowEditModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Whether a cell is editable depends only on its column definition, not on the record-set
    // state.
    if (index.isValid() && index.column() < columns_.size() && columns_[index.column()].editable)
        f |= Qt::ItemIsEditable;
    return f;
}

}  // namespace payroll
