#pragma once

#include <QString>

namespace fb {
class Connection;
}

namespace calculation {

// The file version of an executable's version resource (VS_FIXEDFILEINFO of
// a Windows executable such as the structure updater): "1.2.3.4" with the
// build, "1.2.3" without. The empty text when the file cannot be read or
// carries no version resource.
QString FileVersion(const QString& path, bool withBuild);

// Binds a form layout to the screen that uses it.
void UpdateFormLayout(fb::Connection& connection, int code, const QString& form);

}  // namespace calculation
