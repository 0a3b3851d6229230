/*
 * Keeps the entry types in the shared EntryTypes set: opening, numbering, checking, saving and
 * deleting them. A new code comes from the highest stored code below 900, with unsaved rows
 * counted too. A row's side is checked to be "C" or "D" before it is posted. Saving and deleting
 * both end in applyShared on TIPOLANC; deletion first checks that no sheet line or fixed entry
 * uses the type.
 */
#include "payroll/TdmTipoLanc.h"

#include "core/TdmPrinc.h"
#include "payroll/RuleError.h"

namespace payroll {

const QString TdmTipoLanc::kTypeInUse = QStringLiteral(
    "Exclusão não permitida. Este tipo de lançamento é usado em lançamentos de folha ou em lançamentos fixos "
    "de funcionários.");

namespace {

const QString kTable = QStringLiteral("TIPOLANC");
const QString kDebCred = QStringLiteral("DEBCRED_TL");

bool editing(const core::RecordSet& records)
{
    return records.state() == core::RecordSet::State::Edit || records.state() == core::RecordSet::State::Insert;
}

}  // namespace

core::RecordSet& TdmTipoLanc::OpenEntryTypes() { return dm_.openShared(core::SharedSet::EntryTypes); }

core::RecordSet& TdmTipoLanc::records() { return dm_.shared(core::SharedSet::EntryTypes); }

int TdmTipoLanc::NextEntryTypeCode()
{
    const fb::ResultSet rs = dm_.connection().query(
        QStringLiteral("select max(CODIGO_TL) from TIPOLANC where CODIGO_TL < :LIMITE"),
        {{QStringLiteral("LIMITE"), kFirstSystemCode}});
    qint64 highest = rs.scalar(0).toInt();
    // Types added on this screen but not saved yet count too.
    const core::RecordSet& types = dm_.shared(core::SharedSet::EntryTypes);
    const int field = types.fieldIndex(QStringLiteral("CODIGO_TL"));
    // Unsaved rows count too: with 41 stored and an unsaved 42 the result is 43. A row with code
    // 950 is ignored.
    for (int row = 0; field >= 0 && row < types.rowCount(); ++row) {
        const qint64 code = types.valueAt(row, field).toInt();
        if (code < kFirstSystemCode && code > highest)
            highest = code;
    }
    return int(highest) + 1;
}

void TdmTipoLanc::NewEntryType()
{
    core::RecordSet& types = records();
    if (!types.isActive())
        OpenEntryTypes();
    // The pending row is checked and posted first, so its code counts in the numbering; an invalid
    // side throws before anything is appended.
    PostEntryType();
    const int code = NextEntryTypeCode();
    types.append();
    types.setValue(QStringLiteral("CODIGO_TL"), code);
}

void TdmTipoLanc::CheckDebitCredit(const core::RecordSet& types)
{
    const QString side = types.value(kDebCred).toString();
    // Exact comparison, so "c" or " C" is refused.
    if (side != QLatin1String("C") && side != QLatin1String("D"))
        throw RuleError(QStringLiteral("Informe D para débito e C para crédito."), kDebCred);
}

void TdmTipoLanc::PostEntryType()
{
    core::RecordSet& types = records();
    if (!editing(types))
        return;
    CheckDebitCredit(types);
    types.post();
}

void TdmTipoLanc::SaveEntryTypes()
{
    PostEntryType();
    dm_.applyShared(core::SharedSet::EntryTypes, kTable);
}

void TdmTipoLanc::DeleteEntryType()
{
    core::RecordSet& types = records();
    // A row that was never saved is just cancelled; there is nothing in the database to check or
    // delete.
    if (types.state() == core::RecordSet::State::Insert) {
        types.cancel();
        return;
    }
    if (types.isEmpty())
        return;
    // Lines and fixed entries would lose their type (and their side).
    const fb::ResultSet used = dm_.connection().query(
        QStringLiteral("select (select count(*) from LANCFOLHA where TIPOLANC_LF = :CODIGO),\n"
                       "(select count(*) from FUNCIONARIO_LANCFOLHA where TIPOLANC_FL = :CODIGO)\n"
                       "from RDB$DATABASE"),
        {{QStringLiteral("CODIGO"), types.value(QStringLiteral("CODIGO_TL"))}});
    // Either count above zero blocks the deletion.
    if (!used.rows.empty() && (used.rows[0][0].toInt() > 0 || used.rows[0][1].toInt() > 0))
        throw RuleError(kTypeInUse);
    types.remove();
    // Applied at once instead of waiting for SaveEntryTypes.
    dm_.applyShared(core::SharedSet::EntryTypes, kTable);
}

}  // namespace payroll
