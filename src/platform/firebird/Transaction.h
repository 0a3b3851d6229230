#pragma once

namespace Firebird {
class ITransaction;
}

namespace fb {

class Connection;

enum class TransactionMode { ReadWrite, ReadOnly };

// Read-committed, record-version transaction that waits on row locks. Rolled
// back on destruction unless committed, so a failure half-way writes nothing.
class Transaction {
public:
    explicit Transaction(Connection& connection, TransactionMode mode = TransactionMode::ReadWrite);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    bool isActive() const { return handle_ != nullptr; }

    Connection& connection() const { return connection_; }
    Firebird::ITransaction* handle() const { return handle_; }

private:
    Connection& connection_;
    Firebird::ITransaction* handle_ = nullptr;
};

}  // namespace fb
