#pragma once

#include <QString>

namespace textprinter {

// Character pitches of a dot-matrix printer, in characters per inch.
enum class Pitch { Cpi10 = 10, Cpi12 = 12, Cpi17 = 17, Cpi20 = 20 };

inline int cpi(Pitch pitch) { return int(pitch); }
// The pitch the printer really uses: condensed 10 cpi is 120/7 = 17.14
// characters per inch, the others are exact.
inline double realCpi(Pitch pitch) { return pitch == Pitch::Cpi17 ? 120.0 / 7.0 : double(pitch); }

// How one piece of text is printed.
struct TextFont {
    Pitch pitch = Pitch::Cpi10;
    bool expanded = false;  // double width
    bool bold = false;

    static TextFont normal10() { return {}; }
    static TextFont compressed12() { return {Pitch::Cpi12, false, false}; }
    static TextFont compressed17() { return {Pitch::Cpi17, false, false}; }
    static TextFont compressed20() { return {Pitch::Cpi20, false, false}; }
    static TextFont expandedFont() { return {Pitch::Cpi10, true, false}; }
    TextFont withBold(bool on = true) const
    {
        TextFont f = *this;
        f.bold = on;
        return f;
    }

    bool operator==(const TextFont& o) const { return pitch == o.pitch && expanded == o.expanded && bold == o.bold; }
    bool operator!=(const TextFont& o) const { return !(*this == o); }
};

}  // namespace textprinter
