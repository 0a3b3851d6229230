#include "core/Search.h"

#include "platform/firebird/Connection.h"

namespace core {

SearchRequest SearchRequest::companies()
{
    SearchRequest request;
    request.title = QStringLiteral("Selecionar Empresa");
    request.table = QStringLiteral("EMPRESA");
    request.columns = {QStringLiteral("CODIGO_EM"), QStringLiteral("NOME_EM")};
    request.searchColumn = QStringLiteral("NOME_EM");
    return request;
}

QString SearchSql(const SearchRequest& request)
{
    QStringList lines;
    lines << QStringLiteral("select ") + request.columns.join(QStringLiteral(", "));
    lines << QStringLiteral("from ") + request.table;
    lines << QStringLiteral("where ") + request.searchColumn + QStringLiteral(" like :TEXTO");
    lines << request.extraConditions;
    if (!request.tableNumber.isEmpty())
        lines << QStringLiteral("and NUM_TA = :NUM_TA");
    if (!request.companyColumn.isEmpty())
        lines << QStringLiteral("and ") + request.companyColumn + QStringLiteral(" = :EMPRESA");
    lines << QStringLiteral("order by ") + request.searchColumn;
    return lines.join(u'\n');
}

RecordSet Search(fb::Connection& connection, const SearchRequest& request, const QString& typedText, int company)
{
    fb::Params params;
    // "like" with the typed text as the pattern's start: the operator's own
    // "%" and "_" work as wildcards, and without an escape character a
    // backslash is an ordinary character. The text stays a bound parameter.
    const QString sql = SearchSql(request);
    params.set(QStringLiteral("TEXTO"), typedText + u'%');
    if (!request.tableNumber.isEmpty())
        params.set(QStringLiteral("NUM_TA"), request.tableNumber);
    if (!request.companyColumn.isEmpty())
        params.set(QStringLiteral("EMPRESA"), company);
    RecordSet records(connection.query(sql, params));
    records.setTableName(request.table);
    return records;
}

}  // namespace core
