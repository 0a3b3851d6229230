/*
 * Checks the numeric helpers. RoundTo2 and RoundToDecimals round half away from zero, even for
 * values such as 2.675 and 1.005 whose doubles lie just below the half, and their results must not
 * depend on the C numeric locale. BrFormat writes fb::Value as Brazilian text, with dots between
 * thousands and a comma before decimals, and parses dates and numbers back.
 */
#include "core/BrFormat.h"
#include "core/Rounding.h"

#include <clocale>
#include <string>

#include <gtest/gtest.h>

TEST(Rounding, RoundTo2HalfAwayFromZeroOnTheDecimalDigits)
{
    struct Case {
        double in, out;
    };
    for (const Case& c : {Case{0.125, 0.13}, Case{-0.125, -0.13}, Case{2.675, 2.68}, Case{1.005, 1.01},
                          Case{-1.005, -1.01}, Case{0.004999, 0.0}, Case{-0.004, 0.0}, Case{1234.5649, 1234.56},
                          Case{1234.565, 1234.57}, Case{99.995, 100.0}, Case{1783.33 / 30 * 7, 416.11},
                          Case{0.0, 0.0}, Case{12.0, 12.0}}) {
        // EXPECT_EQ compares doubles exactly, so each result must be the nearest double to the
        // two-decimal value; 1783.33 / 30 * 7 is about 416.1103.
        EXPECT_EQ(core::RoundTo2(c.in), c.out) << c.in;
    }
    // -0.001 rounds to zero, and the result must be +0.0, not -0.0.
    EXPECT_FALSE(std::signbit(core::RoundTo2(-0.001)));
}

TEST(Rounding, IndependentOfTheNumberLocale)
{
    // The current locale name is copied into a std::string because the text setlocale returns may
    // be overwritten by the next setlocale call.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "pt_BR.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    EXPECT_EQ(core::RoundTo2(2.675), 2.68);
    EXPECT_EQ(core::RoundTo2(-1234.565), -1234.57);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Rounding, RoundToDecimals)
{
    // Halves go away from zero at any number of decimals: 2.5 gives 3 and -2.5 gives -3.
    EXPECT_EQ(core::RoundToDecimals(2.5, 0), 3.0);
    EXPECT_EQ(core::RoundToDecimals(-2.5, 0), -3.0);
    EXPECT_EQ(core::RoundToDecimals(1.23456, 3), 1.235);
    EXPECT_EQ(core::RoundToDecimals(0.0005, 3), 0.001);
}

TEST(BrFormat, MoneyAndValueTexts)
{
    using core::BrFormat::money;
    using fb::Value;
    EXPECT_EQ(money(Value::decimal(123456780, 2)), "1.234.567,80");
    EXPECT_EQ(money(Value::decimal(-5, 2)), "-0,05");
    EXPECT_EQ(money(Value::decimal(0, 2)), "0,00");
    EXPECT_EQ(money(Value(1000)), "1.000,00");
    EXPECT_EQ(money(Value()), "");
    // A whole value loses its decimals and gets no thousands separator, unlike money.
    EXPECT_EQ(core::BrFormat::valueText(Value::decimal(150000, 2)), "1500");
    EXPECT_EQ(core::BrFormat::valueText(Value::decimal(-125, 2)), "-1,25");
    EXPECT_EQ(core::BrFormat::valueText(Value(QDate(2024, 3, 5))), "05/03/2024");
    EXPECT_EQ(core::BrFormat::parseDate("31/02/2024").isValid(), false);
    bool ok = false;
    EXPECT_EQ(core::BrFormat::parseNumber("1.234,5", &ok), 1234.5);
    EXPECT_TRUE(ok);
}
