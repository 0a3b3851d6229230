/*
 * Splits isql-style script text into statements and runs them against a Connection. `split`
 * honours quotes, comments and `SET TERM` changes of terminator. `run` routes each statement by
 * `isDefinition`: definitions each get their own committed transaction, while consecutive data
 * statements share one until a definition, an explicit COMMIT or the end of the script commits it.
 * Every statement goes through `Connection::executeImmediate`, so none may carry named parameters.
 */
#include "platform/firebird/SqlScript.h"

#include "platform/firebird/Connection.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Transaction.h"

#include <QRegularExpression>

#include <memory>

namespace fb {

QStringList SqlScript::split(const QString& text)
{
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    const qsizetype n = text.size();
    qsizetype i = 0;
    static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Closes the statement collected so far. Blank pieces are dropped, and a `SET TERM x`
    // statement only changes the terminator and is never returned.
    auto finish = [&]() {
        const QString statement = current.trimmed();
        current.clear();
        if (statement.isEmpty())
            return;
        const auto match = setTerm.match(statement);
        // Example: "SET TERM ^ ;" ends at the current ";" and becomes "SET TERM ^", so later
        // statements end at "^"; "SET TERM ; ^" switches back.
        if (match.hasMatch())
            terminator = match.captured(1);
        else
            statements << statement;
    };
    while (i < n) {
        const QChar c = text[i];
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            while (j < n) {
                if (text[j] == c) {
                    if (j + 1 < n && text[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            current += text.mid(i, j - i + 1);
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && text[i + 1] == u'-') {
            qsizetype j = text.indexOf(u'\n', i);
            // Line comments are removed up to the newline, which is then kept as ordinary text.
            i = j < 0 ? n : j;
        } else if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            qsizetype j = text.indexOf(QStringLiteral("*/"), i + 2);
            i = j < 0 ? n : j + 2;
            current += u' ';
        } else if (text.mid(i, terminator.size()) == terminator) {
            finish();
            i += terminator.size();
        } else {
            current += c;
            ++i;
        }
    }
    // Text after the last terminator still becomes a statement.
    finish();
    return statements;
}

bool SqlScript::isDefinition(const QString& statement)
{
    static const QRegularExpression ddl(
        QStringLiteral("^\\s*(CREATE|ALTER|DROP|RECREATE|DECLARE|SET\\s+GENERATOR|GRANT|REVOKE|COMMENT)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return ddl.match(statement).hasMatch();
}

void SqlScript::run(Connection& connection, const QString& text)
{
    std::unique_ptr<Transaction> data;
    for (const QString& statement : split(text)) {
        // An explicit COMMIT commits the pending data transaction and is not itself sent to the
        // server.
        if (statement.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0) {
            if (data)
                data->commit();
            data.reset();
            continue;
        }
        try {
            if (isDefinition(statement)) {
                // Pending data work is committed before a definition runs, so statements keep
                // their order across the two kinds of transaction.
                if (data)
                    data->commit();
                data.reset();
                Transaction ddl(connection);
                connection.executeImmediate(ddl, statement);
                ddl.commit();
            } else {
                if (!data)
                    data = std::make_unique<Transaction>(connection);
                connection.executeImmediate(*data, statement);
            }
        } catch (const Error& e) {
            // The statement text, cut to 2000 characters, is appended to the server's message.
            // Only the primary code is carried over, so `hasCode` on the new error sees that code
            // alone.
            throw Error(e.message() + QStringLiteral("\n\nInstrução:\n") + statement.left(2000), e.gdsCode());
        }
    }
    if (data)
        data->commit();
}

}  // namespace fb
