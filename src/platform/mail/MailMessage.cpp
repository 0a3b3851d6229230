/*
 * Builds a multipart/mixed MIME message as bytes: toMime validates both addresses, writes headers
 * through helpers that encode non-ASCII text as RFC 2047 words, then a base64 plain-text part and
 * one base64 part per attachment, each opened by the boundary and the whole closed by
 * "--boundary--".
 */
#include "platform/mail/MailMessage.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

namespace mail {

namespace {

// An RFC 2047 word when the text is not plain ASCII.
QByteArray headerText(const QString& text)
{
    // Line breaks are removed first so header text cannot begin a new header line; any character
    // outside printable ASCII turns the whole text into one base64 UTF-8 word.
    QString clean = text;
    clean.remove(u'\r').replace(u'\n', u' ');
    bool ascii = true;
    for (const QChar c : clean)
        ascii = ascii && c.unicode() >= 32 && c.unicode() < 127;
    if (ascii)
        return clean.toLatin1();
    return "=?UTF-8?B?" + clean.toUtf8().toBase64() + "?=";
}

QByteArray mailbox(const QString& name, const QString& address)
{
    // A blank name gives only the angle-bracket address.
    if (name.trimmed().isEmpty())
        return "<" + address.toLatin1() + ">";
    QString quoted = name;
    // Quotes and backslashes are dropped so the name cannot end its quoted string early; an
    // encoded word is written unquoted.
    quoted.remove(u'"').remove(u'\\');
    const QByteArray shown = headerText(quoted);
    return (shown.startsWith("=?") ? shown : "\"" + shown + "\"") + " <" + address.toLatin1() + ">";
}

QByteArray base64Lines(const QByteArray& bytes)
{
    const QByteArray encoded = bytes.toBase64();
    QByteArray out;
    // Lines of at most 76 characters, each ending in CR LF.
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        out += encoded.mid(i, 76) + "\r\n";
    return out;
}

QByteArray rfc2822Date(const QDateTime& date)
{
    const QDateTime utc = date.toUTC();
    // The C locale keeps English day and month names whatever the system locale; the time is
    // converted to UTC to match the fixed +0000.
    return QLocale::c().toString(utc, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss")).toLatin1() + " +0000";
}

}  // namespace

bool isEmailAddress(const QString& text)
{
    static const QRegularExpression address(QStringLiteral("^[A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+$"));
    return address.match(text).hasMatch();
}

QByteArray toMime(const MailMessage& m, const QDateTime& date, const QString& boundary)
{
    if (!isEmailAddress(m.from))
        throw MailError(QStringLiteral("Endereço do remetente inválido: \"%1\".").arg(m.from));
    if (!isEmailAddress(m.to))
        throw MailError(QStringLiteral("Endereço de e-mail inválido: \"%1\".").arg(m.to));
    const QByteArray b = boundary.toLatin1();
    QByteArray out;
    out += "Date: " + rfc2822Date(date) + "\r\n";
    out += "From: " + mailbox(m.fromName, m.from) + "\r\n";
    out += "To: " + mailbox(m.toName, m.to) + "\r\n";
    out += "Subject: " + headerText(m.subject) + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: multipart/mixed; boundary=\"" + b + "\"\r\n";
    out += "\r\n";
    out += "--" + b + "\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: base64\r\n\r\n";
    out += base64Lines(m.body.toUtf8());
    for (const MailAttachment& a : m.attachments) {
        QString name = a.fileName;
        // Breaks, quotes, backslashes and slashes are removed before the name is placed in both
        // name= and filename=.
        name.remove(u'\r').remove(u'\n').remove(u'"').remove(u'\\').remove(u'/');
        out += "--" + b + "\r\n";
        out += "Content-Type: " + a.mimeType.toLatin1() + "; name=\"" + headerText(name) + "\"\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment; filename=\"" + headerText(name) + "\"\r\n\r\n";
        out += base64Lines(a.bytes);
    }
    out += "--" + b + "--\r\n";
    return out;
}

}  // namespace mail
