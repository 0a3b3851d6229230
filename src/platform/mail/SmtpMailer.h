#pragma once

#include "platform/mail/MailMessage.h"

#include <QString>

namespace mail {

// How the connection to the server is protected.
enum class SmtpSecurity {
    StartTls,  // plain connection raised to TLS before anything else (port 587)
    Tls,       // TLS from the start (port 465)
    None,      // no TLS: only for a server on this machine, never with a login
};

struct SmtpSettings {
    QString server;
    int port = 587;
    SmtpSecurity security = SmtpSecurity::StartTls;
    QString user;      // empty: no login
    QString password;  // from the settings file, never from the database
    QString caBundle;  // certificates to trust instead of the system's (tests)
    int timeoutSeconds = 60;

    // "STARTTLS", "TLS" / "SSL", "NENHUMA": the parameter's text.
    static SmtpSecurity securityFromText(const QString& text);
};

// Sends messages through an SMTP server with libcurl. Certificates are
// always verified; a login is refused on a connection without TLS.
class SmtpMailer {
public:
    explicit SmtpMailer(SmtpSettings settings) : settings_(std::move(settings)) {}

    // Raises MailError with the server's answer when the message is refused
    // (a recipient the server does not take, a failed login ...).
    void send(const MailMessage& message);

    const SmtpSettings& settings() const { return settings_; }

private:
    SmtpSettings settings_;
};

}  // namespace mail
