#pragma once

#include <QString>

namespace maintenance {

// Sets one key of an INI file, keeping every other line as it is; the file is
// written to a temporary name and renamed into place. Returns false when the
// file cannot be written.
bool WriteIniValue(const QString& path, const QString& section, const QString& key, const QString& value);

}  // namespace maintenance
