#pragma once

#include "platform/firebird/Params.h"
#include "platform/firebird/ResultSet.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace Firebird {
class IStatement;
class IMessageMetadata;
}

namespace fb {

class Connection;
class Transaction;

// A prepared statement with named parameters, reusable across executions
// and transactions.
class Statement {
public:
    Statement(Connection& connection, Transaction& transaction, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    const std::vector<Column>& columns() const { return columns_; }
    const QStringList& parameterNames() const { return names_; }
    bool returnsRows() const { return hasCursor_ || !columns_.empty(); }

    // Runs the statement: a select fetches all its rows; an executable
    // statement returns its output row, if any. Missing parameters are NULL.
    ResultSet run(Transaction& transaction, const Params& params = {});
    // Rows inserted, updated or deleted by the last run.
    qint64 affectedRows() const { return affected_; }

private:
    static constexpr int kConflictRetries = 10;
    ResultSet runOnce(Transaction& transaction, const Params& params);
    std::vector<char> buildInput(Transaction& transaction, const Params& params, Firebird::IMessageMetadata** meta);
    std::vector<Value> decodeRow(Transaction& transaction, const char* buffer);

    Connection& connection_;
    Firebird::IStatement* statement_ = nullptr;
    Firebird::IMessageMetadata* inputMeta_ = nullptr;
    Firebird::IMessageMetadata* outputMeta_ = nullptr;
    QStringList names_;
    std::vector<Column> columns_;
    bool hasCursor_ = false;
    qint64 affected_ = 0;
};

}  // namespace fb
