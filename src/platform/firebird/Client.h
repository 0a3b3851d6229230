#pragma once

#include <QString>

namespace Firebird {
class IMaster;
class IProvider;
class IUtil;
class IStatus;
class FbException;
}  // namespace Firebird

namespace fb {

// The loaded Firebird client library. The library is process-wide by nature:
// the first one loaded serves every later request.
class Client {
public:
    // Library file names: "3" selects the Firebird 3 client, anything else the
    // default development link name; both fall back to the other when absent.
    static QString libraryNameForVersion(const QString& serverVersion);

    static Client& load(const QString& libraryName = QString());

    Firebird::IMaster* master() const { return master_; }
    Firebird::IProvider* provider() const { return provider_; }
    Firebird::IUtil* util() const { return util_; }
    const QString& libraryName() const { return libraryName_; }

    // The server's message text for a failed call, unchanged.
    QString formatStatus(Firebird::IStatus* status) const;
    [[noreturn]] void raise(const Firebird::FbException& e) const;

private:
    Client() = default;
    Firebird::IMaster* master_ = nullptr;
    Firebird::IProvider* provider_ = nullptr;
    Firebird::IUtil* util_ = nullptr;
    QString libraryName_;
};

}  // namespace fb
