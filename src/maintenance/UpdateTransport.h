#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>

namespace maintenance {

// What the updates need of HTTP: a text answer and a file download. Calls
// block and are made from one thread at a time (a worker thread).
class UpdateTransport {
public:
    struct Result {
        bool ok = false;  // transport fine and HTTP status 2xx
        int status = 0;
        QByteArray body;
        QString error;  // text for the operator when !ok
    };
    using Progress = std::function<void(qint64 received, qint64 total)>;

    virtual ~UpdateTransport() = default;
    virtual Result get(const QUrl& url) = 0;
    // Writes the answer's body to `targetPath` whole or not at all.
    virtual Result download(const QUrl& url, const QString& targetPath, const Progress& progress,
                            const std::atomic_bool* cancel) = 0;
};

}  // namespace maintenance
