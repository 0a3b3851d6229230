/*
 * Qt wrappers over the plain-C++ CPF and CNPJ rules in docnum. Each call narrows the QString with
 * latin, hands it to Digits, Mask, IsValid or IsAlphanumeric, and converts any text result back.
 * FormatCpfCnpj applies the masks itself to text that is already clean, without calling docnum.
 */
#include "Rotinas/CpfCnpj.h"

#include "Rotinas/DocumentNumber.h"

namespace rotinas {

namespace {

std::string latin(const QString& text)
{
    // Only the ASCII letters and digits, the mask's separators and the
    // blanks matter; any other character becomes one that is none of them.
    std::string out;
    out.reserve(size_t(text.size()));
    for (const QChar c : text) {
        const bool kept = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')
            || c == u'.' || c == u'/' || c == u'-';
        // A blank becomes ' ', so Digits still trims it from the edges. Any other unknown
        // character becomes '?', which inside the text stops it being read as an alphanumeric
        // CNPJ.
        out += kept ? char(c.unicode()) : c.isSpace() ? ' ' : '?';
    }
    return out;
}

}  // namespace

QString desFormataCGCCPF(const QString& text) { return QString::fromStdString(docnum::Digits(latin(text))); }

void des(char* text) { docnum::StripInPlace(text); }

QString formataCGCCPF(const QString& text)
{
    return QString::fromStdString(docnum::Mask(docnum::Digits(latin(text))));
}

bool CgcCpfValido(const QString& text) { return docnum::IsValid(latin(text)); }

bool IsAlphanumericCnpj(const QString& text) { return docnum::IsAlphanumeric(latin(text)); }

QString FormatCpfCnpj(const QString& digits)
{
    if (digits.size() != 11 && digits.size() != 14)
        return digits;
    QString out;
    // For 11 characters, "12345678901" becomes "123.456.789-01"; for 14, separators go before
    // indexes 2, 5, 8 and 12.
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (digits.size() == 11) {
            if (i == 3 || i == 6)
                out += u'.';
            else if (i == 9)
                out += u'-';
        } else {
            if (i == 2 || i == 5)
                out += u'.';
            else if (i == 8)
                out += u'/';
            else if (i == 12)
                out += u'-';
        }
        out += digits.size() == 14 ? digits[i].toUpper() : digits[i];
    }
    return out;
}

// Surrounding blanks would otherwise change the length and leave the text unmasked.
QString FormatCpfCnpjTrimmed(const QString& digits) { return FormatCpfCnpj(digits.trimmed()); }

}  // namespace rotinas
