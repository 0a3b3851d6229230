/*
 * Lists the fixed code tables offered for a bank file layout and checks one section's fields
 * before records are built from them. Each code list is a function-local static, built on its
 * first call and shared afterwards. CheckSection reports problems as text rather than throwing, so
 * the screen can show all of them at once. RecordLength gives the byte length that BuildRecord
 * produces for the same section.
 */
#include "bankfiles/LayoutField.h"

#include <algorithm>

namespace bankfiles {

const QList<LayoutCode>& FileTypes()
{
    // Built once on the first call and then returned by reference, so callers may keep the
    // reference.
    static const QList<LayoutCode> codes{{QStringLiteral("RE"), QStringLiteral("REMESSA")},
                                         {QStringLiteral("RT"), QStringLiteral("RETORNO")}};
    return codes;
}

const QList<LayoutCode>& Sections()
{
    static const QList<LayoutCode> codes{
        {QStringLiteral("HA"), QStringLiteral("HEADER")},
        {QStringLiteral("TR"), QStringLiteral("TRANSAÇÃO")},
        {QStringLiteral("TL"), QStringLiteral("TRAILLER")},
        {QStringLiteral("DA"), QStringLiteral("DETALHE SEGMENTO A")},
        {QStringLiteral("DB"), QStringLiteral("DETALHE SEGMENTO B")},
        {QStringLiteral("HP"), QStringLiteral("HEADER ARQUIVO")},
        {QStringLiteral("TP"), QStringLiteral("TRAILLER ARQUIVO")},
    };
    return codes;
}

const QList<LayoutCode>& FieldTypes()
{
    static const QList<LayoutCode> codes{
        {QStringLiteral("A"), QStringLiteral("ALFANUMERICO")}, {QStringLiteral("N"), QStringLiteral("NUMERICO")},
        {QStringLiteral("C"), QStringLiteral("CONSTANTE")},    {QStringLiteral("B"), QStringLiteral("BRANCO")},
        {QStringLiteral("D"), QStringLiteral("DATA")},
    };
    return codes;
}

// An unknown code comes back unchanged, so messages still show something readable, e.g. "XX" gives
// "XX".
QString SectionDescription(const QString& code)
{
    for (const LayoutCode& c : Sections())
        if (c.code == code)
            return c.description;
    return code;
}

// First checks each field on its own, then walks a sorted copy to find gaps and overlaps. The
// section itself is left in the caller's order.
QStringList CheckSection(const LayoutSection& section)
{
    QStringList problems;
    auto label = [](const LayoutField& f) {
        return QStringLiteral("\"%1\" (%2 a %3)").arg(f.name.trimmed()).arg(f.start).arg(f.end);
    };
    for (const LayoutField& f : section) {
        if (f.start < 1)
            problems << QStringLiteral("O campo %1 começa antes da posição 1.").arg(label(f));
        if (f.end < f.start)
            problems << QStringLiteral("O campo %1 termina antes de começar.").arg(label(f));
        // A type is known only if it equals one of the FieldTypes codes exactly, so a lower-case
        // "n" is reported as unknown.
        const bool known = std::any_of(FieldTypes().begin(), FieldTypes().end(),
                                       [&](const LayoutCode& c) { return c.code == f.type; });
        if (!known)
            problems << QStringLiteral("O campo %1 tem o tipo desconhecido \"%2\".").arg(label(f), f.type);
    }
    LayoutSection sorted = section;
    // The sort is stable, so fields with equal start and end keep their section order and their
    // messages come out in that order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const LayoutField& a, const LayoutField& b) {
        return a.start != b.start ? a.start < b.start : a.end < b.end;
    });
    // The position the next field should start at. For fields 1-3 then 5-8 it becomes 4, and 5 > 4
    // reports "Faltam as posições 4 a 4". For 1-5 then 3-6, 3 < 6 reports an overlap.
    int expected = 1;
    for (const LayoutField& f : sorted) {
        if (f.start > expected)
            problems << QStringLiteral("Faltam as posições %1 a %2 antes do campo %3.")
                            .arg(expected)
                            .arg(f.start - 1)
                            .arg(label(f));
        else if (f.start < expected)
            problems << QStringLiteral("O campo %1 sobrepõe o campo anterior.").arg(label(f));
        // Takes the maximum, so a field lying inside an earlier, longer one does not move the
        // expected position back.
        expected = std::max(expected, f.end + 1);
    }
    return problems;
}

// Gaps between fields add nothing, matching BuildRecord, which writes the fields back to back.
// Fields 1-3 and 5-8 give 3 + 4 = 7, and a field whose end is before its start counts as 0.
int RecordLength(const LayoutSection& section)
{
    int length = 0;
    for (const LayoutField& f : section)
        length += std::max(0, f.width());
    return length;
}

}  // namespace bankfiles
