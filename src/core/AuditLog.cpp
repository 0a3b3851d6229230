/*
 * Writes the audit trail of a record set's pending changes, one call of the stored procedure
 * GRAVALOG per logged fact. LogChanges walks the record set's change log: an inserted or deleted
 * row yields one entry with its marker word in the field and both value slots, while a modified
 * row yields one entry per column whose text changed. Each entry is keyed by the text of the row's
 * key columns, taken from a fixed table for known tables or else from the record set's index
 * columns.
 */
#include "core/AuditLog.h"

#include "core/BrFormat.h"
#include "core/RecordSet.h"
#include "platform/firebird/Connection.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QDateTime>
#include <QHash>

#include <vector>

namespace core {

namespace {

const QString kInserted = QStringLiteral("INSERIDO");
const QString kDeleted = QStringLiteral("EXCLUIDO");

const QHash<QString, QStringList>& keyTable()
{
    static const QHash<QString, QStringList> table = {
        {QStringLiteral("FOLHA"), {QStringLiteral("CODIGO_FL")}},
        {QStringLiteral("LANCFOLHA"), {QStringLiteral("CODFOLHA_LF"), QStringLiteral("ORDEM_LF")}},
        {QStringLiteral("FUNCIONARIO"), {QStringLiteral("EMPRESA_FU"), QStringLiteral("CODIGO_FU")}},
        {QStringLiteral("FUNCIONARIO_LANCFOLHA"),
         {QStringLiteral("CODFUNC_FL"), QStringLiteral("TIPOLANC_FL"), QStringLiteral("COMPETENCIA_FL")}},
        {QStringLiteral("FUNCIONARIO_DEPEND"), {QStringLiteral("CODFUNCIONARIO_FD"), QStringLiteral("CODIGO_FD")}},
        {QStringLiteral("TIPOLANC_RESCISAO"), {QStringLiteral("EMPRESA_TR"), QStringLiteral("ID_TR")}},
        {QStringLiteral("TABELA"), {QStringLiteral("NUM_TA"), QStringLiteral("COD_TA")}},
        {QStringLiteral("HORA_EXTRA"),
         {QStringLiteral("EMPRESA_HE"), QStringLiteral("FUNCIONARIO_HE"), QStringLiteral("DATA_HE"),
          QStringLiteral("PERCENTUAL_HE")}},
        {QStringLiteral("TIPOLANC"), {QStringLiteral("CODIGO_TL")}},
    };
    return table;
}

// Joins the key values with "|", e.g. CODFOLHA_LF 12 and ORDEM_LF 3 give "12|3"; a key column
// absent from the record set adds an empty part, keeping the positions.
QString keyText(const RecordSet& records, const QStringList& keys, const std::vector<fb::Value>& values)
{
    QStringList parts;
    for (const QString& key : keys) {
        const int f = records.fieldIndex(key);
        parts << (f < 0 ? QString() : BrFormat::valueText(values[size_t(f)]));
    }
    return parts.join(u'|');
}

}  // namespace

AuditLog::AuditLog(fb::Connection& connection, std::function<QString()> currentUser)
    : connection_(connection), currentUser_(std::move(currentUser)), clock_([] { return QDateTime::currentDateTime(); })
{
}

QStringList AuditLog::keyColumns(const QString& table, const RecordSet& records)
{
    // The name is upper-cased, so "folha" finds FOLHA; an unlisted table falls back to the record
    // set's index fields.
    const auto it = keyTable().find(table.toUpper());
    if (it != keyTable().end())
        return *it;
    return records.indexFieldNames();
}

void AuditLog::LogChanges(const QString& table, const RecordSet& records, fb::Transaction* transaction)
{
    // Without changes nothing is written and the key columns are not even looked up.
    if (records.changeLog().empty())
        return;
    const QStringList keys = keyColumns(table, records);
    std::vector<TRegCamposLog> columns;
    for (const RecordSet::LogEntry& entry : records.changeLog()) {
        switch (entry.change) {
        case RecordSet::Change::Deleted:
            WriteAuditLog(keyText(records, keys, entry.oldValues), table, kDeleted, kDeleted, kDeleted, transaction);
            break;
        case RecordSet::Change::Inserted:
            WriteAuditLog(keyText(records, keys, entry.newValues), table, kInserted, kInserted, kInserted,
                          transaction);
            break;
        case RecordSet::Change::Modified: {
            // A modified row is keyed by its old values, so a change to a key column is logged
            // under the key the row had before.
            const QString key = keyText(records, keys, entry.oldValues);
            // columns is filled in field order on the first modified row, so columns[f] names
            // field f for every later row; each entry refreshes the old text of all columns.
            for (int f = 0; f < records.fieldCount(); ++f) {
                const QString name = records.fieldDef(f).name;
                auto it = std::find_if(columns.begin(), columns.end(),
                                       [&](const TRegCamposLog& c) { return c.campo == name; });
                if (it == columns.end()) {
                    columns.push_back(TRegCamposLog{name, {}, {}, false});
                    it = columns.end() - 1;
                }
                it->valorAntigo = BrFormat::valueText(entry.oldValues[size_t(f)]);
            }
            for (int f = 0; f < records.fieldCount(); ++f) {
                // Only fields assigned in this change are compared, and by their displayed text,
                // so a Decimal rewritten from 12.50 to 12.5 is not logged.
                if (!entry.assigned[size_t(f)])
                    continue;
                const QString newText = BrFormat::valueText(entry.newValues[size_t(f)]);
                auto& column = columns[size_t(f)];
                if (newText != column.valorAntigo) {
                    column.valorAtual = newText;
                    column.alterado = true;
                }
            }
            for (auto& column : columns) {
                if (!column.alterado)
                    continue;
                WriteAuditLog(key, table, column.campo, column.valorAntigo, column.valorAtual, transaction);
                // The flag is cleared after writing so this change is not written again for the
                // next modified row.
                column.alterado = false;
            }
            break;
        }
        }
    }
}

void AuditLog::WriteAuditLog(const QString& key, const QString& table, const QString& field, const QString& oldValue,
                             const QString& newValue, fb::Transaction* transaction)
{
    const QString sql = QStringLiteral(
        "execute procedure GRAVALOG(:CHAVE, :ARQ, :CAMPO, :USUARIO, :DATA, :VRANT, :VRATU)");
    // The key is cut to 30 characters and each value to 100, e.g. a 120-character text keeps its
    // first 100; with no user callback the user is written empty.
    const fb::Params params{
        {QStringLiteral("CHAVE"), key.left(30)},
        {QStringLiteral("ARQ"), table},
        {QStringLiteral("CAMPO"), field},
        {QStringLiteral("USUARIO"), currentUser_ ? currentUser_() : QString()},
        {QStringLiteral("DATA"), clock_()},
        {QStringLiteral("VRANT"), oldValue.left(100)},
        {QStringLiteral("VRATU"), newValue.left(100)},
    };
    // With a transaction the statement is prepared and run inside it, so the log entries commit or
    // roll back with the data; otherwise the connection executes the call on its own.
    if (transaction) {
        fb::Statement statement(connection_, *transaction, sql);
        statement.run(*transaction, params);
    } else {
        connection_.execute(sql, params);
    }
}

}  // namespace core
