/*
 * Presents the termination items held in the data module's items record set as a five-column Qt
 * table. Each cell is read straight from the record set by row and field name, and each edit goes
 * back through the data module's item setters. An edit is accepted only when the model has been
 * made editable and the data module is in editing mode. After a successful edit the whole row is
 * reported changed and totalChanged is emitted so the screen can show the new total. refresh
 * resets the model after the data module replaces or reloads its items.
 */
#include "termination/ItemGridModel.h"

#include "core/BrFormat.h"
#include "termination/TdmRescisao.h"

namespace termination {

namespace {

// Field names of RESCISAO_ITENS that the cells read; they are the same names the data module uses
// when it writes the items.
const QString kType = QStringLiteral("IDTIPOLANC_RI");
const QString kQuantity = QStringLiteral("QTDE_RI");
const QString kValue = QStringLiteral("VALOR_RI");
const QString kSide = QStringLiteral("DEBCRED_RI");

}  // namespace

ItemGridModel::ItemGridModel(TdmRescisao& dm, QObject* parent) : QAbstractTableModel(parent), dm_(dm) {}

void ItemGridModel::refresh()
{
    // An empty reset makes views query every row again, which is needed because the data module
    // can replace all items at once, as CalculateTermination does.
    beginResetModel();
    endResetModel();
}

int ItemGridModel::rowCount(const QModelIndex& parent) const
{
    // When no termination is loaded the items set is closed, and the grid shows no rows instead of
    // reading an inactive set.
    if (parent.isValid() || !dm_.items().isActive())
        return 0;
    return dm_.items().rowCount();
}

int ItemGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant ItemGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const core::RecordSet& items = dm_.items();
    // Looks up the field position by name on each call and reads the value at this row.
    auto value = [&](const QString& field) { return items.valueAt(index.row(), items.fieldIndex(field)); };
    const int type = int(value(kType).toInt());
    if (role == Qt::TextAlignmentRole)
        return (index.column() == Qtde || index.column() == Valor) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                                    : QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case Codigo:
        // Type 0 is an item without a type, as AppendItem creates it; display shows a blank code
        // while the editor still gets "0".
        return type == 0 && role == Qt::DisplayRole ? QString() : QString::number(type);
    case Descricao: {
        const ItemType* t = dm_.typeById(type);
        // The description column edits the type code as well: its editor receives the number, and
        // setData handles both columns the same way.
        if (role == Qt::EditRole)
            return QString::number(type);
        return t ? t->description : QString();
    }
    case Qtde:
        // Display uses the money format, while EditRole gives a plain two-decimal number so the
        // editor's text can go back through parseNumber.
        return role == Qt::DisplayRole ? core::BrFormat::money(value(kQuantity).toDouble())
                                       : core::BrFormat::number(value(kQuantity).toDouble(), 2);
    case Valor:
        return role == Qt::DisplayRole ? core::BrFormat::money(value(kValue).toDouble())
                                       : core::BrFormat::number(value(kValue).toDouble(), 2);
    case DC:
        return value(kSide).toString().trimmed();
    default:
        return {};
    }
}

bool ItemGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Checking flags here keeps setData calls made outside a view under the same editable rule the
    // view follows.
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString text = value.toString().trimmed();
    const int row = index.row();
    switch (index.column()) {
    case Codigo:
    case Descricao: {
        bool ok = false;
        const int type = text.toInt(&ok);
        // Codes that are not numbers or not among the company's loaded types are refused.
        if (!ok || !dm_.typeById(type))
            return false;
        dm_.SetItemType(row, type);
        break;
    }
    case Qtde:
    case Valor: {
        bool ok = false;
        const double number = core::BrFormat::parseNumber(text, &ok);
        // Negative quantities and values are refused; whether an amount adds or subtracts comes
        // from the D/C column.
        if (!ok || number < 0)
            return false;
        if (index.column() == Qtde)
            dm_.SetItemQuantity(row, number);
        else
            dm_.SetItemValue(row, number);
        break;
    }
    case DC: {
        const QString side = text.toUpper();
        // Input is upper-cased first, so " d " is accepted as "D"; anything other than C or D is
        // refused.
        if (side != QLatin1String("C") && side != QLatin1String("D"))
            return false;
        dm_.SetItemSide(row, side);
        break;
    }
    default:
        return false;
    }
    // The whole row is signalled because setting the type also rewrites the D/C column.
    emit dataChanged(this->index(row, 0), this->index(row, ColumnCount - 1));
    emit totalChanged();
    return true;
}

QVariant ItemGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    static const char* const captions[] = {"Codigo", "Descrição", "Qtde", "Valor", "D/C"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(captions[section]) : QVariant();
}

Qt::ItemFlags ItemGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Both conditions must hold: the screen must be in its item phase and the data module must be
    // editing.
    if (editable_ && dm_.isEditing())
        f |= Qt::ItemIsEditable;
    return f;
}

}  // namespace termination
