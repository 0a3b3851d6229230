#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>

namespace net {

// Where and how to talk to the maker's services; read from the INI/secrets
// files (core::AppConfig) and the environment.
struct NetSettings {
    QString caBundlePath;   // extra trusted CA certificates (PEM); empty = system store
    int timeoutMs = 30000;  // every request: no progress for this long -> error
};

struct HttpResult {
    bool ok = false;  // transport fine AND HTTP status 2xx
    int status = 0;   // HTTP status, 0 when none
    QByteArray body;
    QString error;    // Portuguese text for the operator when !ok
};

// Blocking calls: each runs its own QNetworkAccessManager and event loop in
// the calling thread, so it can be used from a worker thread (QThread,
// QtConcurrent). TLS 1.2 or later; certificates and host names are verified
// against the system store plus the configured CA bundle. No cache, no
// cookies kept between calls, redirects followed only when not less safe.
class HttpClient {
public:
    explicit HttpClient(NetSettings settings);

    HttpResult get(const QUrl& url);
    // application/x-www-form-urlencoded, UTF-8, every reserved character
    // percent-encoded (a "+" or "&" in a value arrives as typed).
    HttpResult postForm(const QUrl& url, const QList<QPair<QString, QString>>& fields);
    // Downloads to `targetPath` (written whole: temporary name then rename; a
    // failure leaves no target and keeps an existing one). The body is not
    // kept in the result. progress(received, total) is called from the
    // calling thread (total -1 when unknown); `cancel` may be null.
    HttpResult download(const QUrl& url, const QString& targetPath,
                        const std::function<void(qint64, qint64)>& progress = {},
                        const std::atomic_bool* cancel = nullptr);

    const NetSettings& settings() const { return settings_; }

    // The form body postForm sends ("usuario=Jo%C3%A3o&senha=a%2Bb").
    static QByteArray encodeForm(const QList<QPair<QString, QString>>& fields);

private:
    NetSettings settings_;
};

}  // namespace net
