/*
 * Turns a money amount into Brazilian Portuguese words. AmountInWordsOfText splits the text at the
 * comma into integer and cents, cuts the integer into three-digit groups, highest first, and has
 * writeDigits append each group's words to one shared output string, followed by the group's scale
 * word; the cents go through writeDigits last. writeDigits puts " e" before a tens or units word
 * whenever the output is already non-empty, so that shared string also supplies the "e" between
 * groups and before the cents. The two AmountInWords overloads only turn a number into such text,
 * dropping its sign.
 */
#include "Rotinas/AmountInWords.h"

#include "core/NumberText.h"

#include <QStringList>

#include <array>
#include <cmath>

namespace rotinas {

namespace {

// Each table is indexed by the digit's value; index 0 is never read, because writeDigits skips
// zero digits.
const std::array<const char*, 10> kUnits = {"", "Um", "Dois", "Três", "Quatro", "Cinco", "Seis", "Sete", "Oito", "Nove"};
const std::array<const char*, 10> kTens = {"",         "Dez",      "Vinte",   "Trinta",  "Quarenta",
                                           "Cinquenta", "Sessenta", "Setenta", "Oitenta", "Noventa"};
const std::array<const char*, 10> kHundreds = {"",           "Cento",      "Duzentos",  "Trezentos", "Quatrocentos",
                                               "Quinhentos", "Seiscentos", "Setecentos", "Oitocentos", "Novecentos"};
// Indexed by the units digit of 11 to 19; "10" comes from kTens, so index 0 is unused.
const std::array<const char*, 10> kTeens = {"",       "Onze",      "Doze",      "Treze",   "Quatorze",
                                            "Quinze", "Dezesseis", "Dezessete", "Dezoito", "Dezenove"};

// Group names from the units group up; index 0 is the units group.
const std::array<const char*, 6> kPlural = {"Reais", "Mil", "Milhões", "Bilhões", "Trilhões", "Quatrilhões"};
// Together with kPlural, indexed by group level; six levels cover integers of up to 18 digits.
const std::array<const char*, 6> kSingular = {"Real", "Mil", "Milhão", "Bilhão", "Trilhão", "Quatrilhão"};

// Decoded as UTF-8 because several words carry accented letters.
QString word(const char* text) { return QString::fromUtf8(text); }

// The words of one group of up to three digits, appended to `out`.
void writeDigits(const QString& group, QString& out)
{
    const int n = int(group.size());
    for (int i = 0; i < n; ++i) {
        const int digit = group[i].unicode() - '0';
        // In "234", i=0 is position 3, so the hundreds word comes first.
        const int position = n - i;  // 3 hundreds, 2 tens, 1 units
        if (digit == 0)
            continue;
        if (position == 3) {
            // "100" gives "Cem", while "101" gives "Cento" and then " e Um".
            const bool wholeHundred = digit == 1 && group.mid(i + 1) == QLatin1String("00");
            out += u' ' + (wholeHundred ? QStringLiteral("Cem") : word(kHundreds[size_t(digit)]));
            continue;
        }
        // This also fires for the first word of a later group or of the cents, so 1001 reads " Um
        // Mil e Um".
        if (!out.isEmpty())
            out += QStringLiteral(" e");
        // A 1 in the tens followed by a non-zero digit takes one teen word, so "117" ends in " e
        // Dezessete"; returning skips the units digit already spoken.
        if (position == 2 && digit == 1 && group[i + 1] != u'0') {
            out += u' ' + word(kTeens[size_t(group[i + 1].unicode() - '0')]);
            return;
        }
        out += u' ' + word(position == 2 ? kTens[size_t(digit)] : kUnits[size_t(digit)]);
    }
}

bool isWholeHundred(const QString& group)
{
    // "300" qualifies and "030" does not; a group shorter than three digits never does.
    return group.size() == 3 && group[0] != u'0' && group.mid(1) == QLatin1String("00");
}

}  // namespace

QString AmountInWordsOfText(const QString& amount)
{
    const qsizetype comma = amount.indexOf(u',');
    QString integer = comma < 0 ? amount : amount.left(comma);
    // Pads on the right, then cuts without rounding: ",5" becomes "50", ",567" becomes "56", and
    // no comma gives "00".
    const QString cents = comma < 0 ? QStringLiteral("00") : amount.mid(comma + 1).leftJustified(2, u'0').left(2);
    // Drops every minus sign, so a negative text is read by its absolute value.
    integer.remove(u'-');
    // "007" becomes "7", which the exact-"1" test for "Real" relies on; at least one digit always
    // remains.
    while (integer.size() > 1 && integer.startsWith(u'0'))
        integer.remove(0, 1);
    if (integer.isEmpty())
        integer = QStringLiteral("0");

    // Groups of three digits from the right; the highest may be shorter.
    QStringList groups;  // highest first
    // "1234567" yields end 7, 4 and 1, so the groups are "1", "234" and "567".
    for (qsizetype end = integer.size(); end > 0; end -= 3)
        groups.prepend(integer.mid(std::max<qsizetype>(0, end - 3), std::min<qsizetype>(3, end)));
    const int count = int(groups.size());
    // With no integer part, no "Reais" is written, so 0,50 reads " Cinquenta Centavos".
    const bool belowOne = integer == QLatin1String("0");

    QString out;
    for (int g = 0; g < count; ++g) {
        const int level = count - 1 - g;  // 0 units, 1 thousands ...
        const QString& group = groups[g];
        const int value = group.toInt();
        writeDigits(group, out);
        if (level == 0) {
            if (belowOne)
                continue;
            if (value == 0) {
                // 1000000 has a zero thousands group, giving " Um Milhão de Reais"; 1000 has none,
                // giving " Um Mil Reais".
                const bool noThousands = count < 2 || groups[count - 2].toInt() == 0;
                if (noThousands)
                    out += QStringLiteral(" de");
                out += u' ' + word(kPlural[0]);
            } else {
                // "Real" only for an amount of exactly one.
                out += u' ' + word(integer == QLatin1String("1") ? kSingular[0] : kPlural[0]);
            }
            continue;
        }
        if (value == 0)
            continue;
        out += u' ' + word(value == 1 ? kSingular[size_t(level)] : kPlural[size_t(level)]);
        // "e" before a whole hundred that follows, also across empty groups
        // (1.000.100 is "Um Milhão e Cem Reais").
        int next = g + 1;
        // The loop never moves past the units group, so next always indexes an existing group.
        while (next < count - 1 && groups[next].toInt() == 0)
            ++next;
        if (isWholeHundred(groups[next]))
            out += QStringLiteral(" e");
    }
    writeDigits(cents, out);
    const int centValue = cents.toInt();
    if (centValue > 0)
        out += centValue == 1 ? QStringLiteral(" Centavo") : QStringLiteral(" Centavos");
    // Only a zero integer with zero cents leaves nothing written.
    if (out.isEmpty())
        out = QStringLiteral(" Zero Reais");
    return out;
}

QString AmountInWords(double value)
{
    // The absolute value as fixed text with two decimals, so the sign never reaches the words.
    return AmountInWordsOfText(core::NumberText::FixedText(std::fabs(value), 2));
}

QString AmountInWords(const core::Currency& value)
{
    const core::Currency absolute = value < core::Currency() ? -value : value;
    // Dots in the value's text become the comma at which AmountInWordsOfText splits off the cents.
    return AmountInWordsOfText(core::Currency::fromRaw(absolute.raw()).toValue(2).toString().replace(u'.', u','));
}

}  // namespace rotinas
