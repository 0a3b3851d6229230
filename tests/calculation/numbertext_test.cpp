/*
 * Tests the number and text conversions of NumberText and the Currency type. GeneralText prints up
 * to fifteen significant digits with a decimal comma and switches to E notation for very small or
 * very large values. ToFloat and ToInteger accept only the comma as decimal mark and throw
 * CalcError on anything else. ToFixed4 rounds the decimal digits of the text half to even, while
 * FixedText rounds half away from zero. Currency holds a value scaled by 10000 in a 64-bit
 * integer.
 */
#include "core/CalcError.h"
#include "core/Currency.h"
#include "core/NumberText.h"

#include <gtest/gtest.h>

using namespace core;

TEST(NumberText, GeneralFormatWithFifteenDigits)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},         {-3.0, "-3"},          {2000.0 / 220, "9,09090909090909"}, {1.0 / 3, "0,333333333333333"},
        {0.0001, "0,0001"}, {0.00001, "1E-5"},     {1.5e20, "1,5E20"},               {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},     {-0.25, "-0,25"},      {13.636363636363637, "13,6363636363636"},
    };
    // Fifteen integer digits still print in full, but 1E15 needs sixteen and takes the exponent
    // form. 0,0001 stays plain, while one more leading zero switches to 1E-5.
    for (const auto& c : cases)
        EXPECT_EQ(NumberText::GeneralText(c.value), c.text) << c.value;
}

TEST(NumberText, ReadingNumbersWithTheDecimalComma)
{
    EXPECT_DOUBLE_EQ(NumberText::ToFloat("1,5"), 1.5);
    EXPECT_DOUBLE_EQ(NumberText::ToFloat(" -3 "), -3.0);
    EXPECT_DOUBLE_EQ(NumberText::ToFloat("1E-5"), 1e-5);
    EXPECT_DOUBLE_EQ(NumberText::ToFloat(",5"), 0.5);
    // A point as decimal mark, a second comma, a lone sign, an exponent without digits, an inner
    // space and a trailing percent sign are all rejected.
    for (const char* bad : {"", "1.5", "1,5,0", "abc", "-", "1e", "1 000", "5%"})
        EXPECT_THROW(NumberText::ToFloat(bad), CalcError) << bad;
    EXPECT_EQ(NumberText::ToInteger(" 15 "), 15);
    EXPECT_THROW(NumberText::ToInteger("1,5"), CalcError);
}

TEST(NumberText, FixedPointFromTextTiesToEven)
{
    const struct {
        const char* text;
        qint64 raw;
    } cases[] = {
        {"1", 10000},           {"33,3333333", 333333},  {"0,00005", 0},  {"0,00015", 2},     {"0,000150001", 2},
        {"0,00025", 2},         {"-0,00015", -2},        {"1E-4", 1},     {"2,5E3", 25000000}, {"0,12344999", 1234},
    };
    // Results are in ten-thousandths: "0,00015" is 1.5 units and ties to the even 2, "0,00025" is
    // 2.5 and also ties to 2, and "0,000150001" lies above the half and gives 2.
    for (const auto& c : cases)
        EXPECT_EQ(NumberText::ToFixed4(c.text), c.raw) << c.text;
    EXPECT_THROW(NumberText::ToFixed4("1,2,3"), CalcError);
    // Seventeen nines times 10000 is about 1E21, which exceeds the largest 64-bit integer, about
    // 9.2E18.
    EXPECT_THROW(NumberText::ToFixed4("99999999999999999"), CalcError);  // beyond 64 bits
}

TEST(NumberText, FixedTextRoundsHalfAwayFromZero)
{
    EXPECT_EQ(NumberText::FixedText(2000, 2), "2000,00");
    // The nearest double to 2.675 lies just below it, yet the expected text is 2,68.
    EXPECT_EQ(NumberText::FixedText(2.675, 2), "2,68");
    EXPECT_EQ(NumberText::FixedText(-2.675, 2), "-2,68");
    EXPECT_EQ(NumberText::FixedText(1000.0 / 30, 7), "33,3333333");
    // A result that rounds to zero carries no minus sign.
    EXPECT_EQ(NumberText::FixedText(-0.001, 2), "0,00");
}

TEST(Currency, FourDecimalsInSixtyFourBits)
{
    EXPECT_EQ(Currency::fromDouble(281.64).raw(), 2816400);
    EXPECT_EQ(Currency::fromDouble(0.00005).raw(), 0);   // ties to even
    EXPECT_EQ(Currency::fromDouble(0.00015).raw(), 1);  // the binary value lies just below the half
    EXPECT_EQ(Currency::fromDouble(-1.23456).raw(), -12346);
    EXPECT_THROW(Currency::fromDouble(1e300), CalcError);
    // decimal(12345, 2) is 123,45, which is 1234500 ten-thousandths.
    EXPECT_EQ(Currency::fromValue(fb::Value::decimal(12345, 2)).raw(), 1234500);
    EXPECT_EQ(Currency::fromValue(fb::Value()).raw(), 0);
    const Currency c = Currency::fromRaw(1234567);
    // toString uses a point and always shows four decimals.
    EXPECT_EQ(c.toString(), "123.4567");
    EXPECT_EQ(c.toValue(2).toString(), "123.46");
    EXPECT_EQ((c + Currency::fromInt(1)).raw(), 1244567);
    EXPECT_LT(Currency(), c);
}
