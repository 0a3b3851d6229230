#include "Rotinas/CpfCnpj.h"

#include "Rotinas/DocumentNumber.h"

namespace rotinas {

namespace {

std::string latin(const QString& text)
{
    // Only the digits matter, so every other character may become anything
    // that is not a digit.
    std::string out;
    out.reserve(size_t(text.size()));
    for (const QChar c : text)
        out += (c >= u'0' && c <= u'9') ? char(c.unicode()) : ' ';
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

QString FormatCpfCnpj(const QString& digits)
{
    if (digits.size() != 11 && digits.size() != 14)
        return digits;
    QString out;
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
        out += digits[i];
    }
    return out;
}

QString FormatCpfCnpjTrimmed(const QString& digits) { return FormatCpfCnpj(digits.trimmed()); }

}  // namespace rotinas
