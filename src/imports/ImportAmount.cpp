/*
 * Converts imported amounts, given as comma text or as doubles, into whole centavos held in
 * qint64, and turns centavos back into comma text.
 */
#include "imports/ImportAmount.h"

#include "core/Rounding.h"

#include <QRegularExpression>

#include <cmath>

namespace imports {

std::optional<qint64> ParseCommaAmount(const QString& text, bool thousands)
{
    // The grouped pattern accepts properly grouped digits ("1.234.567") or a plain run, so
    // "1234,5" still parses with thousands on; "12.34" fails both patterns.
    static const QRegularExpression grouped(QStringLiteral("^([+-]?)(\\d{1,3}(?:\\.\\d{3})+|\\d+)(?:,(\\d+))?$"));
    static const QRegularExpression plain(QStringLiteral("^([+-]?)(\\d+)(?:,(\\d+))?$"));
    const QRegularExpressionMatch m = (thousands ? grouped : plain).match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QString whole = m.captured(2).remove(u'.');
    QString decimals = m.captured(3);
    // Thirteen integer digits fill NUMERIC(15,2).
    const QString significant = QString(whole).remove(QRegularExpression(QStringLiteral("^0+")));
    // Leading zeros are stripped only for this count: "0000000000001" counts as one digit.
    if (significant.size() > 13)
        return std::nullopt;
    qint64 cents = whole.toLongLong() * 100;
    // The decimals are padded to three and the third decides the rounding. "1.234,567" gives
    // 123400 + 56 + 1 = 123457, "5" becomes "500" for 50 centavos, and digits past the third are
    // ignored.
    decimals = decimals.leftJustified(3, u'0');
    cents += decimals.left(2).toLongLong();
    if (decimals.at(2) >= u'5')
        ++cents;
    // The sign is applied last, so rounding goes away from zero: "-0,005" gives -1.
    return m.captured(1) == QLatin1String("-") ? -cents : cents;
}

std::optional<qint64> RoundToCents(double value)
{
    // Values with 14 or more integer digits are turned away here, before llround could be handed a
    // value outside qint64 centavos.
    if (!std::isfinite(value) || std::fabs(value) >= 1e13)
        return std::nullopt;
    return std::llround(core::RoundTo2(value) * 100.0);
}

QString CentsText(qint64 cents)
{
    const qint64 magnitude = cents < 0 ? -cents : cents;
    // The magnitude is split apart so that -50 prints as "-0,50", rather than losing its sign on
    // the zero whole part.
    return QStringLiteral("%1%2,%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace imports
