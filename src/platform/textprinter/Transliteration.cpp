/*
 * Converts text for printers. transliterate reduces any text to ASCII for devices without accented
 * characters, and toCodePage850 encodes text as single bytes of code page 850. Both walk the text
 * one UTF-16 unit at a time, keep ASCII unchanged, and put "?" where no replacement exists. Each
 * function builds its lookup table once, on first use.
 */
#include "platform/textprinter/Transliteration.h"

#include <QHash>

namespace textprinter {

QString transliterate(const QString& text)
{
    // Fixed replacements, checked before decomposition, so for these characters they take
    // precedence; some of them give two letters.
    static const QHash<QChar, QString> extra = {
        {QChar(0x00BA), QStringLiteral("o")}, {QChar(0x00AA), QStringLiteral("a")},
        {QChar(0x00B0), QStringLiteral("o")}, {QChar(0x2022), QStringLiteral(".")},
        {QChar(0x2013), QStringLiteral("-")}, {QChar(0x2014), QStringLiteral("-")},
        {QChar(0x2018), QStringLiteral("'")}, {QChar(0x2019), QStringLiteral("'")},
        {QChar(0x201C), QStringLiteral("\"")}, {QChar(0x201D), QStringLiteral("\"")},
        {QChar(0x00A0), QStringLiteral(" ")}, {QChar(0x00DF), QStringLiteral("ss")},
        {QChar(0x00C6), QStringLiteral("AE")}, {QChar(0x00E6), QStringLiteral("ae")},
        {QChar(0x00D8), QStringLiteral("O")}, {QChar(0x00F8), QStringLiteral("o")},
        {QChar(0x00A7), QStringLiteral("S")},
    };
    QString out;
    // This is only a size hint: two-letter replacements can make the result longer than the input.
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            out += c;
            continue;
        }
        const auto it = extra.constFind(c);
        if (it != extra.constEnd()) {
            out += *it;
            continue;
        }
        // Canonical decomposition splits an accented letter into its base and combining marks, so
        // "ç" gives "c" plus a cedilla mark, and the first unit "c" is kept.
        const QString decomposed = QString(c).normalized(QString::NormalizationForm_D);
        if (!decomposed.isEmpty() && decomposed[0].unicode() < 128)
            out += decomposed[0];
        else
            out += u'?';
    }
    return out;
}

QByteArray toCodePage850(const QString& text)
{
    // Upper half of code page 850, from 0x80.
    static const char16_t upper[128] = {
        0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
        0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
        0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
        0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
        0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
        0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
        0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
        0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
        0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
        0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};
    // Built once on first use from the table, so entry i maps back to byte 0x80 + i.
    static const QHash<char16_t, char> reverse = [] {
        QHash<char16_t, char> map;
        for (int i = 0; i < 128; ++i)
            map.insert(upper[i], char(0x80 + i));
        return map;
    }();
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // ASCII passes through as the same byte, and every other unit is looked up, becoming "?"
        // when missing; the output therefore has exactly one byte per UTF-16 unit.
        if (c.unicode() < 128)
            out += char(c.unicode());
        else
            out += reverse.value(c.unicode(), '?');
    }
    return out;
}

}  // namespace textprinter
