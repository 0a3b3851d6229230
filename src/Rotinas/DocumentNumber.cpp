/*
 * Plain-C++ rules for CPF and CNPJ numbers. Digits is where cleaning happens: it decides whether
 * the text is an alphanumeric CNPJ or keeps only its decimal digits. IsValid, IsAlphanumeric and
 * StripInPlace call it, and Mask expects its output. IsValid rebuilds the check digits with
 * cpfWithCheckDigits from the first nine characters, or with cnpjCheckDigit applied twice from the
 * first twelve, and compares the whole string.
 */
#include "Rotinas/DocumentNumber.h"

namespace rotinas::docnum {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Value of one character in the check-digit sums: its ASCII code minus 48.
int valueAt(const std::string& digits, size_t i) { return digits[i] - '0'; }

// For "529982247", first = 233 % 11 = 2 and second = 247 % 11 = 5, giving "52998224725".
std::string cpfWithCheckDigits(const std::string& nine)
{
    int first = 0;
    for (size_t i = 1; i <= 9; ++i)
        first += int(i) * valueAt(nine, i - 1);
    first %= 11;
    const bool firstWasTen = first == 10;
    if (firstWasTen)
        first = 0;
    // When the first digit came out as 10 and was written as 0, the second sum starts at 9 instead
    // of 0.
    int second = firstWasTen ? 9 : 0;
    for (size_t i = 1; i <= 9; ++i)
        second += int(10 - i) * valueAt(nine, i - 1);
    second %= 11;
    if (second == 10)
        second = 0;
    return nine + char('0' + first) + char('0' + second);
}

int cnpjCheckDigit(const std::string& digits)
{
    int sum = 0;
    int weight = 2;
    // Weights run 2 to 9 from the rightmost character and then restart at 2. For "112223330001"
    // the sum is 102, the remainder 3, and the digit 8.
    for (size_t i = digits.size(); i-- > 0;) {
        sum += valueAt(digits, i) * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int remainder = sum % 11;
    return remainder < 2 ? 0 : 11 - remainder;
}

bool hasLetter(const std::string& text)
{
    for (const char c : text)
        if (isLetter(c))
            return true;
    return false;
}

}  // namespace

std::string Digits(std::string_view text)
{
    std::string alphanumeric;
    std::string digits;
    alphanumeric.reserve(text.size());
    digits.reserve(text.size());
    // Only the mask's separators may stand between the characters of an
    // alphanumeric CNPJ; a blank or a colon parts a label from a number.
    bool onlyMask = true;
    // Both are npos for an all-blank text, so no character then counts as inside it.
    const size_t first = text.find_first_not_of(" \t\r\n");
    const size_t last = text.find_last_not_of(" \t\r\n");
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            alphanumeric += c;
            digits += c;
        } else if (isLetter(c)) {
            alphanumeric += upper(c);
        } else if (i >= first && i <= last && c != '.' && c != '/' && c != '-') {
            onlyMask = false;
        }
    }
    // A 14-digit numeric CNPJ has no letter and takes the digits branch, which gives the same
    // characters.
    const bool cnpj = onlyMask && alphanumeric.size() == 14 && isDigit(alphanumeric[12])
        && isDigit(alphanumeric[13]) && hasLetter(alphanumeric);
    return cnpj ? alphanumeric : digits;
}

void StripInPlace(char* text)
{
    if (!text)
        return;
    const std::string cleaned = Digits(text);
    // Digits keeps at most one character per input character, so the result always fits the buffer
    // it came from.
    cleaned.copy(text, cleaned.size());
    text[cleaned.size()] = '\0';
}

std::string Mask(std::string_view digits)
{
    const std::string d(digits);
    // An 11-character text holding a letter falls through and comes back unmasked.
    if (d.size() == 11 && !hasLetter(d))
        return d.substr(0, 3) + '.' + d.substr(3, 3) + '.' + d.substr(6, 3) + '-' + d.substr(9, 2);
    if (d.size() == 14) {
        std::string u;
        for (const char c : d)
            u += upper(c);
        return u.substr(0, 2) + '.' + u.substr(2, 3) + '.' + u.substr(5, 3) + '/' + u.substr(8, 4) + '-'
            + u.substr(12, 2);
    }
    return d;
}

bool IsValid(std::string_view text)
{
    const std::string d = Digits(text);
    if (d.size() <= 8)
        return false;
    // A 9- or 10-character text can never equal the 11-character rebuilt CPF, so it fails here.
    if (d.size() <= 11)
        return !hasLetter(d) && d == cpfWithCheckDigits(d.substr(0, 9));
    std::string expected = d.substr(0, 12);
    expected += char('0' + cnpjCheckDigit(expected));
    expected += char('0' + cnpjCheckDigit(expected));
    // Any length other than 14 fails this comparison.
    return d == expected;
}

// Letters survive Digits only when it accepted an alphanumeric CNPJ.
bool IsAlphanumeric(std::string_view text) { return hasLetter(Digits(text)); }

}  // namespace rotinas::docnum
