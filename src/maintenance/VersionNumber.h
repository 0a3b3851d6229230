#pragma once

#include <QString>

#include <optional>

namespace maintenance {

// A program version of three whole numbers, major.minor.release ("2.10.3").
struct VersionNumber {
    int major = 1;
    int minor = 0;
    int release = 0;

    // Double quotation marks and surrounding blanks are removed; the text is
    // split at "." and the first three parts must be whole numbers (further
    // parts are ignored). Anything else gives no version.
    static std::optional<VersionNumber> parse(const QString& text);

    QString text() const;

    friend bool operator==(const VersionNumber&, const VersionNumber&) = default;
};

// True when `published` is above `local`, comparing major, then minor, then
// release numbers.
bool IsNewerVersion(const VersionNumber& published, const VersionNumber& local);

// Programs of this system carry their version as the text
// "@(#)<name>-versao <major>.<minor>.<release>" inside the file, where it
// can be read without running them. A missing file, or one without the
// text, counts as 1.0.0.
VersionNumber ReadProgramVersion(const QString& path, const QString& name);
QByteArray ProgramVersionMarker(const QString& name);

}  // namespace maintenance
