/*
 * Shows the batch rows in a four-column grid and takes typed quantities and values back into them.
 * data formats the numbers for display and gives the editor the full text. setData parses what was
 * typed with TdmLancLote's parsers, stores it in the row and emits valuesChanged, or hands a
 * message to the reject handler. setRows also emits valuesChanged, so the total follows a new list
 * as well as each edit.
 */
#include "imports/BatchGridModel.h"

#include "core/BrFormat.h"

namespace imports {

BatchGridModel::BatchGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void BatchGridModel::setRows(QList<BatchRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
    emit valuesChanged();
}

int BatchGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int BatchGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant BatchGridModel::data(const QModelIndex& index, int role) const
{
    // An index past the stored rows gets no data.
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const BatchRow& row = rows_[index.row()];
    // Every column except the name is right-aligned.
    const bool number = index.column() != Nome;
    if (role == Qt::TextAlignmentRole)
        return int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case Codigo:
        return QString::number(row.employee);
    case Nome:
        return row.name;
    case Qtde:
        // The editor gets every stored decimal, so an untouched cell loses none.
        return role == Qt::EditRole ? core::BrFormat::valueText(row.quantity) : core::BrFormat::money(row.quantity);
    case Valor:
        return role == Qt::EditRole ? core::BrFormat::valueText(row.value) : core::BrFormat::money(row.value);
    default:
        return {};
    }
}

bool BatchGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= rows_.size())
        return false;
    const QString text = value.toString();
    BatchRow& row = rows_[index.row()];
    if (index.column() == Qtde || index.column() == Valor) {
        const bool isValue = index.column() == Valor;
        const std::optional<fb::Value> parsed =
            isValue ? TdmLancLote::ParseValue(text) : TdmLancLote::ParseQuantity(text);
        // Without a reject handler, a bad entry is just refused; either way the row keeps its
        // earlier number.
        if (!parsed) {
            if (onReject_)
                onReject_(isValue ? TdmLancLote::InvalidValueMessage(text) : TdmLancLote::InvalidQuantityMessage(text),
                          index);
            return false;
        }
        (isValue ? row.value : row.quantity) = *parsed;
        emit dataChanged(index, index);
        emit valuesChanged();
        return true;
    }
    // Code and name cells refuse edits here, just as flags leaves them uneditable.
    return false;
}

QVariant BatchGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The captions follow the order of ColumnIndex.
    static const char* const captions[] = {"Código", "Nome", "Qtde", "Valor"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(captions[section]) : QVariant();
}

Qt::ItemFlags BatchGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == Qtde || index.column() == Valor)
        f |= Qt::ItemIsEditable;
    return f;
}

}  // namespace imports
