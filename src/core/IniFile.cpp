/*
 * Reads INI text into one hash keyed by the upper-cased section and key joined by a newline, so
 * lookups ignore letter case. load decodes a file and hands the text to parse, and the getters
 * only read that hash.
 */
#include "core/IniFile.h"

#include <QFile>
#include <QStringList>

namespace core {

namespace {

QString keyOf(const QString& section, const QString& key) { return section.toUpper() + u'\n' + key.toUpper(); }

}  // namespace

IniFile IniFile::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return IniFile();
    QByteArray bytes = file.readAll();
    // Files written on Windows are usually in the ANSI code page.
    QString text = QString::fromUtf8(bytes);
    // Bytes that are not valid UTF-8 decode to replacement characters, so the whole file is
    // decoded again as Latin-1.
    if (text.contains(QChar::ReplacementCharacter))
        text = QString::fromLatin1(bytes);
    IniFile ini = parse(text);
    ini.exists_ = true;
    return ini;
}

IniFile IniFile::parse(const QString& text)
{
    IniFile ini;
    ini.exists_ = true;
    QString section;
    const QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype end = line.indexOf(u']');
            // A header without ']' takes the rest of the line as the section name.
            section = (end < 0 ? line.mid(1) : line.mid(1, end - 1)).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Lines without '=' or with nothing before it are ignored, and keys before the first
        // header fall under the empty section.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        QString value = line.mid(eq + 1).trimmed();
        // Quotes are removed after trimming, so `" a "` keeps its inner blanks.
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        const QString k = keyOf(section, key);
        if (!ini.values_.contains(k))  // the first occurrence wins, as on Windows
            ini.values_.insert(k, value);
    }
    return ini;
}

bool IniFile::contains(const QString& section, const QString& key) const
{
    return values_.contains(keyOf(section, key));
}

QString IniFile::value(const QString& section, const QString& key, const QString& defaultValue) const
{
    return values_.value(keyOf(section, key), defaultValue);
}

int IniFile::intValue(const QString& section, const QString& key, int defaultValue) const
{
    bool ok = false;
    // A missing key, or text that is not a whole decimal number, gives defaultValue.
    const int v = value(section, key).trimmed().toInt(&ok);
    return ok ? v : defaultValue;
}

}  // namespace core
