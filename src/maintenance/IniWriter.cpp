/*
 * Rewrites one INI key. It reads the whole file as bytes (a missing file counts as empty) and
 * splits it into lines without their endings. It then walks to the named section and replaces the
 * first matching key there, inserts the key into the section, or appends a new section at the end.
 * The lines are written back through QSaveFile with the file's own line-ending style.
 */
#include "maintenance/IniWriter.h"

#include <QFile>
#include <QList>
#include <QSaveFile>

namespace maintenance {

bool WriteIniValue(const QString& path, const QString& section, const QString& key, const QString& value)
{
    QByteArray text;
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            text = file.readAll();
    }
    // A single CRLF anywhere makes every written line end in CRLF.
    const bool crlf = text.contains("\r\n");
    const QByteArray eol = crlf ? "\r\n" : "\n";
    QList<QByteArray> lines = text.split('\n');
    // A final newline leaves an empty last piece; dropping it keeps the file from growing a blank
    // line on each write.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    const QByteArray entry = key.toLocal8Bit() + '=' + value.toLocal8Bit();
    int sectionLine = -1;
    int insertAt = -1;
    bool done = false;
    for (int i = 0; i < lines.size() && !done; ++i) {
        const QByteArray trimmed = lines[i].trimmed();
        if (trimmed.startsWith('[')) {
            // The next section header after the matching one ends the search.
            if (sectionLine >= 0)
                break;
            if (QString::fromLocal8Bit(trimmed.mid(1, trimmed.indexOf(']') - 1)).trimmed().compare(section, Qt::CaseInsensitive) == 0) {
                sectionLine = i;
                insertAt = i + 1;
            }
            continue;
        }
        if (sectionLine < 0)
            continue;
        // Tracks the line after the last non-blank one in the section. A new key therefore goes
        // before any blank lines that separate it from the next section.
        if (!trimmed.isEmpty())
            insertAt = i + 1;
        const int equals = trimmed.indexOf('=');
        // equals > 0 skips lines that start with '='. Names are compared trimmed and without
        // regard to case, so "Path = x" matches key "path".
        if (equals > 0 && QString::fromLocal8Bit(trimmed.left(equals)).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            lines[i] = entry;
            done = true;
        }
    }
    if (!done) {
        if (sectionLine < 0) {
            // A new section is set off from earlier text by one blank line.
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
                lines << QByteArray();
            lines << '[' + section.toLocal8Bit() + ']' << entry;
        } else {
            lines.insert(insertAt, entry);
        }
    }
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    for (const QByteArray& line : lines)
        out.write(line + eol);
    return out.commit();
}

}  // namespace maintenance
