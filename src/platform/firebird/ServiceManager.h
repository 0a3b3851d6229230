#pragma once

#include "platform/firebird/Connection.h"

#include <QString>

namespace Firebird {
class IService;
}

namespace fb {

// One backup or restore run by the engine's service manager, read back line
// by line. With an embedded address ("/path/file.fdb") the engine runs inside
// this process, so it can copy a database this process has open.
class ServiceManager {
public:
    // `settings` gives the client library, user and password; its address is
    // only used to tell the service manager's host ("service_mgr" for an
    // embedded path, "host/port:service_mgr" otherwise).
    explicit ServiceManager(const ConnectionSettings& settings);
    ~ServiceManager();
    ServiceManager(const ServiceManager&) = delete;
    ServiceManager& operator=(const ServiceManager&) = delete;

    // Starts a verbose backup of `database` (path as the engine sees it) into `backupFile`.
    void startBackup(const QString& database, const QString& backupFile);
    // Starts a verbose restore of `backupFile` creating `database` (never replacing one).
    void startRestore(const QString& backupFile, const QString& database);

    enum class Read { Line, Waiting, Finished };
    // Waits at most about a second for the next line of output. A failure of
    // the run itself is thrown as fb::Error with the engine's message.
    Read readLine(QString& line);

    // Leaves the run (used to abandon it); safe to call twice.
    void detach();

private:
    void start(const QByteArray& spb);
    bool stillRunning();

    ConnectionSettings settings_;
    Client* client_ = nullptr;
    Firebird::IService* service_ = nullptr;
};

// True for an address that names a file without a host.
bool IsEmbeddedAddress(const QString& address);

}  // namespace fb
