#pragma once

#include "bankfiles/GenerationContext.h"
#include "bankfiles/LayoutField.h"

#include <QByteArray>
#include <QString>

namespace bankfiles {

// The value of one field's content before padding. Surrounding spaces and
// every "<" and ">" are dropped; then, in order: "_VAR" names, columns of
// the account ("_CB") and of the company ("_EM"), the keywords, columns of
// the employee ("_FU"), and otherwise the content itself. A column that the
// row lacks raises BuildError.
QString ResolveSource(const QString& content, GenerationContext& context);

// One record of a section as windows-1252 bytes: every field padded to its
// width (N: zeros on the left; A, B, C, D: spaces on the right) and text
// fields cut to it. A numeric field whose value holds anything but digits or
// is wider than the field raises BuildError: an amount is never cut into
// another number.
QByteArray BuildRecord(const LayoutSection& section, GenerationContext& context);

}  // namespace bankfiles
