#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace imports {

// The bytes as UTF-8 when they are valid UTF-8 (a byte-order mark is
// dropped), else as windows-1252, the code page of the files written on the
// operators' machines.
QString DecodeText(const QByteArray& bytes);

// The text's lines, ending at LF, CR LF or CR; no empty line is added for a
// final line break.
QStringList TextLines(const QString& text);

}  // namespace imports
