#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace bankfiles {

// The text as windows-1252 bytes, one byte per character: accented letters
// are kept (after composing "A" + combining tilde into "Ã"), characters the
// code page lacks become "?", and control characters become spaces so a
// value can never split a record.
QByteArray ToWindows1252(const QString& text);

}  // namespace bankfiles
