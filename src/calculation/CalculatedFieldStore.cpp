/*
 * Manages the calculated-field rows of the current company through the main data module's shared
 * record set. Open or Append loads a row, Edit enters edit state, and Store numbers a new row
 * before applying the changes; Cancel and Delete undo or remove.
 */
#include "calculation/CalculatedFieldStore.h"

#include "core/Dialogs.h"
#include "core/RecordSet.h"
#include "core/TdmPrinc.h"

namespace calculation {

namespace {

using core::RecordSet;
using core::SharedSet;

const QString kCode = QStringLiteral("CODIGO_CC");

}  // namespace

CalculatedFieldStore::CalculatedFieldStore(core::TdmPrinc& dm) : dm_(dm) {}

QString CalculatedFieldStore::deleteQuestion() { return QStringLiteral("Tem certeza que deseja excluir esse campo?"); }

RecordSet& CalculatedFieldStore::records() { return dm_.shared(SharedSet::CalculatedFields); }

bool CalculatedFieldStore::isEditing()
{
    const RecordSet::State state = records().state();
    return state == RecordSet::State::Edit || state == RecordSet::State::Insert;
}

bool CalculatedFieldStore::hasRow() { return records().isActive() && records().rowCount() > 0; }

bool CalculatedFieldStore::Open(int code)
{
    // Refused while a row is in Edit or Insert state, and for codes of 0 or below.
    if (isEditing() || code <= 0)
        return false;
    dm_.openShared(SharedSet::CalculatedFields,
                   {{QStringLiteral("codigo"), code}, {QStringLiteral("empresa"), dm_.CurrentCompany}});
    return records().rowCount() > 0;
}

void CalculatedFieldStore::Append()
{
    // An inactive set is first opened for code 0 so there is a set to append to.
    if (!records().isActive())
        dm_.openShared(SharedSet::CalculatedFields,
                       {{QStringLiteral("codigo"), 0}, {QStringLiteral("empresa"), dm_.CurrentCompany}});
    records().append();
    // Code 0 marks the row as new; Store replaces it.
    records().setValue(kCode, 0);
}

int CalculatedFieldStore::nextCode()
{
    const fb::ResultSet rs = dm_.connection().query(
        QStringLiteral("select first 1 skip 0 cc.codigo_cc from campo_calculado cc\n"
                       "where cc.empresa_cc = :empresa order by cc.codigo_cc desc"),
        {{QStringLiteral("empresa"), dm_.CurrentCompany}});
    // Highest code first, so the one row read is the maximum: codes 1, 2 and 5 give 6.
    return rs.rows.empty() ? 1 : int(rs.scalar(0).toInt()) + 1;
}

int CalculatedFieldStore::Store()
{
    RecordSet& rs = records();
    // Only an edited or inserted row still at code 0 is numbered; the apply runs in every case.
    if (isEditing() && rs.value(kCode).toInt() == 0) {
        rs.setValue(kCode, nextCode());
        rs.setValue(QStringLiteral("EMPRESA_CC"), dm_.CurrentCompany);
    }
    dm_.applyShared(SharedSet::CalculatedFields);
    return int(rs.value(kCode).toInt());
}

bool CalculatedFieldStore::Edit()
{
    if (!hasRow())
        return false;
    records().edit();
    return true;
}

void CalculatedFieldStore::Cancel()
{
    if (!records().isActive())
        return;
    records().cancel();
    records().cancelUpdates();
}

bool CalculatedFieldStore::Delete(QWidget* parent)
{
    if (!core::Dialogs::Confirm(deleteQuestion(), parent))
        return false;
    RecordSet& rs = records();
    // A row never stored, or an empty set, has nothing to delete in the database: the insert is
    // discarded and the call still returns true.
    if (rs.state() == RecordSet::State::Insert || !hasRow()) {
        Cancel();
        return true;
    }
    rs.remove();
    dm_.applyShared(SharedSet::CalculatedFields);
    return true;
}

void CalculatedFieldStore::Close() { records().close(); }

}  // namespace calculation
