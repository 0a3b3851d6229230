#pragma once

#include "maintenance/UpdateSettings.h"
#include "maintenance/UpdateTransport.h"
#include "platform/net/HttpClient.h"

#include <memory>

namespace maintenance {

// The updates' HTTP through the shared client: verified TLS, the configured
// CA bundle, a timeout on every request.
class NetUpdateTransport : public UpdateTransport {
public:
    explicit NetUpdateTransport(const UpdateSettings& settings);

    Result get(const QUrl& url) override;
    Result download(const QUrl& url, const QString& targetPath, const Progress& progress,
                    const std::atomic_bool* cancel) override;

    static std::shared_ptr<UpdateTransport> create(const UpdateSettings& settings);

private:
    net::HttpClient client_;
};

}  // namespace maintenance
