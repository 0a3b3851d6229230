/*
 * Wraps one prepared Firebird statement with named parameters. The constructor turns ":NAME"
 * markers into positional ones, prepares the text and records a `Column` for each output field.
 * Each `run` goes through `runOnce`: `buildInput` describes and fills an input message from the
 * `Params`, then the statement is either opened as a cursor or executed, and `decodeRow` turns
 * each output message into `Value`s. Blobs are read and written through the caller's transaction,
 * and the metadata and statement handles are released by the destructor.
 */
#include "platform/firebird/Statement.h"

#include "platform/firebird/Connection.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/StatusScope.h"
#include "platform/firebird/Transaction.h"

#include <cstring>

namespace fb {

namespace {

using Firebird::IMessageMetadata;
using Firebird::ThrowStatusWrapper;

// Firebird's character-set id for UTF8, used both to size text columns and to tag text parameters.
constexpr unsigned kUtf8CharSet = 4;

QString trimRight(const QString& s)
{
    qsizetype n = s.size();
    // Only trailing spaces are removed: the padding that fixed-length CHAR values carry.
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.left(n);
}

QByteArray readBlob(Firebird::IAttachment* attachment, Transaction& transaction, ThrowStatusWrapper* st, ISC_QUAD id)
{
    Firebird::IBlob* blob = attachment->openBlob(st, transaction.handle(), &id, 0, nullptr);
    QByteArray bytes;
    char chunk[32768];
    // Segments are appended until `getSegment` reports something other than a full or partial
    // segment, which is how the end of the blob shows. Errors throw through the status wrapper
    // instead.
    for (;;) {
        unsigned got = 0;
        const int rc = blob->getSegment(st, sizeof chunk, chunk, &got);
        if (rc == Firebird::IStatus::RESULT_OK || rc == Firebird::IStatus::RESULT_SEGMENT)
            bytes.append(chunk, int(got));
        else
            break;
    }
    blob->close(st);
    return bytes;
}

ISC_QUAD writeBlob(Firebird::IAttachment* attachment, Transaction& transaction, ThrowStatusWrapper* st,
                   const QByteArray& bytes)
{
    ISC_QUAD id{};
    Firebird::IBlob* blob = attachment->createBlob(st, transaction.handle(), &id, 0, nullptr);
    // Data goes out in 32768-byte segments. For example, 70000 bytes are sent as 32768, 32768 and
    // 4464; empty data sends no segment but still yields a new blob id.
    constexpr qsizetype segment = 32768;
    for (qsizetype offset = 0; offset < bytes.size(); offset += segment) {
        const qsizetype n = std::min(segment, bytes.size() - offset);
        blob->putSegment(st, unsigned(n), bytes.constData() + offset);
    }
    blob->close(st);
    return id;
}

}  // namespace

Statement::Statement(Connection& connection, Transaction& transaction, const QString& sql) : connection_(connection)
{
    const PositionalSql positional = toPositional(sql);
    names_ = positional.names;
    const QByteArray text = positional.sql.toUtf8();
    Firebird::IAttachment* attachment = connection.handle();
    detail::StatusScope status(connection.client());
    // Dialect 3 with metadata prefetched in the same round trip. Both metadata objects are kept
    // for the statement's lifetime and released in the destructor.
    status.call([&](ThrowStatusWrapper* st) {
        statement_ = attachment->prepare(st, transaction.handle(), unsigned(text.size()), text.constData(), 3,
                                         Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        inputMeta_ = statement_->getInputMetadata(st);
        outputMeta_ = statement_->getOutputMetadata(st);
        hasCursor_ = (statement_->getFlags(st) & Firebird::IStatement::FLAG_HAS_CURSOR) != 0;
        const unsigned count = outputMeta_->getCount(st);
        columns_.reserve(count);
        for (unsigned i = 0; i < count; ++i) {
            Column c;
            c.name = QString::fromUtf8(outputMeta_->getAlias(st, i));
            c.field = QString::fromUtf8(outputMeta_->getField(st, i));
            c.relation = QString::fromUtf8(outputMeta_->getRelation(st, i));
            c.sqlType = outputMeta_->getType(st, i);
            c.subType = outputMeta_->getSubType(st, i);
            // Firebird reports scale as a negative power of ten, so NUMERIC(15,2) gives -2, stored
            // here as 2.
            c.scale = -outputMeta_->getScale(st, i);
            c.length = outputMeta_->getLength(st, i);
            c.nullable = outputMeta_->isNullable(st, i);
            // For text columns the byte length is turned into characters: a UTF8 VARCHAR(10)
            // reports 40 bytes and becomes 10. Other character sets keep the byte length.
            if (c.sqlType == SQL_TEXT || c.sqlType == SQL_VARYING)
                c.length /= (outputMeta_->getCharSet(st, i) == kUtf8CharSet ? 4 : 1);
            columns_.push_back(c);
        }
        return 0;
    });
}

Statement::~Statement()
{
    if (inputMeta_)
        inputMeta_->release();
    if (outputMeta_)
        outputMeta_->release();
    // `free` releases the statement on the server. If it fails, `release` still drops the local
    // interface, and nothing escapes the destructor.
    if (statement_) {
        detail::StatusScope status(connection_.client());
        try {
            status.call([&](ThrowStatusWrapper* st) { statement_->free(st); });
        } catch (...) {
            statement_->release();
        }
    }
}

// Returns an empty buffer and a null `*meta` when the SQL had no parameters. Otherwise `*meta`
// holds a new message description that the caller must release.
std::vector<char> Statement::buildInput(Transaction& transaction, const Params& params, IMessageMetadata** meta)
{
    *meta = nullptr;
    if (names_.isEmpty())
        return {};
    Firebird::IAttachment* attachment = connection_.handle();
    detail::StatusScope status(connection_.client());
    return status.call([&](ThrowStatusWrapper* st) {
        // Describe each parameter by the value sent; the server converts to
        // the column's type exactly (text to numeric, scaled integers ...).
        Firebird::IMetadataBuilder* builder = inputMeta_->getBuilder(st);
        std::vector<Value> values;
        values.reserve(size_t(names_.size()));
        for (int i = 0; i < names_.size(); ++i) {
            // The position in `names_` is the parameter's position in the SQL, so a repeated name
            // fills several slots with the same value. A name absent from `params` gives a
            // default-constructed Value.
            const Value v = params.value(names_[i]);
            values.push_back(v);
            const unsigned serverType = inputMeta_->getType(st, unsigned(i));
            // Null values and blob parameters keep the type the server described. Nulls only need
            // their null flag, and blob slots receive an id written in the second pass.
            if (v.isNull() || serverType == SQL_BLOB)
                continue;
            switch (v.type()) {
            case Value::Type::Integer:
            case Value::Type::Decimal:
                builder->setType(st, unsigned(i), SQL_INT64);
                builder->setLength(st, unsigned(i), sizeof(ISC_INT64));
                // Integers and decimals both go as a scaled 64-bit integer. For example, decimal
                // 12.34 with scale 2 is described with scale -2 and sent as 1234.
                builder->setScale(st, unsigned(i), -v.scale());
                break;
            case Value::Type::Double:
                builder->setType(st, unsigned(i), SQL_DOUBLE);
                builder->setLength(st, unsigned(i), sizeof(double));
                builder->setScale(st, unsigned(i), 0);
                break;
            case Value::Type::Boolean:
                builder->setType(st, unsigned(i), SQL_BOOLEAN);
                builder->setLength(st, unsigned(i), 1);
                break;
            case Value::Type::Date:
                builder->setType(st, unsigned(i), SQL_TYPE_DATE);
                builder->setLength(st, unsigned(i), sizeof(ISC_DATE));
                break;
            case Value::Type::Time:
                builder->setType(st, unsigned(i), SQL_TYPE_TIME);
                builder->setLength(st, unsigned(i), sizeof(ISC_TIME));
                break;
            case Value::Type::Timestamp:
                builder->setType(st, unsigned(i), SQL_TIMESTAMP);
                builder->setLength(st, unsigned(i), sizeof(ISC_TIMESTAMP));
                break;
            default: {
                const QByteArray bytes = v.toBytes();
                builder->setType(st, unsigned(i), SQL_VARYING);
                // Text and byte values go as UTF8 VARCHAR sized to their UTF-8 byte count, but
                // never below one byte, so an empty string still has a slot.
                builder->setLength(st, unsigned(i), unsigned(std::max<qsizetype>(bytes.size(), 1)));
                builder->setCharSet(st, unsigned(i), kUtf8CharSet);
                builder->setScale(st, unsigned(i), 0);
                break;
            }
            }
        }
        IMessageMetadata* m = builder->getMetadata(st);
        builder->release();

        // The message is zero-filled and laid out by the rebuilt metadata. Every value is written
        // at that metadata's offsets, and each null flag sits at its own offset.
        std::vector<char> buffer(m->getMessageLength(st), 0);
        Firebird::IUtil* util = connection_.client().util();
        for (unsigned i = 0; i < values.size(); ++i) {
            const Value& v = values[i];
            char* data = buffer.data() + m->getOffset(st, i);
            auto* nullFlag = reinterpret_cast<short*>(buffer.data() + m->getNullOffset(st, i));
            *nullFlag = v.isNull() ? -1 : 0;
            if (v.isNull())
                continue;
            switch (m->getType(st, i)) {
            case SQL_INT64: {
                // `scaledTo` gets the positive scale that was set above, so the integer matches
                // the described scale.
                const ISC_INT64 n = v.scaledTo(-m->getScale(st, i));
                std::memcpy(data, &n, sizeof n);
                break;
            }
            case SQL_DOUBLE: {
                const double d = v.toDouble();
                std::memcpy(data, &d, sizeof d);
                break;
            }
            case SQL_BOOLEAN:
                *reinterpret_cast<unsigned char*>(data) = v.toBool() ? 1 : 0;
                break;
            case SQL_TYPE_DATE: {
                const QDate d = v.toDate();
                // `encodeDate` and `encodeTime` belong to Firebird's util interface, which
                // produces the engine's internal date and time numbers.
                const ISC_DATE encoded = util->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
                std::memcpy(data, &encoded, sizeof encoded);
                break;
            }
            case SQL_TYPE_TIME: {
                const QTime t = v.toTime();
                const ISC_TIME encoded = util->encodeTime(unsigned(t.hour()), unsigned(t.minute()), unsigned(t.second()),
                                                          unsigned(t.msec()) * 10);
                std::memcpy(data, &encoded, sizeof encoded);
                break;
            }
            case SQL_TIMESTAMP: {
                const QDateTime dt = v.toDateTime();
                ISC_TIMESTAMP ts;
                ts.timestamp_date =
                    util->encodeDate(unsigned(dt.date().year()), unsigned(dt.date().month()), unsigned(dt.date().day()));
                ts.timestamp_time = util->encodeTime(unsigned(dt.time().hour()), unsigned(dt.time().minute()),
                                                     unsigned(dt.time().second()), unsigned(dt.time().msec()) * 10);
                std::memcpy(data, &ts, sizeof ts);
                break;
            }
            case SQL_BLOB: {
                // The blob is created in the same transaction the statement runs in, and only its
                // id goes into the message.
                const ISC_QUAD id = writeBlob(attachment, transaction, st, v.toBytes());
                std::memcpy(data, &id, sizeof id);
                break;
            }
            case SQL_VARYING: {
                const QByteArray bytes = v.toBytes();
                // The two-byte length prefix and the bytes match the length set in the first pass,
                // because both passes take the bytes from `toBytes` of the same value.
                const auto length = static_cast<unsigned short>(bytes.size());
                std::memcpy(data, &length, sizeof length);
                std::memcpy(data + sizeof length, bytes.constData(), size_t(bytes.size()));
                break;
            }
            default:
                // Only a parameter type outside those described above reaches this point; the
                // error names the parameter.
                throw Error(QStringLiteral("Tipo de parâmetro não suportado: %1").arg(names_[int(i)]));
            }
        }
        *meta = m;
        return buffer;
    });
}

std::vector<Value> Statement::decodeRow(Transaction& transaction, const char* buffer)
{
    Firebird::IAttachment* attachment = connection_.handle();
    Firebird::IUtil* util = connection_.client().util();
    detail::StatusScope status(connection_.client());
    return status.call([&](ThrowStatusWrapper* st) {
        std::vector<Value> row;
        row.reserve(columns_.size());
        for (unsigned i = 0; i < columns_.size(); ++i) {
            const Column& c = columns_[i];
            const char* data = buffer + outputMeta_->getOffset(st, i);
            const auto nullFlag = *reinterpret_cast<const short*>(buffer + outputMeta_->getNullOffset(st, i));
            // A set null flag, or a column the server types as SQL_NULL, gives a default Value
            // without reading its data.
            if (nullFlag || c.sqlType == SQL_NULL) {
                row.emplace_back();
                continue;
            }
            switch (c.sqlType) {
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64: {
                qint64 n = 0;
                if (c.sqlType == SQL_SHORT)
                    n = *reinterpret_cast<const ISC_SHORT*>(data);
                else if (c.sqlType == SQL_LONG)
                    n = *reinterpret_cast<const ISC_LONG*>(data);
                else
                    std::memcpy(&n, data, sizeof n);
                // Scaled integers become decimals. For example, raw 1234 in a column with scale 2
                // is the decimal 12.34.
                row.push_back(c.scale == 0 ? Value(n) : Value::decimal(n, c.scale));
                break;
            }
            case SQL_FLOAT:
                row.emplace_back(double(*reinterpret_cast<const float*>(data)));
                break;
            case SQL_DOUBLE:
            case SQL_D_FLOAT: {
                double d;
                std::memcpy(&d, data, sizeof d);
                row.emplace_back(d);
                break;
            }
            case SQL_TEXT:
                // CHAR data is read at its full byte length and then stripped of trailing padding
                // spaces.
                row.emplace_back(trimRight(QString::fromUtf8(data, int(outputMeta_->getLength(st, i)))));
                break;
            case SQL_VARYING: {
                unsigned short length;
                std::memcpy(&length, data, sizeof length);
                row.emplace_back(QString::fromUtf8(data + sizeof length, length));
                break;
            }
            case SQL_BOOLEAN:
                row.emplace_back(*reinterpret_cast<const unsigned char*>(data) != 0);
                break;
            case SQL_TYPE_DATE: {
                unsigned y, m, d;
                util->decodeDate(*reinterpret_cast<const ISC_DATE*>(data), &y, &m, &d);
                row.emplace_back(QDate(int(y), int(m), int(d)));
                break;
            }
            case SQL_TYPE_TIME: {
                unsigned h, mi, s, f;
                util->decodeTime(*reinterpret_cast<const ISC_TIME*>(data), &h, &mi, &s, &f);
                // The fraction comes back in ten-thousandths of a second; dividing by 10 gives
                // milliseconds, so 1230 becomes 123 ms.
                row.emplace_back(QTime(int(h), int(mi), int(s), int(f / 10)));
                break;
            }
            case SQL_TIMESTAMP: {
                ISC_TIMESTAMP ts;
                std::memcpy(&ts, data, sizeof ts);
                unsigned y, m, d, h, mi, s, f;
                util->decodeDate(ts.timestamp_date, &y, &m, &d);
                util->decodeTime(ts.timestamp_time, &h, &mi, &s, &f);
                row.emplace_back(QDateTime(QDate(int(y), int(m), int(d)), QTime(int(h), int(mi), int(s), int(f / 10))));
                break;
            }
            case SQL_BLOB: {
                ISC_QUAD id;
                std::memcpy(&id, data, sizeof id);
                // Blob contents are read at once through the same transaction. Sub-type 1 (text)
                // is passed to `Value::blob` as a flag.
                row.push_back(Value::blob(readBlob(attachment, transaction, st, id), c.subType == 1));
                break;
            }
            default:
                throw Error(QStringLiteral("Tipo de coluna não suportado: %1").arg(c.name));
            }
        }
        return row;
    });
}

ResultSet Statement::run(Transaction& transaction, const Params& params)
{
    // A read-committed statement that waited on a row another station held
    // fails with an update conflict once that station commits; the failed
    // statement is undone by its own savepoint, so running it again sees
    // the committed row and goes through, as the operator expects.
    for (int attempt = 1;; ++attempt) {
        try {
            return runOnce(transaction, params);
        } catch (const Error& e) {
            // Cursor statements are never retried. Other statements are retried only on an update
            // conflict and at most `kConflictRetries` attempts in all; any other error is thrown
            // on the first failure.
            if (hasCursor_ || !e.isUpdateConflict() || attempt >= kConflictRetries)
                throw;
        }
    }
}

ResultSet Statement::runOnce(Transaction& transaction, const Params& params)
{
    IMessageMetadata* inMeta = nullptr;
    // The input message is rebuilt on every attempt, so a retry sends the values afresh.
    std::vector<char> input = buildInput(transaction, params, &inMeta);
    ResultSet result;
    result.columns = columns_;
    detail::StatusScope status(connection_.client());
    try {
        status.call([&](ThrowStatusWrapper* st) {
            // One output buffer, sized to the output message, is reused for every fetched row;
            // each row is decoded before the next fetch overwrites it.
            std::vector<char> output(outputMeta_->getMessageLength(st));
            if (hasCursor_) {
                Firebird::IResultSet* cursor = statement_->openCursor(st, transaction.handle(), inMeta,
                                                                      input.empty() ? nullptr : input.data(),
                                                                      outputMeta_, 0);
                try {
                    // Fetching stops at the first result other than `RESULT_OK`, which is the end
                    // of the rows. Errors throw instead, and the handler then releases the cursor
                    // without closing it.
                    while (cursor->fetchNext(st, output.data()) == Firebird::IStatus::RESULT_OK)
                        result.rows.push_back(decodeRow(transaction, output.data()));
                    cursor->close(st);
                } catch (...) {
                    cursor->release();
                    throw;
                }
                // Cursor statements report no affected rows.
                affected_ = 0;
            } else {
                // A statement without a cursor that still has output columns returns exactly one
                // row in the output buffer. Without columns, no output message is passed.
                statement_->execute(st, transaction.handle(), inMeta, input.empty() ? nullptr : input.data(),
                                    columns_.empty() ? nullptr : outputMeta_,
                                    columns_.empty() ? nullptr : output.data());
                if (!columns_.empty())
                    result.rows.push_back(decodeRow(transaction, output.data()));
                affected_ = qint64(statement_->getAffectedRecords(st));
            }
            return 0;
        });
    } catch (...) {
        // The input metadata from `buildInput` is released on both the failure path and the
        // success path below.
        if (inMeta)
            inMeta->release();
        throw;
    }
    if (inMeta)
        inMeta->release();
    return result;
}

}  // namespace fb
