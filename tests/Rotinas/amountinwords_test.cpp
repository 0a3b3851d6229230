/*
 * Checks the amount-in-words routine against exact texts. The checks cover its leading space,
 * where "e" joins the groups, singular versus plural units, and the "de Reais" form after whole
 * millions and above. They also show that the double, Currency and text entry points give the same
 * words.
 */
#include "Rotinas/AmountInWords.h"

#include <gtest/gtest.h>

using rotinas::AmountInWords;
using rotinas::AmountInWordsOfText;

TEST(AmountInWords, WritesTheDocumentedExamples)
{
    // Each case pairs a double with its exact expected text; on failure the value itself is
    // printed to name the case.
    const struct {
        double value;
        const char* words;
    } cases[] = {
        {1234.56, " Um Mil Duzentos e Trinta e Quatro Reais e Cinquenta e Seis Centavos"},
        {1.00, " Um Real"},
        {1200.00, " Um Mil e Duzentos Reais"},  // " e" after "Mil": the lower group is a whole hundred
        {1250.00, " Um Mil Duzentos e Cinquenta Reais"},
        {100.00, " Cem Reais"},
        {111.00, " Cento e Onze Reais"},
        {1000000.00, " Um Milhão de Reais"},
        {1001000.00, " Um Milhão e Um Mil Reais"},
        {2000000.00, " Dois Milhões de Reais"},
        {0.50, " Cinquenta Centavos"},  // below 1,00: no "de Reais"
        {0.01, " Um Centavo"},
        {1.01, " Um Real e Um Centavo"},
        {1001.00, " Um Mil e Um Reais"},  // "Real" only for one
        {15.10, " Quinze Reais e Dez Centavos"},
        {2019.99, " Dois Mil e Dezenove Reais e Noventa e Nove Centavos"},
        {0.00, " Zero Reais"},
        {1000.00, " Um Mil Reais"},
        {1412.00, " Um Mil Quatrocentos e Doze Reais"},
        // "e" before a whole hundred also across an empty thousands group
        {1000100.00, " Um Milhão e Cem Reais"},
        {2000300.00, " Dois Milhões e Trezentos Reais"},
        {1000000100.00, " Um Bilhão e Cem Reais"},
        {1000150.00, " Um Milhão Cento e Cinquenta Reais"},
        {1000050.00, " Um Milhão e Cinquenta Reais"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AmountInWords(c.value), QString::fromUtf8(c.words)) << c.value;
}

TEST(AmountInWords, CurrencyAndTextFormsAgree)
{
    // fromRaw carries four decimals. 12345600 is 1234,5600 and matches 1234.56, while 12345650 is
    // 1234,5650 and rounds half away from zero to 1234,57.
    EXPECT_EQ(AmountInWords(core::Currency::fromRaw(12345600)), AmountInWords(1234.56));
    EXPECT_EQ(AmountInWords(core::Currency::fromRaw(12345650)), AmountInWords(1234.57));  // half away from zero
    // The text form takes the comma as its decimal separator.
    EXPECT_EQ(AmountInWordsOfText("2000000,00"), QString::fromUtf8(" Dois Milhões de Reais"));
}

TEST(AmountInWords, HighestGroups)
{
    // The largest eighteen-digit amount names every group from quatrilhões down, each joined
    // without "e" because none is a whole hundred.
    EXPECT_EQ(AmountInWordsOfText("999999999999999999,99"),
              QString::fromUtf8(" Novecentos e Noventa e Nove Quatrilhões Novecentos e Noventa e Nove Trilhões "
                                "Novecentos e Noventa e Nove Bilhões Novecentos e Noventa e Nove Milhões Novecentos e "
                                "Noventa e Nove Mil Novecentos e Noventa e Nove Reais e Noventa e Nove Centavos"));
    // A whole quatrilhão takes "de Reais", just as a whole milhão does.
    EXPECT_EQ(AmountInWordsOfText("1000000000000000,00"), QString::fromUtf8(" Um Quatrilhão de Reais"));
    EXPECT_EQ(AmountInWordsOfText("3000000000,00"), QString::fromUtf8(" Três Bilhões de Reais"));
    // The lower group is 100 thousand, a whole hundred, so "e" joins it to the million.
    EXPECT_EQ(AmountInWordsOfText("1100000,00"), QString::fromUtf8(" Um Milhão e Cem Mil Reais"));
}
