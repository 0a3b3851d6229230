#pragma once

#include <QString>

namespace employees {

// Why a save or a post was refused: the message, its kind, the column to
// correct and, for lists, the row at fault.
struct CheckFailure {
    enum class Kind { Warning, Error };
    QString field;
    QString text;
    Kind kind = Kind::Warning;
    int row = -1;
};

}  // namespace employees
