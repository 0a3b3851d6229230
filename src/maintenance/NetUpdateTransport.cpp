/*
 * Adapts the shared HTTP client to the UpdateTransport interface. The constructor copies the CA
 * bundle path and timeout from UpdateSettings into the client's own settings. get and download
 * forward each call unchanged and convert the client's result field by field into the transport's
 * Result.
 */
#include "maintenance/NetUpdateTransport.h"

namespace maintenance {

namespace {

net::NetSettings netSettings(const UpdateSettings& settings)
{
    net::NetSettings s;
    s.caBundlePath = settings.caBundlePath;
    s.timeoutMs = settings.timeoutMs;
    return s;
}

// The field order follows Result's aggregate order: ok, status, body, error.
UpdateTransport::Result converted(const net::HttpResult& r) { return {r.ok, r.status, r.body, r.error}; }

}  // namespace

NetUpdateTransport::NetUpdateTransport(const UpdateSettings& settings) : client_(netSettings(settings)) {}

UpdateTransport::Result NetUpdateTransport::get(const QUrl& url) { return converted(client_.get(url)); }

UpdateTransport::Result NetUpdateTransport::download(const QUrl& url, const QString& targetPath,
                                                     const Progress& progress, const std::atomic_bool* cancel)
{
    return converted(client_.download(url, targetPath, progress, cancel));
}

std::shared_ptr<UpdateTransport> NetUpdateTransport::create(const UpdateSettings& settings)
{
    return std::make_shared<NetUpdateTransport>(settings);
}

}  // namespace maintenance
