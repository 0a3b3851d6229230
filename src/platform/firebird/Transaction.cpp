/*
 * Starts, commits and rolls back one server transaction on the Connection's attachment, with each
 * client call inside a StatusScope so failures surface as fb::Error; a null handle marks a
 * finished transaction.
 */
#include "platform/firebird/Transaction.h"

#include "platform/firebird/Connection.h"
#include "platform/firebird/StatusScope.h"

namespace fb {

Transaction::Transaction(Connection& connection, TransactionMode mode) : connection_(connection)
{
    // Version tag, read or write access by mode, read-committed seeing the latest committed record
    // version, and waiting on locked rows.
    const unsigned char tpb[] = {
        isc_tpb_version3,
        static_cast<unsigned char>(mode == TransactionMode::ReadOnly ? isc_tpb_read : isc_tpb_write),
        isc_tpb_read_committed,
        isc_tpb_rec_version,
        isc_tpb_wait,
    };
    Firebird::IAttachment* attachment = connection.handle();
    detail::StatusScope status(connection.client());
    handle_ = status.call([&](auto* st) { return attachment->startTransaction(st, sizeof tpb, tpb); });
}

Transaction::~Transaction()
{
    if (!handle_)
        return;
    try {
        rollback();
    } catch (...) {
        // A failed rollback on destruction leaves the server to undo the work.
    }
}

void Transaction::commit()
{
    if (!handle_)
        return;
    detail::StatusScope status(connection_.client());
    status.call([&](auto* st) { handle_->commit(st); });
    handle_ = nullptr;
}

void Transaction::rollback()
{
    if (!handle_)
        return;
    // The handle is cleared before the call, so a failed rollback still leaves the object inactive
    // and the destructor does not retry.
    Firebird::ITransaction* handle = handle_;
    handle_ = nullptr;
    detail::StatusScope status(connection_.client());
    status.call([&](auto* st) { handle->rollback(st); });
}

}  // namespace fb
