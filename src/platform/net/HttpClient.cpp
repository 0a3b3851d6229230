/*
 * Performs blocking HTTP GET, form POST and file downloads with Qt Network, and turns each outcome
 * into an HttpResult whose error text is in Portuguese for the operator. Every public HttpClient
 * method passes its arguments to perform(). perform() checks the URL, builds the TLS configuration
 * and starts the request. It then runs a local event loop until the reply finishes or is aborted
 * by the idle timer, a cancel flag or a failed file write. replyErrorText() and sslErrorText()
 * turn Qt error codes into messages that name the host. download() writes through a QSaveFile and
 * commits it only when perform() reports success.
 */
#include "platform/net/HttpClient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QStringList>
#include <QTimer>

#include <utility>

namespace net {

namespace {

QString hostText(const QUrl& url)
{
    return url.port() > 0 ? QStringLiteral("%1:%2").arg(url.host()).arg(url.port()) : url.host();
}

QString sslErrorText(const QSslError& error, const QUrl& url)
{
    switch (error.error()) {
    case QSslError::HostNameMismatch:
        return QStringLiteral("o certificado apresentado não pertence a %1").arg(url.host());
    // All the chain and trust failures share one message, so the operator sees a single cause
    // rather than the specific verification step.
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::CertificateUntrusted:
    case QSslError::CertificateRejected:
        return QStringLiteral("o certificado não foi emitido por uma autoridade confiável");
    case QSslError::CertificateExpired:
        return QStringLiteral("o certificado expirou");
    case QSslError::CertificateNotYetValid:
        return QStringLiteral("o certificado ainda não é válido");
    case QSslError::CertificateRevoked:
        return QStringLiteral("o certificado foi revogado");
    case QSslError::NoPeerCertificate:
        return QStringLiteral("o servidor não apresentou certificado");
    default:
        return error.errorString();
    }
}

QString replyErrorText(QNetworkReply::NetworkError code, int status, const QString& qtText,
                       const QList<QSslError>& sslErrors, const QUrl& url)
{
    const QString host = hostText(url);
    // TLS problems are checked first. A handshake can fail with a generic network code while the
    // real cause is only in the collected SSL errors.
    if (!sslErrors.isEmpty() || code == QNetworkReply::SslHandshakeFailedError) {
        QStringList reasons;
        for (const QSslError& e : sslErrors) {
            const QString text = sslErrorText(e, url);
            // Different QSslError values that map to the same text are joined once. Two untrusted
            // certificates in a chain give one reason, not two.
            if (!reasons.contains(text))
                reasons << text;
        }
        // A handshake failure that reported no individual SSL error falls back to Qt's own text,
        // so the reason list is never empty.
        if (reasons.isEmpty())
            reasons << qtText;
        return QStringLiteral("Conexão segura com %1 recusada: %2.").arg(host, reasons.join(QStringLiteral("; ")));
    }
    switch (code) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("O servidor %1 recusou a conexão.").arg(host);
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("O servidor %1 não foi encontrado.").arg(host);
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("O servidor %1 encerrou a conexão antes do fim da resposta.").arg(host);
    case QNetworkReply::TimeoutError:
        return QStringLiteral("O servidor %1 não respondeu a tempo.").arg(host);
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
        return QStringLiteral("Sem acesso à rede para falar com %1.").arg(host);
    default:
        break;
    }
    // When the connection worked but an HTTP error came back, the status code names it. Status is
    // 0 when no HTTP answer arrived at all.
    if (status != 0)
        return QStringLiteral("O servidor %1 respondeu com o código HTTP %2.").arg(host).arg(status);
    return QStringLiteral("Falha de comunicação com %1: %2").arg(host, qtText);
}

enum class Verb { Get, Post };

// Runs one request to its end in a local event loop. With `file` set the body
// goes there as it arrives instead of into the result.
HttpResult perform(const NetSettings& settings, Verb verb, const QUrl& url, const QByteArray& body,
                   QSaveFile* file, const std::function<void(qint64, qint64)>& progress,
                   const std::atomic_bool* cancel)
{
    HttpResult result;
    const QString scheme = url.scheme().toLower();
    // The check runs before any network activity. The echoed address drops user info and query, so
    // a password or query values in the URL are not repeated in the message.
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        result.error = QStringLiteral("Endereço de serviço inválido: \"%1\".")
                           .arg(url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
        return result;
    }

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // The bundle is added to the system store, not put in its place. An unreadable file, or one
    // with no PEM certificate, stops the call before connecting.
    if (!settings.caBundlePath.isEmpty()) {
        const QList<QSslCertificate> extra = QSslCertificate::fromPath(settings.caBundlePath, QSsl::Pem);
        if (extra.isEmpty()) {
            result.error = QStringLiteral("O arquivo de certificados \"%1\" não pôde ser lido.").arg(settings.caBundlePath);
            return result;
        }
        tls.setCaCertificates(QSslConfiguration::systemCaCertificates() + extra);
    }

    QNetworkRequest request(url);
    // The TLS configuration is only attached to https requests; plain http goes out without it.
    if (scheme == u"https")
        request.setSslConfiguration(tls);
    // No cache is read or written and no cookies are stored, so calls do not share state.
    // Redirects that would lower security, such as https to http, are not followed.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Talvik Folha"));
    if (verb == Verb::Post)
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QStringLiteral("application/x-www-form-urlencoded; charset=UTF-8"));

    // The manager and the loop are locals of this call, which is why each call is self-contained
    // and can run on any thread that owns no other loop here.
    QNetworkAccessManager manager;
    QEventLoop loop;
    QNetworkReply* reply = verb == Verb::Get ? manager.get(request) : manager.post(request, body);

    // These locals are captured by reference in the lambdas below. The lambdas use the reply as
    // their context object, so they stop being called once the reply is gone.
    bool timedOut = false;
    bool cancelled = false;
    bool writeFailed = false;
    QList<QSslError> sslErrors;
    QByteArray received;
    qint64 written = 0;

    // Single-shot timer restarted on every sign of progress, so timeoutMs limits silence, not
    // total time. With 30000 a download that gets a chunk every 10 s never times out. qMax keeps a
    // zero or negative setting at 1 ms.
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(qMax(1, settings.timeoutMs));
    QObject::connect(&idle, &QTimer::timeout, reply, [&] {
        timedOut = true;
        reply->abort();
    });
    // The atomic flag is only polled every 100 ms, so a cancel takes effect on the next tick
    // rather than at once.
    QTimer cancelPoll;
    cancelPoll.setInterval(100);
    if (cancel) {
        QObject::connect(&cancelPoll, &QTimer::timeout, reply, [&] {
            if (cancel->load()) {
                cancelled = true;
                reply->abort();
            }
        });
        cancelPoll.start();
    }

    // Errors are only recorded, never ignored, so under VerifyPeer the handshake still fails; the
    // list feeds the error message.
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [&](const QList<QSslError>& errors) { sslErrors += errors; });
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [&](qint64, qint64) { idle.start(); });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        idle.start();
        const QByteArray chunk = reply->readAll();
        if (file) {
            // After the first short write, later chunks are not written, but written still grows.
            // The writeFailed branch below reports the error before any length check uses that
            // count.
            if (!writeFailed && file->write(chunk) != chunk.size()) {
                writeFailed = true;
                reply->abort();
            }
            written += chunk.size();
        } else {
            received += chunk;
        }
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 done, qint64 total) {
        idle.start();
        if (progress)
            progress(done, total);
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);

    idle.start();
    // A reply that already finished has emitted finished before the connect above, so entering the
    // loop would wait for the idle timer instead.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Both timers are stopped before the results are read, so neither can abort the reply or
    // change a flag afterwards.
    idle.stop();
    cancelPoll.stop();

    // What arrived together with the end of the reply.
    const QByteArray rest = reply->isOpen() ? reply->readAll() : QByteArray();
    if (file) {
        if (!writeFailed && !rest.isEmpty() && file->write(rest) != rest.size())
            writeFailed = true;
        written += rest.size();
    } else {
        received += rest;
    }

    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError code = reply->error();
    // The announced length counts the bytes on the wire, so it is only
    // comparable when the body was not compressed.
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    // Only an identity or absent Content-Encoding makes the Content-Length comparable with the
    // decoded byte count. Otherwise no length check is done.
    const QVariant lengthHeader = encoding.isEmpty() || encoding == "identity"
                                      ? reply->header(QNetworkRequest::ContentLengthHeader)
                                      : QVariant();
    const qint64 bytesReceived = file ? written : received.size();
    // The body is kept even when the call fails, for example an HTTP 404 page. Downloads leave it
    // empty.
    result.body = received;

    // Order matters: abort() sets a generic cancel error code, so the local flags are checked
    // before the reply's code to report the real reason.
    if (timedOut) {
        result.error = QStringLiteral("O servidor %1 não respondeu em %2 segundos.")
                           .arg(hostText(url))
                           .arg(QString::number(settings.timeoutMs / 1000.0, 'f', settings.timeoutMs % 1000 ? 1 : 0)
                                    .replace(u'.', u','));
    } else if (cancelled) {
        result.error = QStringLiteral("Transferência cancelada.");
    } else if (writeFailed) {
        result.error = QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(file->fileName(), file->errorString());
    } else if (code != QNetworkReply::NoError) {
        result.error = replyErrorText(code, result.status, reply->errorString(), sslErrors, url);
    } else if (result.status < 200 || result.status > 299) {
        result.error = QStringLiteral("O servidor %1 respondeu com o código HTTP %2.").arg(hostText(url)).arg(result.status);
    } else if (lengthHeader.isValid() && lengthHeader.toLongLong() != bytesReceived) {
        result.error = QStringLiteral("A resposta de %1 chegou incompleta (%2 de %3 bytes).")
                           .arg(hostText(url))
                           .arg(bytesReceived)
                           .arg(lengthHeader.toLongLong());
    } else {
        result.ok = true;
    }
    reply->deleteLater();
    return result;
}

}  // namespace

HttpClient::HttpClient(NetSettings settings) : settings_(std::move(settings)) {}

QByteArray HttpClient::encodeForm(const QList<QPair<QString, QString>>& fields)
{
    QByteArray out;
    // An empty list gives an empty body. Names and values are UTF-8 percent-encoded, so a space
    // becomes %20, never "+".
    for (const auto& [name, value] : fields) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return out;
}

HttpResult HttpClient::get(const QUrl& url)
{
    // Plain calls keep the body in memory and have no progress callback or cancel flag.
    return perform(settings_, Verb::Get, url, {}, nullptr, {}, nullptr);
}

HttpResult HttpClient::postForm(const QUrl& url, const QList<QPair<QString, QString>>& fields)
{
    return perform(settings_, Verb::Post, url, encodeForm(fields), nullptr, {}, nullptr);
}

HttpResult HttpClient::download(const QUrl& url, const QString& targetPath,
                                const std::function<void(qint64, qint64)>& progress, const std::atomic_bool* cancel)
{
    QSaveFile file(targetPath);
    // If the target cannot be opened, no request is made.
    if (!file.open(QIODevice::WriteOnly)) {
        HttpResult result;
        result.error = QStringLiteral("Não foi possível criar o arquivo %1: %2").arg(targetPath, file.errorString());
        return result;
    }
    HttpResult result = perform(settings_, Verb::Get, url, {}, &file, progress, cancel);
    if (!result.ok) {
        // The temporary file is discarded, so an existing file at targetPath stays as it was.
        file.cancelWriting();
        return result;
    }
    // Commit can still fail after a good transfer. ok is then turned off while status stays the
    // server's.
    if (!file.commit()) {
        result.ok = false;
        result.error = QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(targetPath, file.errorString());
    }
    return result;
}

}  // namespace net
