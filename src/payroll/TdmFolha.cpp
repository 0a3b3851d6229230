/*
 * Opens, saves and deletes payroll sheets held in the main module's shared header and line sets.
 * OpenSheet finds the sheet code and loads both sets by it. SaveSheet posts pending edits,
 * replaces the placeholder code -1 on the header and lines with a generated one, and then logs and
 * applies both sets in one transaction. The unique-key violation on the sheet key becomes a
 * RuleError. DeleteSheet locks the stored header, refuses a remitted sheet and removes the lines
 * before the header, all in one transaction with its audit row.
 */
#include "payroll/TdmFolha.h"

#include "core/EmployeeData.h"
#include "core/TdmPrinc.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

namespace payroll {

const QString TdmFolha::kDuplicateSheet =
    QStringLiteral("Já existe uma folha de pagamento deste funcionário para esta competência e ordem, "
                   "gravada por outro usuário. Desista e abra a folha novamente.");
const QString TdmFolha::kRemittedSheet = QStringLiteral("Folha com Remessa de Cobrança gerada não pode ser excluída.");

namespace {

void postIfEditing(core::RecordSet& records)
{
    // Posting first makes the row still being typed part of what gets saved.
    if (records.state() == core::RecordSet::State::Edit || records.state() == core::RecordSet::State::Insert)
        records.post();
}

// The header set holds one row: an Inserted entry in its log means a new sheet.
bool headerIsNew(const core::RecordSet& header)
{
    for (const core::RecordSet::LogEntry& entry : header.changeLog())
        if (entry.change == core::RecordSet::Change::Inserted)
            return true;
    return false;
}

// Locks the stored header for the rest of the transaction: a station that
// regenerates or deletes the sheet waits for us, and a sheet it already
// removed is reported instead of receiving orphan lines.
void lockHeader(fb::Connection& connection, fb::Transaction& tx, int code)
{
    fb::Statement lock(connection, tx,
                       QStringLiteral("select CODIGO_FL, REMESSA_FL from FOLHA where CODIGO_FL = :COD with lock"));
    if (lock.run(tx, {{QStringLiteral("COD"), code}}).rows.empty())
        throw fb::Error(QStringLiteral("Registro não encontrado ou alterado por outro usuário"));
}

bool isDuplicateSheet(const fb::Error& e)
{
    constexpr long kUniqueKeyViolation = 335544665L;  // isc_unique_key_violation
    // Both the error code and the constraint name must match, so other unique violations pass
    // through unchanged.
    return e.hasCode(kUniqueKeyViolation) && e.message().contains(QLatin1String("UQ_FOLHA_EMP_FUNC_COMP"));
}

}  // namespace

int TdmFolha::OpenSheet(int employee, const QString& competence, const QString& order)
{
    const fb::ResultSet found = dm_.connection().query(
        QStringLiteral("select CODIGO_FL from FOLHA\nwhere EMPRESA_FL=:EMP\nand FUNCIONARIO_FL=:FUNC\n"
                       "and COMPETENCIA_FL=:COMPET\nand ORDEM_FL=:ORD"),
        {{QStringLiteral("EMP"), dm_.CurrentCompany},
         {QStringLiteral("FUNC"), employee},
         {QStringLiteral("COMPET"), competence},
         {QStringLiteral("ORD"), order}});
    const int code = int(found.scalar(0).toInt());
    // Both sets are loaded by the same code, so the lines always belong to the loaded header.
    dm_.openShared(core::SharedSet::SheetHeader, {{QStringLiteral("COD"), code}});
    dm_.openShared(core::SharedSet::SheetLines, {{QStringLiteral("COD"), code}});
    return code;
}

int TdmFolha::NewSheetCode()
{
    return int(dm_.connection().query(QStringLiteral("select CODIGO from GEN_COD_FOLHA")).scalar(0).toInt());
}

core::RecordSet& TdmFolha::header() { return dm_.shared(core::SharedSet::SheetHeader); }

core::RecordSet& TdmFolha::lines() { return dm_.shared(core::SharedSet::SheetLines); }

void TdmFolha::SetSheetEmployee(int employee)
{
    core::RecordSet& sheet = header();
    sheet.setValue(QStringLiteral("FUNCIONARIO_FL"), employee);
    const core::TRegDadosFunc data = core::ReadEmployeeData(dm_, employee);
    // NOME_FU is required: an empty name means the employee was not found,
    // and then there is nothing to copy.
    const bool found = !data.name.isEmpty();
    // When the employee is not found, the snapshot fields are cleared rather than kept from a
    // previous employee.
    sheet.setValue(QStringLiteral("SALARIO_BASE_FL"), found ? data.salary.toValue(2) : fb::Value());
    sheet.setValue(QStringLiteral("FUNCAO_FL"),
                   found && !data.functionCode.isEmpty() ? fb::Value(data.functionCode) : fb::Value());
}

int TdmFolha::SaveSheet()
{
    core::RecordSet& sheet = header();
    core::RecordSet& entries = lines();
    postIfEditing(sheet);
    postIfEditing(entries);

    // An empty header gives code 0, which skips renumbering the lines and the lock.
    int code = sheet.isEmpty() ? 0 : int(sheet.value(QStringLiteral("CODIGO_FL")).toInt());
    if (!sheet.isEmpty() && code == kNewSheetCode) {
        // The code is drawn only at save time: a header with -1 gets, say, 1234 and is posted at
        // once, and the loop below gives 1234 to its lines.
        code = NewSheetCode();
        sheet.setValue(QStringLiteral("CODIGO_FL"), code);
        sheet.post();
    }
    if (code > 0) {
        const int field = entries.fieldIndex(QStringLiteral("CODFOLHA_LF"));
        for (int row = 0; row < entries.rowCount(); ++row) {
            const fb::Value current = entries.valueAt(row, field);
            // Lines with a null sheet code are adopted too, so lines added before the header had
            // any code still join the sheet.
            if (current.isNull() || current.toInt() == kNewSheetCode) {
                entries.moveTo(row);
                entries.setValue(field, code);
                entries.post();
            }
        }
    }

    fb::Transaction tx(dm_.connection());
    try {
        // A new header has no stored row yet, so lockHeader would find nothing and throw.
        if (code > 0 && !headerIsNew(sheet))
            lockHeader(dm_.connection(), tx, code);
        dm_.LogChanges(QStringLiteral("FOLHA"), sheet, &tx);
        // The header is applied before its lines, so a new sheet exists before lines that refer to
        // its code are written.
        sheet.applyIn(tx);
        dm_.LogChanges(QStringLiteral("LANCFOLHA"), entries, &tx);
        entries.applyIn(tx);
        tx.commit();
    } catch (const fb::Error& e) {
        // Only the duplicate-sheet case is translated; any other error is rethrown as it is,
        // without a commit.
        if (isDuplicateSheet(e))
            throw RuleError(kDuplicateSheet);
        throw;
    }
    // The change logs are merged only after the commit, so a failed save leaves the changes
    // pending for a retry.
    sheet.mergeChangeLog();
    entries.mergeChangeLog();
    return code;
}

void TdmFolha::DeleteSheet(int code, const QString& auditText)
{
    fb::Connection& connection = dm_.connection();
    fb::Transaction tx(connection);
    const fb::Params params{{QStringLiteral("COD_FOLHA"), code}};
    const fb::ResultSet stored = fb::Statement(connection, tx,
                                               QStringLiteral("select REMESSA_FL from FOLHA where CODIGO_FL = "
                                                              ":COD_FOLHA with lock"))
                                     .run(tx, params);
    // A missing header is not refused here; the deletes below then simply find no rows. Any
    // non-blank REMESSA_FL blocks the deletion.
    if (!stored.rows.empty() && !stored.scalar(0).toString().trimmed().isEmpty())
        throw RuleError(kRemittedSheet);
    // The lines are deleted before the header they refer to.
    fb::Statement(connection, tx, QStringLiteral("DELETE FROM LANCFOLHA F WHERE F.CODFOLHA_LF = :COD_FOLHA"))
        .run(tx, params);
    fb::Statement(connection, tx, QStringLiteral("DELETE FROM FOLHA F WHERE F.CODIGO_FL = :COD_FOLHA")).run(tx, params);
    // The audit row shares the transaction, so it is written only if the deletion commits.
    dm_.WriteAuditLog(QString::number(code), QStringLiteral("FOLHA"), QStringLiteral("EXCLUIDO"),
                      QStringLiteral("EXCLUIDO"), auditText, &tx);
    tx.commit();
}

}  // namespace payroll
