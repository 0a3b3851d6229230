#include "platform/firebird/Params.h"

#include <QStringList>

namespace fb {

namespace {

bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isNamePart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

}  // namespace

// Copies the SQL one character at a time and skips quoted text and comments intact. Each ":NAME"
// outside them becomes "?", with its upper-cased name recorded. Example: "where a = :id and b =
// ':x' -- :y" gives "where a = ? and b = ':x' -- :y" with names ["ID"].
PositionalSql toPositional(const QString& sql)
{
    PositionalSql out;
    out.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // Literal or quoted identifier: doubled quotes stay inside.
            qsizetype j = i + 1;
            while (j < n) {
                // A doubled quote ('it''s') is an escaped quote and does not end the literal. The
                // scan jumps over both characters.
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // With an unterminated quote `j` reaches `n`. The rest of the text is copied and `i`
            // becomes `n + 1`, which ends the loop.
            out.sql += sql.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            qsizetype j = sql.indexOf(u'\n', i);
            if (j < 0)
                j = n;
            out.sql += sql.mid(i, j - i);
            // The comment runs up to, but not including, the newline. The next pass then copies
            // the newline as ordinary text.
            i = j;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out.sql += sql.mid(i, j - i);
            i = j;
        } else if (c == u':' && i + 1 < n && isNameStart(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && isNamePart(sql[j]))
                ++j;
            out.names << sql.mid(i + 1, j - i - 1).toUpper();
            out.sql += u'?';
            i = j;
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}

}  // namespace fb
