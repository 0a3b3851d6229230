#include "calculation/InssTable.h"

#include "core/CalcError.h"
#include "core/Rounding.h"
#include "platform/firebird/Connection.h"

namespace calculation {

namespace {

std::vector<InssBracket> load(fb::Connection& connection, const QString& sql, bool withCeiling)
{
    const fb::ResultSet rs = connection.query(sql);
    std::vector<InssBracket> brackets;
    brackets.reserve(rs.rows.size());
    for (const auto& row : rs.rows)
        brackets.push_back({row[0].toDouble(), row[1].toDouble(), withCeiling ? row[2].toDouble() : 0.0});
    return brackets;
}

}  // namespace

QString InssTable::noProgressiveBracketsMessage()
{
    return QStringLiteral("Erro ao Pesquisar as Faixas de INSS do cálculo pela Reforma.");
}

std::vector<InssBracket> InssTable::LoadSingleRate(fb::Connection& connection)
{
    return load(connection,
                QStringLiteral("SELECT I.VALOR_IN, I.ALIQUOTA_IN FROM INSS I WHERE I.TIPO_CALCULO_IN IS DISTINCT FROM "
                               "'R' ORDER BY I.VALOR_IN"),
                false);
}

std::vector<InssBracket> InssTable::LoadProgressive(fb::Connection& connection)
{
    std::vector<InssBracket> brackets = load(
        connection,
        QStringLiteral("SELECT I.VALOR_IN, I.ALIQUOTA_IN, VALOR_TETO_IN FROM INSS I WHERE I.TIPO_CALCULO_IN = 'R' "
                       "ORDER BY I.VALOR_IN"),
        true);
    if (brackets.empty())
        throw core::CalcError(noProgressiveBracketsMessage());
    return brackets;
}

double InssTable::SingleRate(const std::vector<InssBracket>& brackets, double base)
{
    if (brackets.empty())
        return 0;
    for (const InssBracket& bracket : brackets) {
        if (bracket.limit >= base)
            return bracket.rate > 0 ? bracket.rate * base / 100 : 0.0;
    }
    const InssBracket& last = brackets.back();
    return last.rate * last.limit / 100;
}

double InssTable::Progressive(const std::vector<InssBracket>& brackets, double base)
{
    if (brackets.empty())
        throw core::CalcError(noProgressiveBracketsMessage());
    double sum = 0;
    double remaining = base;
    for (const InssBracket& bracket : brackets) {
        if (base >= bracket.limit)
            sum += bracket.ceiling;
        else
            sum += core::RoundTo2(remaining * bracket.rate / 100);
        remaining = base - bracket.limit;
        if (remaining <= 0)
            break;
    }
    return core::RoundTo2(sum);
}

}  // namespace calculation
