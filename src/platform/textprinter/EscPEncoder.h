#pragma once

#include "platform/textprinter/TextDocument.h"

#include <QByteArray>

namespace textprinter {

// Turns a job into the ESC/P byte stream of an Epson-compatible dot-matrix
// printer: reset, line spacing and page length, then every line with its
// pieces placed by absolute horizontal position (so pitches can mix on a
// line), pitch, expanded and bold switched per piece, CR LF between lines
// and a form feed after each page.
class EscPEncoder {
public:
    // Text in code page 850 (accents kept) when true; otherwise characters
    // outside ASCII become "?" (jobs are normally transliterated already).
    explicit EscPEncoder(bool codePage850 = true) : codePage850_(codePage850) {}

    QByteArray encode(const TextDocument& document) const;

private:
    bool codePage850_;
};

}  // namespace textprinter
