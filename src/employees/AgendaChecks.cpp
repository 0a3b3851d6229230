/*
 * Validates an agenda entry's day, month and year. The typed checks catch only values too large
 * for their field. beforePost checks the ranges in the order day, month, year, then the whole
 * date, and returns the first failure tied to its column.
 */
#include "employees/AgendaChecks.h"

#include "platform/firebird/Value.h"

#include <QDate>

namespace employees {

std::optional<QString> AgendaChecks::typedDay(int day)
{
    if (day >= 32)
        return QStringLiteral("Dia Inválido.");
    return std::nullopt;
}

std::optional<QString> AgendaChecks::typedMonth(int month)
{
    if (month > 12)
        return QStringLiteral("Mês Inválido.");
    return std::nullopt;
}

std::optional<QString> AgendaChecks::typedYear(int year)
{
    if (year > 9999)
        return QStringLiteral("Ano Inválido.");
    return std::nullopt;
}

std::optional<CheckFailure> AgendaChecks::beforePost(const fb::Value& day, const fb::Value& month, const fb::Value& year)
{
    using Kind = CheckFailure::Kind;
    const qint64 d = day.toInt();
    const qint64 m = month.toInt();
    const qint64 y = year.toInt();
    if (day.isNull() || d < 1 || d > 31)
        return CheckFailure{QStringLiteral("DIA_FA"), QStringLiteral("Informe um Dia válido."), Kind::Error, -1};
    if (month.isNull() || m < 0 || m > 12)
        return CheckFailure{QStringLiteral("MES_FA"),
                            QStringLiteral("Informe um Mês válido ou Zero para datas recorrentes."), Kind::Error, -1};
    if (year.isNull() || y < 0 || y > 9999)
        return CheckFailure{QStringLiteral("ANO_FA"),
                            QStringLiteral("Informe um Ano válido ou Zero para datas recorrentes."), Kind::Error, -1};
    // The whole date is checked only when both month and year are nonzero. With month 2 and year
    // 0, day 31 passes; with month 2 and a nonzero year, day 30 fails with DIA_FA.
    if (m > 0 && y > 0 && !QDate(int(y), int(m), int(d)).isValid())
        return CheckFailure{QStringLiteral("DIA_FA"), QStringLiteral("Informe uma Data válida."), Kind::Error, -1};
    return std::nullopt;
}

}  // namespace employees
