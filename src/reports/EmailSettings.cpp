/*
 * Reads the installation's e-mail configuration from the EMAIL parameter group, wraps it in a
 * sender that mails one message at a time, and reduces text to a usable file name.
 */
#include "reports/EmailSettings.h"

#include "core/AppConfig.h"
#include "core/TdmPrinc.h"

#include <QCoreApplication>

namespace reports {

QString EmailSettings::passwordOfInstallation()
{
    return core::AppConfig::forExecutable(QCoreApplication::applicationFilePath()).smtpPassword();
}

EmailSettings EmailSettings::read(core::TdmPrinc& dm, const QString& password)
{
    EmailSettings s;
    // Every parameter is trimmed, so stray spaces in stored values never reach the mail settings.
    auto value = [&](const char* name) { return dm.ReadParam(kGroup, QLatin1String(name)).trimmed(); };
    s.smtp.server = value("SMTP_SERVIDOR");
    s.smtp.security = mail::SmtpSettings::securityFromText(value("SMTP_SEGURANCA"));
    bool ok = false;
    const int port = value("SMTP_PORTA").toInt(&ok);
    // A missing, non-numeric or out-of-range port falls back by security: 465 for TLS and 587
    // otherwise, so "abc" with STARTTLS gives 587.
    s.smtp.port = ok && port > 0 && port < 65536 ? port : (s.smtp.security == mail::SmtpSecurity::Tls ? 465 : 587);
    s.smtp.user = value("SMTP_USUARIO");
    s.smtp.caBundle = value("SMTP_CA");
    // An explicit password wins. An empty one is read from the installation only when a user is
    // set; otherwise it stays empty.
    s.smtp.password = password.isEmpty() && !s.smtp.user.isEmpty() ? passwordOfInstallation() : password;
    s.from = value("SMTP_REMETENTE");
    s.fromName = value("SMTP_NOME_REMETENTE");
    return s;
}

MailSender smtpSender(const EmailSettings& settings)
{
    // The lambda holds its own copy of the SMTP settings and creates a new mailer for each
    // message.
    return [smtp = settings.smtp](const mail::MailMessage& message) { mail::SmtpMailer(smtp).send(message); };
}

QString safeFileName(const QString& text)
{
    QString out;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        // Decomposing first and then dropping non-spacing marks turns "ção" into "cao" before the
        // ASCII test.
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if (c.isLetterOrNumber() && c.unicode() < 128)
            out += c;
        else if (c == u'/' || c == u'-')
            out += u'-';
        else if (!out.endsWith(u'_'))
            out += u'_';
    }
    // Runs of other characters were already collapsed to a single "_", so only a trailing one is
    // removed here; a result left empty becomes "relatorio".
    while (out.endsWith(u'_'))
        out.chop(1);
    return out.isEmpty() ? QStringLiteral("relatorio") : out;
}

}  // namespace reports
