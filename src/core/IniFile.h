#pragma once

#include <QHash>
#include <QString>

namespace core {

// A Windows-style INI file, read only: section and key names match without
// regard to letter case, values are taken verbatim (backslashes included),
// surrounding blanks and one pair of surrounding double quotes are removed.
class IniFile {
public:
    IniFile() = default;
    static IniFile load(const QString& path);  // a missing file reads as empty
    static IniFile parse(const QString& text);

    bool exists() const { return exists_; }
    bool contains(const QString& section, const QString& key) const;
    QString value(const QString& section, const QString& key, const QString& defaultValue = QString()) const;
    int intValue(const QString& section, const QString& key, int defaultValue) const;

private:
    QHash<QString, QString> values_;  // "SECTION\nKEY" -> value
    bool exists_ = false;
};

}  // namespace core
