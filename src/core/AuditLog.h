#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

namespace fb {
class Connection;
class Transaction;
}

namespace core {

class RecordSet;

// One column while one changed row is examined.
struct TRegCamposLog {
    QString campo;
    QString valorAntigo;
    QString valorAtual;
    bool alterado = false;
};

// The audit log: every data change is recorded through the stored procedure
// GRAVALOG with the user and the client's time.
class AuditLog {
public:
    using Clock = std::function<QDateTime()>;

    AuditLog(fb::Connection& connection, std::function<QString()> currentUser);

    // Key columns by table name (upper case); other tables use the record
    // set's index columns.
    static QStringList keyColumns(const QString& table, const RecordSet& records);

    // Records the pending changes of `records` under `table`. With a
    // transaction the rows are written inside it, else each call commits.
    void LogChanges(const QString& table, const RecordSet& records, fb::Transaction* transaction = nullptr);

    void WriteAuditLog(const QString& key, const QString& table, const QString& field, const QString& oldValue,
                       const QString& newValue, fb::Transaction* transaction = nullptr);

    void setClock(Clock clock) { clock_ = std::move(clock); }

private:
    fb::Connection& connection_;
    std::function<QString()> currentUser_;
    Clock clock_;
};

}  // namespace core
