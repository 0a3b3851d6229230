/*
 * Builds and runs the employee search. Each filter part that is set adds one condition to the
 * statement and binds one parameter, so sql and run must test the filter the same way.
 */
#include "employees/EmployeeSearch.h"

#include "platform/firebird/Connection.h"

#include <QStringList>

namespace employees {

QString EmployeeSearch::containsPattern(const QString& text)
{
    QString escaped;
    for (QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    // For "5%_A" the result is "%5\%\_A%", which matches the escape character the statement
    // declares.
    return u'%' + escaped + u'%';
}

QString EmployeeSearch::sql(const Filter& filter)
{
    QStringList conditions;
    if (!filter.name.isEmpty())
        conditions << QStringLiteral(" nome_fu like :NOME escape '\\'");
    if (!filter.status.isEmpty())
        conditions << QStringLiteral(" status_fu = :STATUS");
    if (filter.company > 0)
        conditions << QStringLiteral(" empresa_fu = :EMPRESA");
    QString text = QStringLiteral("SELECT CODIGO_FU, NOME_FU, STATUS_FU FROM FUNCIONARIO");
    for (int i = 0; i < conditions.size(); ++i)
        text += (i == 0 ? QStringLiteral(" where") : QStringLiteral(" and")) + conditions[i];
    return text + QStringLiteral(" ORDER BY NOME_FU");
}

fb::ResultSet EmployeeSearch::run(fb::Connection& connection, const Filter& filter)
{
    fb::Params params;
    if (!filter.name.isEmpty())
        params.set(QStringLiteral("NOME"), containsPattern(filter.name));
    if (!filter.status.isEmpty())
        params.set(QStringLiteral("STATUS"), filter.status);
    if (filter.company > 0)
        params.set(QStringLiteral("EMPRESA"), filter.company);
    return connection.query(sql(filter), params);
}

}  // namespace employees
