#pragma once

#include <QByteArray>
#include <QString>

namespace textprinter {

// Accented letters and typographic signs replaced by their plain ASCII
// form ("ç" -> "c", "Ã" -> "A", "º" -> "o"), for printers without a code
// page of accents. Characters with no plain form become "?".
QString transliterate(const QString& text);

// The text in the printer code page 850 (the accents of Portuguese included);
// characters outside it become "?".
QByteArray toCodePage850(const QString& text);

}  // namespace textprinter
