#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <stdexcept>

namespace mail {

// A failure to build or send a message; the text is for the operator and
// carries the server's answer when there is one.
class MailError : public std::runtime_error {
public:
    explicit MailError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

struct MailAttachment {
    QString fileName;
    QString mimeType = QStringLiteral("application/pdf");
    QByteArray bytes;
};

struct MailMessage {
    QString from;      // address
    QString fromName;  // shown name (optional)
    QString to;        // address
    QString toName;
    QString subject;
    QString body;      // plain text
    QList<MailAttachment> attachments;
};

// Whether a text is a plain e-mail address (no line breaks, no spaces, one
// "@" with a dotted domain).
bool isEmailAddress(const QString& text);

// The message as MIME (RFC 5322 lines ending in CR LF): UTF-8 headers
// encoded, the body and attachments in base64. Raises MailError for an
// address that is not one.
QByteArray toMime(const MailMessage& message, const QDateTime& date, const QString& boundary);

}  // namespace mail
