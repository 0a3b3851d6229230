/*
 * Shows the EntryLine list of a TdmLancFolha as a seven-column Qt table. Every call reads
 * sheet_.lines(), so the model keeps no copy of the lines. Typed text is parsed from Brazilian
 * formats and passed to the sheet's setters, which may throw. A thrown RuleError or other
 * exception goes to the optional handler and the edit is refused. An accepted edit repaints every
 * cell and emits linesChanged so totals can be recomputed. Callers use refresh after lines are
 * added or removed and touchAll after values change in place.
 */
#include "month/EntryGridModel.h"

#include "core/BrFormat.h"
#include "month/TdmLancFolha.h"
#include "payroll/RuleError.h"

namespace month {

namespace {

// Both arrays are indexed by ColumnIndex, so their order must follow the enum. kFields also names
// the cell in errors raised from setData.
const char* const kFields[] = {"TIPO", "DESCTIPO", "QTDE", "DATA", "CREDITO", "DEBITO", "DESC"};
const char* const kCaptions[] = {"Tipo", "Descrição", "Qtde", "Data", "Crédito", "Débito", "Histórico"};

QString moneyText(core::Currency value) { return core::BrFormat::money(value.toValue()); }

}  // namespace

EntryGridModel::EntryGridModel(TdmLancFolha& sheet, QObject* parent) : QAbstractTableModel(parent), sheet_(sheet) {}

// The comparison ignores case, so "qtde" gives Qtde (2).
int EntryGridModel::columnOf(const QString& field)
{
    for (int i = 0; i < ColumnCount; ++i)
        if (field.compare(QLatin1String(kFields[i]), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void EntryGridModel::refresh()
{
    // An empty reset makes views read the row count from the sheet again, which is all that is
    // needed after lines are added or removed.
    beginResetModel();
    endResetModel();
}

void EntryGridModel::touchAll()
{
    // Skipped on an empty grid, where rowCount() - 1 would give row -1.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

int EntryGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(sheet_.lines().size());
}

int EntryGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant EntryGridModel::data(const QModelIndex& index, int role) const
{
    // The row is checked against the live line list, which can shrink without a reset of the
    // model.
    if (!index.isValid() || index.row() >= int(sheet_.lines().size()))
        return {};
    const EntryLine& line = sheet_.lines()[size_t(index.row())];
    if (role == Qt::TextAlignmentRole) {
        // Tipo, Qtde, Crédito and Débito are right-aligned. Every other column gets no alignment
        // value.
        const bool number = index.column() == Tipo || index.column() == Qtde || index.column() == Credito
                            || index.column() == Debito;
        return number ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const bool edit = role == Qt::EditRole;
    switch (index.column()) {
    case Tipo:
        // Type 0 on a line whose type was never edited shows as blank. Any other type is
        // zero-padded to two digits, so 5 shows "05" and a typed 0 shows "00".
        return line.type == 0 && !line.typeChanged ? QString() : QStringLiteral("%1").arg(line.type, 2, 10, QLatin1Char('0'));
    case DescTipo:
        return line.typeDescription;
    case Qtde:
        return core::BrFormat::valueText(fb::Value(line.quantity));
    case Data:
        return core::BrFormat::date(line.date);
    case Credito:
        // The editor gets the bare number and the display gets the money format, so an edit starts
        // from parseable text.
        return edit ? core::BrFormat::valueText(line.credit.toValue()) : moneyText(line.credit);
    case Debito:
        return edit ? core::BrFormat::valueText(line.debit.toValue()) : moneyText(line.debit);
    case Desc:
        return line.text;
    default:
        return {};
    }
}

bool EntryGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // DescTipo is refused here because flags leaves it without ItemIsEditable.
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString text = value.toString().trimmed();
    const int row = index.row();
    try {
        switch (index.column()) {
        case Tipo: {
            bool ok = false;
            const int type = text.toInt(&ok);
            if (!ok)
                return false;
            sheet_.SetType(row, type);
            break;
        }
        case Qtde: {
            bool ok = true;
            // Empty text sets the quantity to zero instead of failing.
            const double q = text.isEmpty() ? 0.0 : core::BrFormat::parseNumber(text, &ok);
            if (!ok)
                return false;
            sheet_.SetQuantity(row, q);
            break;
        }
        case Data: {
            const QDate date = core::BrFormat::parseDate(text);
            if (!date.isValid())
                return false;
            sheet_.SetDate(row, date);
            break;
        }
        case Credito:
        case Debito: {
            bool ok = true;
            // Dots are dropped as thousands separators, so "1.234,56" is parsed as "1234,56".
            // Empty text means zero with two decimals.
            const fb::Value amount = text.isEmpty() ? fb::Value::decimal(0, 2)
                                                    : fb::Value::decimalFromText(QString(text).remove(u'.'), &ok);
            if (!ok)
                return false;
            const core::Currency money = core::Currency::fromValue(amount);
            if (index.column() == Credito)
                sheet_.SetCredit(row, money);
            else
                sheet_.SetDebit(row, money);
            break;
        }
        case Desc:
            // Histórico stores the value untrimmed, unlike the parsed columns.
            sheet_.SetText(row, value.toString());
            break;
        default:
            return false;
        }
    } catch (const payroll::RuleError& e) {
        // Every cell is repainted from the sheet even when the change is refused, so the view
        // shows what the sheet holds.
        touchAll();
        if (onRuleError_)
            onRuleError_(e, sheet_.editingRow());
        return false;
    } catch (const std::exception& e) {
        // A calculation or database error behind the typed value: the value
        // stays as typed, the message names the cell.
        touchAll();
        if (onRuleError_)
            onRuleError_(payroll::RuleError(QString::fromUtf8(e.what()), QLatin1String(kFields[index.column()])), row);
        return false;
    }
    touchAll();
    // Only an accepted edit signals that totals are due.
    emit linesChanged();
    return true;
}

QVariant EntryGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    return QString::fromUtf8(kCaptions[section]);
}

Qt::ItemFlags EntryGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Every column except DescTipo is editable.
    if (index.isValid() && index.column() != DescTipo)
        f |= Qt::ItemIsEditable;
    return f;
}

}  // namespace month
