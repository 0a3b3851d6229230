/*
 * Wraps the main data module's shared record sets for one employee and its dependants, agenda and
 * fixed entries. OpenEmployee fills all four sets for a code in the current company, and the New
 * methods append rows tied to the loaded employee. SaveEmployee checks the fixed entries, posts
 * any open edits, applies the four sets in one transaction and then reloads. DeleteEmployee works
 * on fresh private copies rather than the shared sets, and CancelEmployee drops pending changes.
 */
#include "employees/TdmFuncionario.h"

#include "core/TdmPrinc.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Transaction.h"

#include <QSet>

namespace employees {

namespace {

const QString kCode = QStringLiteral("CODIGO_FU");
const QString kCompany = QStringLiteral("EMPRESA_FU");

// Edit and Insert both leave a row unposted; posting it first puts the row being typed into the
// set before the set is walked or applied.
bool editing(const core::RecordSet& records)
{
    return records.state() == core::RecordSet::State::Edit || records.state() == core::RecordSet::State::Insert;
}

void postIfEditing(core::RecordSet& records)
{
    if (editing(records))
        records.post();
}

// A private copy of a shared set as the database holds it now, with the
// shared set's table and key marking.
core::RecordSet freshCopy(core::TdmPrinc& dm, core::SharedSet set, const fb::Params& params)
{
    const core::SharedSetDefinition& def = core::sharedSetDefinition(set);
    core::RecordSet copy(dm.connection().query(def.select, params));
    // The copy carries the shared set's table and key list, so its removals go to the same table
    // by the same key.
    copy.setTableName(def.table);
    if (!def.keyList.isEmpty())
        copy.setKeyFields(def.keyList);
    return copy;
}

void removeAll(core::RecordSet& records)
{
    // Always removes the first row until none remain, so the loop never depends on where the
    // cursor lands after a remove.
    while (!records.isEmpty()) {
        records.first();
        records.remove();
    }
}

}  // namespace

TdmFuncionario::TdmFuncionario(core::TdmPrinc& dm) : dm_(dm), fixed_(dm) {}

// Read on every call, so each query follows the company currently selected in the main module.
int TdmFuncionario::company() const { return dm_.CurrentCompany; }

core::RecordSet& TdmFuncionario::employee() { return dm_.shared(core::SharedSet::Employee); }
core::RecordSet& TdmFuncionario::dependants() { return dm_.shared(core::SharedSet::Dependants); }
core::RecordSet& TdmFuncionario::agenda() { return dm_.shared(core::SharedSet::EmployeeAgenda); }
core::RecordSet& TdmFuncionario::fixedEntries() { return dm_.shared(core::SharedSet::FixedEntries); }

core::RecordSet& TdmFuncionario::OpenEmployee(int code)
{
    core::RecordSet& records = dm_.openShared(
        core::SharedSet::Employee, {{QStringLiteral("COD"), code}, {QStringLiteral("EMPRESA"), company()}});
    if (records.isEmpty()) {
        records.append();
        records.setValue(kCompany, company());
        records.setValue(kCode, code);
        records.setValue(QStringLiteral("STATUS_FU"), QStringLiteral("A"));
    }
    // The lists are opened with the code asked for even when the employee row was just appended.
    OpenDependents(code, company());
    fixed_.OpenFixedEntries(code, company());
    OpenAgenda(code, company());
    current_ = code;
    return records;
}

bool TdmFuncionario::isNewEmployee()
{
    const core::RecordSet& records = employee();
    if (records.state() == core::RecordSet::State::Insert)
        return true;
    // A row that was posted but not yet applied is no longer in insert state, but the change log
    // still marks it as inserted, so it still counts as new.
    for (const core::RecordSet::LogEntry& entry : records.changeLog())
        if (entry.change == core::RecordSet::Change::Inserted)
            return true;
    return false;
}

int TdmFuncionario::NextEmployeeCode()
{
    // Example: with 57 as the highest code in any company, the next code is 58, even when the
    // current company's highest code is lower.
    return int(dm_.connection()
                   .query(QStringLiteral("select max(f.codigo_fu) as Codigo from funcionario f"))
                   .scalar(0)
                   .toInt())
        + 1;
}

int TdmFuncionario::CountEmployeeSheets(int code)
{
    return int(dm_.connection()
                   .query(QStringLiteral("select count(*) as QTDE from FOLHA\nwhere EMPRESA_FL = :EMPRESA\n"
                                         "and FUNCIONARIO_FL = :FUNC"),
                          {{QStringLiteral("EMPRESA"), company()}, {QStringLiteral("FUNC"), code}})
                   .scalar(0)
                   .toInt());
}

core::RecordSet& TdmFuncionario::OpenDependents(int employee, int company)
{
    return dm_.openShared(core::SharedSet::Dependants,
                          {{QStringLiteral("codFunc"), employee}, {QStringLiteral("EMPRESA"), company}});
}

core::RecordSet& TdmFuncionario::OpenAgenda(int employee, int company)
{
    return dm_.openShared(core::SharedSet::EmployeeAgenda,
                          {{QStringLiteral("CODFUNC"), employee}, {QStringLiteral("EMPRESA"), company}});
}

void TdmFuncionario::NewDependent()
{
    core::RecordSet& records = dependants();
    records.append();
    records.setValue(QStringLiteral("CODIGO_FD"), -1);
    // Code and company are copied from the current employee row, which ties the new dependant to
    // the employee being edited.
    records.setValue(QStringLiteral("CODFUNCIONARIO_FD"), employee().value(kCode));
    records.setValue(QStringLiteral("EMPRESA_FD"), employee().value(kCompany));
}

void TdmFuncionario::NewAgendaEntry()
{
    core::RecordSet& records = agenda();
    records.append();
    records.setValue(QStringLiteral("ID_FA"), 0);
    records.setValue(QStringLiteral("FUNCIONARIO_FA"), employee().value(kCode));
    records.setValue(QStringLiteral("EMPRESA_FA"), employee().value(kCompany));
}

void TdmFuncionario::NewFixedEntry()
{
    fixed_.NewFixedEntry(int(employee().value(kCode).toInt()), int(employee().value(kCompany).toInt()));
}

void TdmFuncionario::SetAgendaDate(const QDate& date)
{
    core::RecordSet& records = agenda();
    records.setValue(QStringLiteral("DIA_FA"), date.day());
    records.setValue(QStringLiteral("MES_FA"), date.month());
    records.setValue(QStringLiteral("ANO_FA"), date.year());
}

void TdmFuncionario::CheckFixedEntries()
{
    core::RecordSet& records = fixedEntries();
    postIfEditing(records);
    const int type = records.fieldIndex(QStringLiteral("TIPOLANC_FL"));
    const int order = records.fieldIndex(QStringLiteral("COMPETENCIA_FL"));
    QSet<QString> seen;
    int row = 0;
    while (row < records.rowCount()) {
        const fb::Value typeValue = records.valueAt(row, type);
        const QString orderCode = records.valueAt(row, order).toString().trimmed();
        // A removed row shifts the next one into the same index, so the loop goes on without
        // advancing. Example: with rows A|01, empty, A|01, row 1 is dropped, the third row becomes
        // row 1 and is found as a duplicate.
        if (typeValue.isNull() || orderCode.isEmpty()) {
            records.moveTo(row);
            records.remove();
            continue;
        }
        // The key joins the type and the trimmed order with '|', so type 5 with order " 01" gives
        // "5|01".
        const QString key = typeValue.toString() + u'|' + orderCode;
        if (seen.contains(key)) {
            // The cursor is left on the duplicate, so the failing row is the current one when the
            // error reaches the caller.
            records.moveTo(row);
            throw payroll::RuleError(QStringLiteral("Já existe um lançamento com esse código"),
                                     QStringLiteral("TIPOLANC_FL"));
        }
        seen.insert(key);
        ++row;
    }
}

void TdmFuncionario::SaveFixedEntries(fb::Transaction& tx)
{
    // The check runs again here because this method can also be called on its own with a caller's
    // transaction.
    CheckFixedEntries();
    fixedEntries().applyIn(tx);
}

void TdmFuncionario::SaveEmployee()
{
    core::RecordSet& records = employee();
    core::RecordSet& depends = dependants();
    core::RecordSet& entries = agenda();
    core::RecordSet& fixed = fixedEntries();
    // This check runs before the try block, so a duplicate throws with nothing written and without
    // the edit() of the handler below.
    CheckFixedEntries();
    postIfEditing(depends);
    postIfEditing(entries);
    postIfEditing(records);
    try {
        // All four sets are applied in this one transaction, and each set's audit entries are
        // written in it before that set's changes.
        fb::Transaction tx(dm_.connection());
        SaveFixedEntries(tx);
        dm_.LogChanges(QStringLiteral("FUNCIONARIO_DEPEND"), depends, &tx);
        depends.applyIn(tx);
        dm_.LogChanges(QStringLiteral("FUNCIONARIO_AGENDA"), entries, &tx);
        entries.applyIn(tx);
        dm_.LogChanges(QStringLiteral("FUNCIONARIO"), records, &tx);
        records.applyIn(tx);
        tx.commit();
    } catch (...) {
        // Still being edited, with every change pending.
        if (!records.isEmpty())
            records.edit();
        throw;
    }
    // Change logs are merged only after the commit, so a failed commit leaves them untouched for
    // another attempt.
    fixed.mergeChangeLog();
    depends.mergeChangeLog();
    entries.mergeChangeLog();
    records.mergeChangeLog();
    OpenEmployee(int(records.value(kCode).toInt()));
}

void TdmFuncionario::DeleteEmployee()
{
    core::RecordSet& records = employee();
    // Code and company are read from the shared row before the copies are made; the shared sets
    // themselves are not touched until the commit succeeds.
    const fb::Value code = records.value(kCode);
    const fb::Value companyCode = records.value(kCompany);
    // One parameter list serves all four selects, which name the employee COD, codFunc or CODFUNC.
    const fb::Params byEmployee{{QStringLiteral("COD"), code}, {QStringLiteral("EMPRESA"), companyCode},
                                {QStringLiteral("codFunc"), code}, {QStringLiteral("CODFUNC"), code}};
    core::RecordSet fixed = freshCopy(dm_, core::SharedSet::FixedEntries, byEmployee);
    core::RecordSet row = freshCopy(dm_, core::SharedSet::Employee, byEmployee);
    core::RecordSet depends = freshCopy(dm_, core::SharedSet::Dependants, byEmployee);
    core::RecordSet entries = freshCopy(dm_, core::SharedSet::EmployeeAgenda, byEmployee);
    // Every row of each copy is removed in memory first; nothing reaches the database until
    // applyIn below.
    for (core::RecordSet* set : {&fixed, &row, &depends, &entries})
        removeAll(*set);

    fb::Transaction tx(dm_.connection());
    dm_.LogChanges(QStringLiteral("FUNCIONARIO_LANCFOLHA"), fixed, &tx);
    fixed.applyIn(tx);
    dm_.LogChanges(QStringLiteral("FUNCIONARIO"), row, &tx);
    row.applyIn(tx);
    dm_.LogChanges(QStringLiteral("FUNCIONARIO_DEPEND"), depends, &tx);
    depends.applyIn(tx);
    dm_.LogChanges(QStringLiteral("FUNCIONARIO_AGENDA"), entries, &tx);
    entries.applyIn(tx);
    tx.commit();

    // The shared sets are closed only after the commit, and the remembered code goes back to 0,
    // its value before any employee is opened.
    for (core::RecordSet* set : {&records, &dependants(), &agenda(), &fixedEntries()})
        set->close();
    current_ = 0;
}

void TdmFuncionario::CancelEmployee()
{
    // Sets that are not active, such as those closed by DeleteEmployee, are skipped.
    for (core::RecordSet* set : {&employee(), &dependants(), &agenda(), &fixedEntries()})
        if (set->isActive())
            set->cancelUpdates();
}

}  // namespace employees
