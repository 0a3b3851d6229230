/*
 * Checks a pair of "mm/yyyy" competences and turns each into a "yyyymm" key, so both ends compare
 * as plain strings in calendar order, while condition builds the same key from the stored
 * competence inside SQL.
 */
#include "payslip/CompetenceRange.h"

#include "payslip/PayslipFilterError.h"

#include <QDate>
#include <QRegularExpression>

namespace payslip {

std::optional<QString> CompetenceRange::key(const QString& competence)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{2})/(\\d{4})$"));
    const QRegularExpressionMatch match = pattern.match(competence.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    // Day 1 checks that month and year form a real month: "13/2024" or "00/2024" give an invalid
    // date and no key.
    const QDate first(match.captured(2).toInt(), match.captured(1).toInt(), 1);
    if (!first.isValid())
        return std::nullopt;
    return match.captured(2) + match.captured(1);
}

CompetenceRange::CompetenceRange(const QString& initial, const QString& final)
{
    const std::optional<QString> from = key(initial);
    if (!from)
        throw PayslipFilterError(QStringLiteral("Mes/Ano competencia inválido."), QStringLiteral("COMPET_INICIAL"));
    const std::optional<QString> to = key(final);
    if (!to)
        throw PayslipFilterError(QStringLiteral("Mes/Ano competencia inválido."), QStringLiteral("COMPET_FINAL"));
    // Fixed-width keys order like dates: "202312" sorts before "202401".
    if (*to < *from)
        throw PayslipFilterError(QStringLiteral("A competência final não pode ser anterior à inicial."),
                                 QStringLiteral("COMPET_FINAL"));
    initial_ = *from;
    final_ = *to;
}

QString CompetenceRange::condition()
{
    // From "03/2024", characters 4 to 7 give "2024" and 1 to 2 give "03", joined as "202403" to
    // compare with the bound keys.
    return QStringLiteral(
        "and substring(FL.COMPETENCIA_FL from 4 for 4) || substring(FL.COMPETENCIA_FL from 1 for 2) "
        "between :COMPET_INICIAL and :COMPET_FINAL");
}

}  // namespace payslip
