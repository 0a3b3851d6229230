/*
 * Keeps one Firebird attachment per Connection and runs the simplest statement paths over it.
 * `buildDpb` turns the settings into the attach or create parameter block that `open` and
 * `createDatabase` send. `open` loads the client and attaches lazily, and `handle` calls it on
 * every use, so `query`, `execute`, `executeImmediate` and `writableColumns` all open the
 * connection on demand. `close` drops the attachment and the per-table column cache together, and
 * `setSettings` goes through `close` so that new settings only take effect on the next open.
 */
#include "platform/firebird/Connection.h"

#include "platform/firebird/Client.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/StatusScope.h"
#include "platform/firebird/Transaction.h"

namespace fb {

namespace {

// A positive `pageSize` means the block is for creating a database. Only then are page size,
// database charset, dialect 3 and the forced-writes switch added. `open` passes 0, so attaching
// sends only user, password and connection charset.
QByteArray buildDpb(Client& client, const ConnectionSettings& settings, int pageSize)
{
    detail::StatusScope status(client);
    return status.call([&](auto* st) {
        Firebird::IXpbBuilder* dpb = client.util()->getXpbBuilder(st, Firebird::IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(st, isc_dpb_user_name, settings.user.toUtf8().constData());
        // An empty password is left out of the block entirely rather than sent as an empty string.
        if (!settings.password.isEmpty())
            dpb->insertString(st, isc_dpb_password, settings.password.toUtf8().constData());
        dpb->insertString(st, isc_dpb_lc_ctype, settings.charset.toUtf8().constData());
        if (pageSize > 0) {
            dpb->insertInt(st, isc_dpb_page_size, pageSize);
            dpb->insertString(st, isc_dpb_set_db_charset, settings.charset.toUtf8().constData());
            dpb->insertInt(st, isc_dpb_sql_dialect, 3);
            // Forced writes are only switched off explicitly; when the setting is true nothing is
            // inserted and the engine's default applies.
            if (!settings.forcedWrites)
                dpb->insertInt(st, isc_dpb_force_write, 0);
        }
        // The bytes are copied out before `dispose` frees the builder, which owns the buffer that
        // `getBuffer` points into.
        QByteArray bytes(reinterpret_cast<const char*>(dpb->getBuffer(st)), int(dpb->getBufferLength(st)));
        dpb->dispose();
        return bytes;
    });
}

}  // namespace

Connection::Connection(ConnectionSettings settings) : settings_(std::move(settings)) {}

Connection::~Connection()
{
    // A destructor must not throw, so any detach failure from `close` is dropped here.
    try {
        close();
    } catch (...) {
        // Nothing useful to report while being destroyed.
    }
}

void Connection::setSettings(const ConnectionSettings& settings)
{
    // Closing first makes the next `open` attach with the new settings and clears the column cache
    // that belonged to the old database.
    close();
    settings_ = settings;
}

void Connection::open()
{
    // Calling `open` again while attached does nothing, so `handle` can call it on every use.
    if (attachment_)
        return;
    client_ = &Client::load(settings_.clientLibrary);
    const QByteArray dpb = buildDpb(*client_, settings_, 0);
    detail::StatusScope status(*client_);
    attachment_ = status.call([&](auto* st) {
        return client_->provider()->attachDatabase(st, settings_.address.toUtf8().constData(), unsigned(dpb.size()),
                                                   reinterpret_cast<const unsigned char*>(dpb.constData()));
    });
}

void Connection::close()
{
    columnCache_.clear();
    if (!attachment_)
        return;
    // The member is cleared before detaching. If the detach fails, the Connection is already
    // closed and a later `close` or the destructor will not try again on the same handle.
    Firebird::IAttachment* attachment = attachment_;
    attachment_ = nullptr;
    detail::StatusScope status(*client_);
    try {
        status.call([&](auto* st) { attachment->detach(st); });
    } catch (const Error&) {
        // On a failed detach the interface is still released so the handle is not leaked, and the
        // error is then passed on to the caller.
        attachment->release();
        throw;
    }
}

// Static: creates the database through a temporary attachment and detaches from it at once,
// leaving no Connection open. Callers then open one with the same settings.
void Connection::createDatabase(const ConnectionSettings& settings, int pageSize)
{
    Client& client = Client::load(settings.clientLibrary);
    const QByteArray dpb = buildDpb(client, settings, pageSize);
    detail::StatusScope status(client);
    Firebird::IAttachment* attachment = status.call([&](auto* st) {
        return client.provider()->createDatabase(st, settings.address.toUtf8().constData(), unsigned(dpb.size()),
                                                 reinterpret_cast<const unsigned char*>(dpb.constData()));
    });
    status.call([&](auto* st) { attachment->detach(st); });
}

Firebird::IAttachment* Connection::handle()
{
    open();
    return attachment_;
}

ResultSet Connection::query(const QString& sql, const Params& params)
{
    // The read-only transaction is committed before the Statement and Transaction objects are
    // destroyed. The returned rows are already decoded into `result`, so they do not depend on
    // either object.
    Transaction transaction(*this, TransactionMode::ReadOnly);
    Statement statement(*this, transaction, sql);
    ResultSet result = statement.run(transaction, params);
    transaction.commit();
    return result;
}

qint64 Connection::execute(const QString& sql, const Params& params)
{
    Transaction transaction(*this);
    Statement statement(*this, transaction, sql);
    statement.run(transaction, params);
    transaction.commit();
    // The affected-row count was stored by `Statement::run` and stays readable after the commit.
    return statement.affectedRows();
}

void Connection::executeImmediate(Transaction& transaction, const QString& sql)
{
    Firebird::IAttachment* attachment = handle();
    detail::StatusScope status(*client_);
    const QByteArray text = sql.toUtf8();
    // Retried on an update conflict like prepared statements (see Statement::run).
    for (int attempt = 1;; ++attempt) {
        try {
            status.call([&](auto* st) {
                // Dialect 3 with no input or output messages, so the text must carry no parameters
                // or result rows.
                attachment->execute(st, transaction.handle(), unsigned(text.size()), text.constData(), 3, nullptr,
                                    nullptr, nullptr, nullptr);
            });
            return;
        } catch (const Error& e) {
            // A run that hits an update conflict is tried again, up to 10 attempts in all, so 9
            // retries; any other error is thrown on the first failure.
            if (!e.isUpdateConflict() || attempt >= 10)
                throw;
        }
    }
}

const QStringList& Connection::writableColumns(const QString& table)
{
    // The upper-cased name is both the cache key and the query parameter, so "orders" and "ORDERS"
    // share one entry and one lookup.
    const QString key = table.toUpper();
    auto it = columnCache_.find(key);
    if (it != columnCache_.end())
        return *it;
    // The system tables store names as padded CHAR, hence the `trim`. Fields whose domain has
    // computed BLR are excluded, which leaves only columns a statement can write.
    const ResultSet rs = query(QStringLiteral(
        "select trim(rf.rdb$field_name) as NAME from rdb$relation_fields rf "
        "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
        "where rf.rdb$relation_name = :TABLE and f.rdb$computed_blr is null "
        "order by rf.rdb$field_position"),
        Params{{QStringLiteral("TABLE"), key}});
    QStringList columns;
    for (const auto& row : rs.rows)
        columns << row[0].toString();
    // A table with no matching columns caches an empty list. The returned reference points into
    // the cache and stays valid only until `close` or `setSettings` clears it.
    return *columnCache_.insert(key, columns);
}

}  // namespace fb
