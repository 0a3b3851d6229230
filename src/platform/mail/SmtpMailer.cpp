/*
 * Sends one MailMessage over SMTP with libcurl: send checks the settings, renders the message once
 * with toMime and a fresh random boundary, then hands libcurl an Upload that readChunk drains
 * while curl_easy_perform runs. The handle and recipient list are freed after the transfer
 * whatever its result, and a failure becomes a MailError naming the recipient.
 */
#include "platform/mail/SmtpMailer.h"

#include <QUuid>

#include <curl/curl.h>

#include <cstring>
#include <mutex>

namespace mail {

namespace {

struct Upload {
    QByteArray data;
    qsizetype position = 0;
};

// Copies at most size * count bytes from the current position and advances it; returning 0 at the
// end tells libcurl the upload is complete.
size_t readChunk(char* buffer, size_t size, size_t count, void* user)
{
    auto* upload = static_cast<Upload*>(user);
    const size_t room = size * count;
    const size_t left = size_t(upload->data.size() - upload->position);
    const size_t n = std::min(room, left);
    std::memcpy(buffer, upload->data.constData() + upload->position, n);
    upload->position += qsizetype(n);
    return n;
}

void globalInit()
{
    static std::once_flag once;
    // curl_global_init is not thread-safe, so call_once runs it once per process.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

SmtpSecurity SmtpSettings::securityFromText(const QString& text)
{
    // Case-insensitive after trimming; empty or unknown text falls back to StartTls.
    const QString t = text.trimmed().toUpper();
    if (t == QLatin1String("TLS") || t == QLatin1String("SSL") || t == QLatin1String("SMTPS"))
        return SmtpSecurity::Tls;
    if (t == QLatin1String("NENHUMA") || t == QLatin1String("NAO") || t == QLatin1String("NÃO"))
        return SmtpSecurity::None;
    return SmtpSecurity::StartTls;
}

void SmtpMailer::send(const MailMessage& message)
{
    const SmtpSettings& s = settings_;
    if (s.server.trimmed().isEmpty())
        throw MailError(QStringLiteral("Servidor de e-mail (SMTP) não configurado."));
    // Refuses credentials without TLS, so the password is not sent over plain SMTP.
    if (s.security == SmtpSecurity::None && !s.user.isEmpty())
        throw MailError(QStringLiteral("O envio sem TLS não aceita usuário e senha: escolha STARTTLS ou TLS."));
    const QString boundary = QStringLiteral("=_talvik_") + QUuid::createUuid().toString(QUuid::Id128);
    Upload upload{toMime(message, QDateTime::currentDateTimeUtc(), boundary), 0};

    globalInit();
    CURL* curl = curl_easy_init();
    if (!curl)
        throw MailError(QStringLiteral("Não foi possível iniciar o envio de e-mail."));
    char error[CURL_ERROR_SIZE] = {0};
    // Tls uses the smtps scheme, encrypted from the start; StartTls and None use smtp, StartTls
    // upgrading through CURLOPT_USE_SSL.
    const QByteArray url = QStringLiteral("%1://%2:%3")
                               .arg(s.security == SmtpSecurity::Tls ? QStringLiteral("smtps") : QStringLiteral("smtp"),
                                    s.server.trimmed())
                               .arg(s.port)
                               .toUtf8();
    const QByteArray from = "<" + message.from.toUtf8() + ">";
    const QByteArray to = "<" + message.to.toUtf8() + ">";
    const QByteArray user = s.user.toUtf8();
    const QByteArray password = s.password.toUtf8();
    const QByteArray ca = s.caBundle.toUtf8();
    curl_slist* recipients = curl_slist_append(nullptr, to.constData());
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(s.timeoutSeconds));
    // The whole transfer may take twice the connect timeout.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(s.timeoutSeconds) * 2);
    // CURLUSESSL_ALL makes the transfer fail if the server cannot switch to TLS.
    if (s.security == SmtpSecurity::StartTls)
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // Certificates and host names are always verified; caBundle only replaces the default CA store
    // when set.
    if (!ca.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
    if (!user.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readChunk);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    const CURLcode rc = curl_easy_perform(curl);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    if (rc != CURLE_OK) {
        // The error buffer holds libcurl's detailed message when filled; otherwise the generic
        // text for the code is used.
        const QString detail = error[0] ? QString::fromUtf8(error) : QString::fromUtf8(curl_easy_strerror(rc));
        throw MailError(QStringLiteral("Falha ao enviar o e-mail para %1: %2").arg(message.to, detail));
    }
}

}  // namespace mail
