#include "Rotinas/DocumentNumber.h"

namespace rotinas::docnum {

namespace {

int digitAt(const std::string& digits, size_t i) { return digits[i] - '0'; }

std::string cpfWithCheckDigits(const std::string& nine)
{
    int first = 0;
    for (size_t i = 1; i <= 9; ++i)
        first += int(i) * digitAt(nine, i - 1);
    first %= 11;
    const bool firstWasTen = first == 10;
    if (firstWasTen)
        first = 0;
    int second = firstWasTen ? 9 : 0;
    for (size_t i = 1; i <= 9; ++i)
        second += int(10 - i) * digitAt(nine, i - 1);
    second %= 11;
    if (second == 10)
        second = 0;
    return nine + char('0' + first) + char('0' + second);
}

int cnpjCheckDigit(const std::string& digits)
{
    int sum = 0;
    int weight = 2;
    for (size_t i = digits.size(); i-- > 0;) {
        sum += digitAt(digits, i) * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int remainder = sum % 11;
    return remainder < 2 ? 0 : 11 - remainder;
}

}  // namespace

std::string Digits(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
        if (c >= '0' && c <= '9')
            out += c;
    return out;
}

void StripInPlace(char* text)
{
    if (!text)
        return;
    char* out = text;
    for (const char* in = text; *in; ++in)
        if (*in >= '0' && *in <= '9')
            *out++ = *in;
    *out = '\0';
}

std::string Mask(std::string_view digits)
{
    const std::string d(digits);
    if (d.size() == 11)
        return d.substr(0, 3) + '.' + d.substr(3, 3) + '.' + d.substr(6, 3) + '-' + d.substr(9, 2);
    if (d.size() == 14)
        return d.substr(0, 2) + '.' + d.substr(2, 3) + '.' + d.substr(5, 3) + '/' + d.substr(8, 4) + '-'
            + d.substr(12, 2);
    return d;
}

bool IsValid(std::string_view text)
{
    const std::string d = Digits(text);
    if (d.size() <= 8)
        return false;
    if (d.size() <= 11)
        return d == cpfWithCheckDigits(d.substr(0, 9));
    std::string expected = d.substr(0, 12);
    expected += char('0' + cnpjCheckDigit(expected));
    expected += char('0' + cnpjCheckDigit(expected));
    return d == expected;
}

}  // namespace rotinas::docnum
