/*
 * Reads and writes report templates in table REPORTS and their per-data-set sorts in table
 * REPORTS_ORDENACAO over the shared fb::Connection, binding every value as a named parameter.
 * Single reads go through connection_.query and return plain rows or values. writeSortRows and
 * create open an fb::Transaction, prepare their fb::Statement objects against it and commit only
 * after every statement has run. replace is a single execute.
 */
#include "reports/ReportsRepository.h"

#include "platform/firebird/Connection.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

namespace reports {

core::RecordSet ReportsRepository::templatesOf(const QString& screenKey)
{
    return core::RecordSet(connection_.query(
        QStringLiteral("select * from REPORTS where FORMULARIO_RP=:FORM order by DESCRICAO_RP"), {{"FORM", screenKey}}));
}

TemplateRow ReportsRepository::load(int code)
{
    // With no matching row the defaults come back: found false, code 0, empty content and texts,
    // standard 0.
    TemplateRow row;
    const fb::ResultSet rs = connection_.query(
        QStringLiteral("select ARQUIVO_RP, ORDEM_RP, DESCRICAO_RP, PADRAO_RP from REPORTS where CODIGO_RP=:CODIGO"),
        {{"CODIGO", code}});
    if (rs.rows.empty())
        return row;
    row.found = true;
    row.code = code;
    // Columns are read by position in the select list: 0 ARQUIVO_RP, 1 ORDEM_RP, 2 DESCRICAO_RP, 3
    // PADRAO_RP.
    row.content = rs.rows[0][0].toBytes();
    row.order = rs.rows[0][1].toString();
    row.description = rs.rows[0][2].toString();
    row.standard = int(rs.rows[0][3].toInt());
    return row;
}

QByteArray ReportsRepository::loadByFileName(const QString& fileName)
{
    const fb::ResultSet rs = connection_.query(
        QStringLiteral("select ARQUIVO_RP, ORDEM_RP from REPORTS where NOMEARQUIVO_RP=:NOME"), {{"NOME", fileName}});
    return rs.rows.empty() ? QByteArray() : rs.rows[0][0].toBytes();
}

bool ReportsRepository::descriptionExists(const QString& screenKey, const QString& description)
{
    const fb::ResultSet rs = connection_.query(
        QStringLiteral("select count(*) from REPORTS where FORMULARIO_RP=:FORM and DESCRICAO_RP=:DESCRICAO"),
        {{"FORM", screenKey}, {"DESCRICAO", description}});
    // The count is limited to one screen key, so the same description under another FORMULARIO_RP
    // does not count as taken.
    return rs.scalar(0).toInt() > 0;
}

QList<SortRow> ReportsRepository::sortRows(int code)
{
    QList<SortRow> rows;
    const fb::ResultSet rs = connection_.query(QStringLiteral("select *\nfrom REPORTS_ORDENACAO\nwhere COD_REPORTS_RO = "
                                                              ":COD_REPORTS\norder by FRX_USER_NAME_RO"),
                                               {{"COD_REPORTS", code}});
    // The query selects *, so columns are found by name rather than by position. Each row starts
    // with changed false because it matches what is stored.
    const int id = rs.columnIndex("ID_RO"), report = rs.columnIndex("COD_REPORTS_RO"),
              name = rs.columnIndex("FRX_USER_NAME_RO"), sort = rs.columnIndex("ORDENACAO_RO");
    for (const auto& r : rs.rows)
        rows.append({int(r[size_t(id)].toInt()), int(r[size_t(report)].toInt()), r[size_t(name)].toString(),
                     r[size_t(sort)].toString(), false});
    return rows;
}

void ReportsRepository::writeSortRows(QList<SortRow>& rows)
{
    // All inserts and updates share one transaction, so the rows reach the database together at
    // commit.
    fb::Transaction transaction(connection_);
    fb::Statement insert(connection_, transaction,
                         QStringLiteral("insert into REPORTS_ORDENACAO (ID_RO, COD_REPORTS_RO, FRX_USER_NAME_RO, "
                                        "ORDENACAO_RO) values (0, :REPORT, :NOME, :ORDEM) returning ID_RO"));
    fb::Statement update(connection_, transaction,
                         QStringLiteral("update REPORTS_ORDENACAO set ORDENACAO_RO=:ORDEM where ID_RO=:ID"));
    // newIds stays parallel to rows: one entry per row, in the same order, whether the row was
    // inserted, updated or left alone.
    QList<int> newIds;
    for (SortRow& row : rows) {
        // Id 0 marks a row that was never written. It is inserted, and the ID_RO the database
        // stores is read back through returning.
        if (row.id == 0) {
            const fb::ResultSet rs =
                insert.run(transaction, {{"REPORT", row.report}, {"NOME", row.dataSetName}, {"ORDEM", row.sortText}});
            newIds << int(rs.scalar(0).toInt());
        } else {
            // A stored row is updated only when it is changed. Unchanged rows are skipped but
            // still put their id into newIds.
            if (row.changed)
                update.run(transaction, {{"ORDEM", row.sortText}, {"ID", row.id}});
            newIds << row.id;
        }
    }
    transaction.commit();
    // Ids and flags are copied back only after commit returns. If a statement or the commit
    // throws, the caller's rows keep id 0 and their changed flags.
    for (int i = 0; i < rows.size(); ++i) {
        rows[i].id = newIds[i];
        rows[i].changed = false;
    }
}

void ReportsRepository::replace(int code, const QByteArray& content, const QString& order)
{
    // DTALTER_RP gets the server's current timestamp, and the content is bound as a blob.
    connection_.execute(QStringLiteral("update REPORTS set ARQUIVO_RP=:ARQUIVO, ORDEM_RP=:ORDEM, "
                                       "DTALTER_RP=cast('NOW' as timestamp) where CODIGO_RP=:CODIGO"),
                        {{"ARQUIVO", fb::Value::blob(content)}, {"ORDEM", order}, {"CODIGO", code}});
}

int ReportsRepository::create(const QString& screenKey, const QString& description, const QByteArray& content,
                              const QString& order, const QString& user, const QList<SortRow>& sortRows)
{
    fb::Transaction transaction(connection_);
    // gen_id advances generator COD_REPORTS by one and returns the new value, which becomes the
    // template's code inside the same transaction as the insert.
    fb::Statement next(connection_, transaction, QStringLiteral("select gen_id(COD_REPORTS, 1) as COD from RDB$DATABASE"));
    const int code = int(next.run(transaction).scalar(0).toInt());
    // The new row has PADRAO_RP 0 and NOMEARQUIVO_RP null, so loadByFileName never finds it.
    fb::Statement insert(connection_, transaction,
                         QStringLiteral("insert into REPORTS (CODIGO_RP, DESCRICAO_RP, NOMEARQUIVO_RP, ARQUIVO_RP, "
                                        "FORMULARIO_RP, PADRAO_RP, DTALTER_RP, ORDEM_RP, SISTEMA_RP, USUARIO_RP) values "
                                        "(:CODIGO, :DESCRICAO, null, :ARQUIVO, :FORM, 0, cast('NOW' as timestamp), :ORDEM, 8, :USUARIO)"));
    insert.run(transaction, {{"CODIGO", code},
                             {"DESCRICAO", description},
                             {"ARQUIVO", fb::Value::blob(content)},
                             {"FORM", screenKey},
                             {"ORDEM", order},
                             {"USUARIO", user}});
    fb::Statement copy(connection_, transaction,
                       QStringLiteral("INSERT INTO REPORTS_ORDENACAO (ID_RO, COD_REPORTS_RO, FRX_USER_NAME_RO, "
                                      "ORDENACAO_RO) VALUES (0, :CODIGO, :NOME, :ORDEM)"));
    // Only each row's dataSetName and sortText are copied. ID_RO is sent as 0 and COD_REPORTS_RO
    // is set to the new code.
    for (const SortRow& row : sortRows)
        copy.run(transaction, {{"CODIGO", code}, {"NOME", row.dataSetName}, {"ORDEM", row.sortText}});
    transaction.commit();
    return code;
}

}  // namespace reports
