#pragma once

#include "platform/firebird/Params.h"
#include "platform/firebird/ResultSet.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

namespace Firebird {
class IAttachment;
}

namespace fb {

class Client;
class Transaction;

// How to reach a database. An address without a host ("/path/file.fdb") goes
// through the embedded engine; "host/port:path" through a server.
struct ConnectionSettings {
    QString address;
    QString user = QStringLiteral("SYSDBA");
    QString password;
    QString clientLibrary;
    QString charset = QStringLiteral("UTF8");
    // Synchronous writes of a database created with these settings; only
    // scratch databases (tests, benchmarks) turn them off.
    bool forcedWrites = true;
};

// One attachment. Statements run through `query` and `execute` commit on
// their own in a read-committed transaction that waits on row locks; work
// that must be atomic uses an explicit `Transaction`.
class Connection {
public:
    explicit Connection(ConnectionSettings settings = {});
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const ConnectionSettings& settings() const { return settings_; }
    void setSettings(const ConnectionSettings& settings);

    void open();
    void close();
    bool isOpen() const { return attachment_ != nullptr; }

    static void createDatabase(const ConnectionSettings& settings, int pageSize = 8192);

    // Each runs in its own transaction and commits (opening the connection
    // on first use).
    ResultSet query(const QString& sql, const Params& params = {});
    qint64 execute(const QString& sql, const Params& params = {});

    // Statement without parameters (DDL, scripts) in the given transaction.
    void executeImmediate(Transaction& transaction, const QString& sql);

    // Columns of a table that a statement may write (not computed), in
    // position order, upper case. Cached per connection.
    const QStringList& writableColumns(const QString& table);

    Firebird::IAttachment* handle();
    Client& client() const { return *client_; }

private:
    ConnectionSettings settings_;
    Client* client_ = nullptr;
    Firebird::IAttachment* attachment_ = nullptr;
    QHash<QString, QStringList> columnCache_;
};

}  // namespace fb
