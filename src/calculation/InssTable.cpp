/*
 * Loads the INSS brackets, picks the set in force for a period and computes the contribution with
 * one rate on the whole base or progressively by slices. SetFor narrows the loaded rows to one
 * validity date and sorts them by limit, the order both calculations walk.
 */
#include "calculation/InssTable.h"

#include "core/CalcError.h"
#include "core/Rounding.h"
#include "platform/firebird/Connection.h"

#include <algorithm>

namespace calculation {

namespace {

std::vector<InssBracket> load(fb::Connection& connection, const QString& sql)
{
    const fb::ResultSet rs = connection.query(sql);
    std::vector<InssBracket> brackets;
    brackets.reserve(rs.rows.size());
    for (const auto& row : rs.rows) {
        InssBracket b;
        b.limit = row[0].toDouble();
        b.rate = row[1].toDouble();
        // A null ceiling reads as 0; a null start date leaves validFrom invalid, the mark of the
        // undated rows.
        b.ceiling = row[2].isNull() ? 0.0 : row[2].toDouble();
        if (!row[3].isNull())
            b.validFrom = row[3].toDate();
        brackets.push_back(b);
    }
    return brackets;
}

}  // namespace

QString InssTable::noProgressiveBracketsMessage()
{
    return QStringLiteral("Erro ao Pesquisar as Faixas de INSS do cálculo pela Reforma.");
}

std::vector<InssBracket> InssTable::LoadSingleRate(fb::Connection& connection)
{
    // IS DISTINCT FROM also keeps rows whose type is null, which a plain <> would drop.
    return load(connection,
                QStringLiteral("SELECT I.VALOR_IN, I.ALIQUOTA_IN, I.VALOR_TETO_IN, I.VIGENCIA_IN FROM INSS I "
                               "WHERE I.TIPO_CALCULO_IN IS DISTINCT FROM 'R' "
                               "ORDER BY I.VIGENCIA_IN NULLS FIRST, I.VALOR_IN"));
}

std::vector<InssBracket> InssTable::LoadProgressive(fb::Connection& connection)
{
    std::vector<InssBracket> brackets =
        load(connection, QStringLiteral("SELECT I.VALOR_IN, I.ALIQUOTA_IN, I.VALOR_TETO_IN, I.VIGENCIA_IN FROM INSS I "
                                        "WHERE I.TIPO_CALCULO_IN = 'R' "
                                        "ORDER BY I.VIGENCIA_IN NULLS FIRST, I.VALOR_IN"));
    if (brackets.empty())
        throw core::CalcError(noProgressiveBracketsMessage());
    return brackets;
}

std::vector<InssBracket> InssTable::SetFor(const std::vector<InssBracket>& rows, const QDate& periodStart)
{
    // The latest start date on or before the period wins; with none, or an invalid period, chosen
    // stays invalid and the undated rows are taken, which may leave the set empty.
    QDate chosen;
    for (const InssBracket& b : rows)
        if (b.validFrom.isValid() && periodStart.isValid() && b.validFrom <= periodStart
            && (!chosen.isValid() || b.validFrom > chosen))
            chosen = b.validFrom;
    std::vector<InssBracket> set;
    for (const InssBracket& b : rows)
        if (b.validFrom == chosen)  // both invalid: the rows without a date
            set.push_back(b);
    std::stable_sort(set.begin(), set.end(),
                     [](const InssBracket& a, const InssBracket& b) { return a.limit < b.limit; });
    return set;
}

double InssTable::SingleRate(const std::vector<InssBracket>& brackets, double base)
{
    if (brackets.empty())
        return 0;
    for (const InssBracket& bracket : brackets) {
        // The first bracket reaching the base applies its rate to the whole base: with 1000 at 8%
        // and 2000 at 9%, 1500 gives 135; above every limit, 3000 gives 9% of 2000, 180.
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
    // Rounding each slice first would put the sum a centavo off (at the
    // 2026 ceiling, 988.10 instead of 988.09); RoundTo2 reads the sum's 15
    // significant digits, so a sum ending in half a centavo rounds up.
    double sum = 0;
    double previous = 0;
    for (const InssBracket& bracket : brackets) {
        if (base <= previous)
            break;
        // Each bracket taxes only the base between the previous limit and its own: 1000 at 7.5%
        // and 2000 at 9% give 75 + 45 = 120 for 1500; nothing above the last limit counts.
        sum += (std::min(base, bracket.limit) - previous) * bracket.rate / 100;
        previous = bracket.limit;
    }
    return core::RoundTo2(sum);
}

double InssTable::BracketCeiling(double previousLimit, double limit, double rate)
{
    return core::RoundTo2((limit - previousLimit) * rate / 100);
}

}  // namespace calculation
