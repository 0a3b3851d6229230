/*
 * Shows a RecordSet as a flat Qt table: rows are record positions, and columns are the fields
 * listed by setColumns or, without a list, every field in order. Each cell finds its field by name
 * through fieldAt and fieldIndex. It reads through valueAt, so the row being edited shows its
 * buffer, and formats money and dates through BrFormat. A cell edit moves the record set to the
 * row, converts the text by the field's SQL type, then sets and posts it at once, so each accepted
 * edit lands in the change log. The model keeps no copy of the data; changes made elsewhere need
 * refresh().
 */
#include "core/RecordSetModel.h"

#include "core/BrFormat.h"

#include <QLineEdit>

#include <firebird/Interface.h>

namespace core {

void RecordSetModel::setRecordSet(RecordSet* records)
{
    beginResetModel();
    records_ = records;
    endResetModel();
}

void RecordSetModel::setColumns(const QList<ColumnSpec>& columns)
{
    beginResetModel();
    columns_ = columns;
    endResetModel();
}

void RecordSetModel::refresh()
{
    beginResetModel();
    endResetModel();
}

QString RecordSetModel::fieldAt(int column) const
{
    // With column specs, a column past the list yields an empty field name, which fieldIndex does
    // not find, so the cell stays empty.
    if (!columns_.isEmpty())
        return columns_.value(column).field;
    return records_ && column < records_->fieldCount() ? records_->fieldDef(column).name : QString();
}

int RecordSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !records_ ? 0 : records_->rowCount();
}

int RecordSetModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !records_)
        return 0;
    return columns_.isEmpty() ? records_->fieldCount() : int(columns_.size());
}

QString RecordSetModel::displayText(const RecordSet::Field& field, const fb::Value& value)
{
    if (value.isNull())
        return QString();
    // Exact numbers with two decimals are shown as money; a double with scale 2 is not.
    if (field.sqlType != SQL_DOUBLE && field.scale == 2 && value.type() == fb::Value::Type::Decimal)
        return BrFormat::money(value);
    if (value.type() == fb::Value::Type::Timestamp || value.type() == fb::Value::Type::Date)
        return BrFormat::date(value.toDate());
    return BrFormat::valueText(value);
}

QVariant RecordSetModel::data(const QModelIndex& index, int role) const
{
    if (!records_ || !index.isValid())
        return {};
    const int f = records_->fieldIndex(fieldAt(index.column()));
    if (f < 0)
        return {};
    const fb::Value value = records_->valueAt(index.row(), f);
    switch (role) {
    case Qt::DisplayRole:
        return displayText(records_->fieldDef(f), value);
    case Qt::EditRole:
        // Decimals are edited as plain value text rather than in the money form the cell shows.
        return value.type() == fb::Value::Type::Decimal ? QVariant(BrFormat::valueText(value))
                                                        : QVariant(displayText(records_->fieldDef(f), value));
    case Qt::TextAlignmentRole:
        return value.isNumeric() ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case MaxLengthRole: {
        const RecordSet::Field& field = records_->fieldDef(f);
        const bool text = field.sqlType == SQL_VARYING || field.sqlType == SQL_TEXT;
        // Only fixed and varying text columns with a known length report one. Other columns return
        // no value, so the delegate leaves their editor unlimited.
        return text && field.length > 0 ? QVariant(int(field.length)) : QVariant();
    }
    default:
        return {};
    }
}

QWidget* FieldLengthDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    const QVariant length = index.data(RecordSetModel::MaxLengthRole);
    // Only line-edit editors get the limit; other editors are returned unchanged.
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && length.isValid())
        line->setMaxLength(length.toInt());
    return editor;
}

bool RecordSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!records_ || !index.isValid() || role != Qt::EditRole)
        return false;
    const int f = records_->fieldIndex(fieldAt(index.column()));
    if (f < 0)
        return false;
    // The edit targets the edited row. setValue then opens that row for editing, and post commits
    // it straight into the change log.
    records_->moveTo(index.row());
    const QString text = value.toString();
    const RecordSet::Field& field = records_->fieldDef(f);
    fb::Value v;
    // Empty text stores null, whatever the column type.
    if (text.isEmpty()) {
        v = fb::Value();
    } else if (field.sqlType == SQL_SHORT || field.sqlType == SQL_LONG || field.sqlType == SQL_INT64) {
        bool ok = false;
        // Dots are dropped as thousands separators before parsing, so "1.234" becomes "1234".
        v = fb::Value::decimalFromText(QString(text).remove(u'.'), &ok);
        // Text that does not parse returns false, and the cell keeps its old value.
        if (!ok)
            return false;
    } else if (field.sqlType == SQL_TIMESTAMP || field.sqlType == SQL_TYPE_DATE) {
        const QDate d = BrFormat::parseDate(text);
        if (!d.isValid())
            return false;
        v = fb::Value(d);
    } else {
        // Text longer than the column would only fail on saving.
        const bool textColumn = field.sqlType == SQL_VARYING || field.sqlType == SQL_TEXT;
        if (textColumn && field.length > 0 && text.size() > qsizetype(field.length))
            return false;
        v = fb::Value(text);
    }
    records_->setValue(f, v);
    // Each accepted cell is posted at once, so the grid never leaves the record set in Edit.
    records_->post();
    emit dataChanged(index, index);
    return true;
}

QVariant RecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    if (!columns_.isEmpty())
        return columns_.value(section).caption;
    return fieldAt(section);
}

Qt::ItemFlags RecordSetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // A cell is editable only when its column spec is marked editable; the all-fields view is
    // read-only.
    if (!columns_.isEmpty() && columns_.value(index.column()).editable)
        f |= Qt::ItemIsEditable;
    return f;
}

}  // namespace core
