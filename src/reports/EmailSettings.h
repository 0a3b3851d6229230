#pragma once

#include "platform/mail/SmtpMailer.h"

#include <QString>

#include <functional>

namespace core {
class TdmPrinc;
}

namespace reports {

// The installation's e-mail settings: server, port, security, sender and
// user from the parameters of group "EMAIL" (SMTP_SERVIDOR, SMTP_PORTA,
// SMTP_SEGURANCA = STARTTLS | TLS | NENHUMA, SMTP_REMETENTE,
// SMTP_NOME_REMETENTE, SMTP_USUARIO, SMTP_CA), the password from the
// settings file beside the program (Talvik_Folha.SENHAS, [SMTP] SENHA).
struct EmailSettings {
    static inline const QString kGroup = QStringLiteral("EMAIL");

    mail::SmtpSettings smtp;
    QString from;
    QString fromName;

    // `password` empty: read from the settings file of the running program.
    static EmailSettings read(core::TdmPrinc& dm, const QString& password = QString());
    static QString passwordOfInstallation();
};

// Sends one message; raises mail::MailError.
using MailSender = std::function<void(const mail::MailMessage&)>;

// A sender through the installation's SMTP server.
MailSender smtpSender(const EmailSettings& settings);

// A file name made of safe characters only ("Recibo 03/2024" -> "Recibo_03-2024").
QString safeFileName(const QString& text);

}  // namespace reports
