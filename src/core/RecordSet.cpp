/*
 * Keeps a select's rows in memory, lets a screen browse and edit them, and records each change so
 * it can later be written to one table. Loading or opening fills fields_ and rows_ and gives every
 * row a stable id from nextRowId_. Edits go into buffer_ and reach the rows and the change log
 * only on post(). The log holds at most one entry per row id: later edits merge into it, and
 * removal turns it into Deleted or drops it. applyIn or applyUpdates turns each entry, in log
 * order, into an insert, update or delete; mergeChangeLog or cancelUpdates then empties the log.
 */
#include "core/RecordSet.h"

#include "platform/firebird/Connection.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

namespace core {

namespace {

// Failures in this file report their Portuguese message as std::runtime_error, except unknown
// tables and rows not found on apply, which raise fb::Error.
[[noreturn]] void fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

}  // namespace

void RecordSet::load(const fb::ResultSet& data)
{
    fields_.clear();
    rows_.clear();
    // The log is reset with the rows because its entries refer to row ids of the previous data.
    log_.clear();
    for (const fb::Column& c : data.columns) {
        Field f;
        f.name = c.name;
        // origin and relation let tableColumnFor write to the table column behind an aliased
        // select column.
        f.origin = c.field;
        f.relation = c.relation;
        f.sqlType = c.sqlType;
        f.scale = c.scale;
        f.length = c.length;
        f.blob = c.isBlob();
        fields_.push_back(f);
    }
    // Row ids are numbered from 1 in load order, and appended rows get larger ones. cancelUpdates
    // relies on this order to put deleted rows back in place.
    nextRowId_ = 1;
    rows_.reserve(data.rows.size());
    for (const auto& values : data.rows)
        rows_.push_back(Row{nextRowId_++, values});
    state_ = State::Browse;
    // Leaves the set in Browse on the first row, or with recNo -1 and eof set when the select
    // returned nothing.
    first();
}

void RecordSet::open(fb::Connection& connection, const QString& sql, const fb::Params& params)
{
    // Key flags are read before load, because load rebuilds fields_ with every key flag false.
    const QStringList keys = [this] {
        QStringList k;
        for (const Field& f : fields_)
            if (f.key)
                k << f.name;
        return k;
    }();
    load(connection.query(sql, params));
    // Key marking survives reopening with another selection.
    for (Field& f : fields_)
        f.key = keys.contains(f.name, Qt::CaseInsensitive);
}

void RecordSet::close()
{
    // Fields, table name and key flags are kept, so a later open finds the same keys.
    rows_.clear();
    log_.clear();
    buffer_.clear();
    state_ = State::Inactive;
    current_ = -1;
    eof_ = true;
}

void RecordSet::setKeyFields(const QString& keyList)
{
    const QString list = keyList.toUpper();
    for (Field& f : fields_)
        f.key = list.contains(f.name.toUpper());
}

bool RecordSet::hasKeyFields() const
{
    return std::any_of(fields_.begin(), fields_.end(), [](const Field& f) { return f.key; });
}

QStringList RecordSet::indexFieldNames() const
{
    // In column order, as the index names them.
    const QStringList wanted = indexFields_.toUpper().split(u';', Qt::SkipEmptyParts);
    QStringList names;
    for (const Field& f : fields_)
        if (wanted.contains(f.name.toUpper()))
            names << f.name;
    return names;
}

int RecordSet::fieldIndex(const QString& name) const
{
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void RecordSet::addField(const Field& field)
{
    // Existing rows would have no value for the new field, so fields can only be added to an empty
    // set. An Inactive set becomes Browse so append works.
    if (!rows_.empty())
        fail(QStringLiteral("Não é possível acrescentar campos a um conjunto com registros."));
    fields_.push_back(field);
    if (state_ == State::Inactive)
        state_ = State::Browse;
}

void RecordSet::first()
{
    current_ = rows_.empty() ? -1 : 0;
    eof_ = rows_.empty();
}

void RecordSet::last()
{
    current_ = int(rows_.size()) - 1;
    eof_ = rows_.empty();
}

bool RecordSet::next()
{
    // At the last row, next leaves current_ in place and only sets eof. A loop of the form "while
    // (!eof()) { ...; next(); }" therefore visits each row once.
    if (current_ + 1 < int(rows_.size())) {
        ++current_;
        return true;
    }
    eof_ = true;
    return false;
}

bool RecordSet::prior()
{
    // Moving back always clears eof, even from the first row, where the position does not change.
    eof_ = false;
    if (current_ > 0) {
        --current_;
        return true;
    }
    return false;
}

void RecordSet::moveTo(int row)
{
    if (row < 0 || row >= int(rows_.size()))
        fail(QStringLiteral("Registro %1 fora do conjunto.").arg(row));
    current_ = row;
    eof_ = false;
}

bool RecordSet::locate(const QString& field, const Value& value)
{
    const int f = fieldIndex(field);
    if (f < 0)
        fail(QStringLiteral("Campo '%1' não encontrado.").arg(field));
    // A linear search by Value equality. The first matching row becomes current; on no match the
    // position stays.
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].values[size_t(f)] == value) {
            moveTo(int(i));
            return true;
        }
    }
    return false;
}

void RecordSet::checkCurrent() const
{
    // A row being inserted is not in rows_ yet, so Insert needs no current row.
    if (state_ == State::Insert)
        return;
    if (current_ < 0 || current_ >= int(rows_.size()))
        fail(QStringLiteral("Não há registro atual."));
}

Value RecordSet::value(const QString& field) const
{
    const int f = fieldIndex(field);
    if (f < 0)
        fail(QStringLiteral("Campo '%1' não encontrado.").arg(field));
    return value(f);
}

Value RecordSet::value(int field) const
{
    // While editing or inserting, reads come from the buffer, so unposted values are visible.
    if (state_ == State::Edit || state_ == State::Insert)
        return buffer_[size_t(field)];
    // With no current row the result is a null Value.
    if (current_ < 0 || current_ >= int(rows_.size()))
        return Value();
    return rows_[size_t(current_)].values[size_t(field)];
}

Value RecordSet::valueAt(int row, int field) const
{
    // Only the current row in Edit is read from the buffer; a row being inserted has no row index
    // yet.
    if (row == current_ && (state_ == State::Edit))
        return buffer_[size_t(field)];
    return rows_[size_t(row)].values[size_t(field)];
}

void RecordSet::setValue(const QString& field, const Value& value)
{
    const int f = fieldIndex(field);
    if (f < 0)
        fail(QStringLiteral("Campo '%1' não encontrado.").arg(field));
    setValue(f, value);
}

void RecordSet::setValue(int field, const Value& value)
{
    // Writing while browsing opens the current row for editing, as edit() would. A closed set then
    // fails inside edit().
    if (state_ == State::Browse)
        edit();
    if (state_ != State::Edit && state_ != State::Insert)
        fail(QStringLiteral("O conjunto de dados não está em edição."));
    buffer_[size_t(field)] = value;
    // The field counts as assigned even when the value is unchanged; applyEntry later skips values
    // equal to the old ones.
    bufferAssigned_[size_t(field)] = true;
}

void RecordSet::edit()
{
    if (state_ == State::Edit || state_ == State::Insert)
        return;
    if (state_ == State::Inactive)
        fail(QStringLiteral("O conjunto de dados está fechado."));
    checkCurrent();
    // The buffer starts as a copy of the row, so fields that are not set keep their values on
    // post.
    buffer_ = rows_[size_t(current_)].values;
    bufferAssigned_.assign(fields_.size(), false);
    state_ = State::Edit;
}

void RecordSet::append()
{
    if (state_ == State::Inactive)
        fail(QStringLiteral("O conjunto de dados está fechado."));
    // A pending edit or insert is posted, not discarded, before the new blank row starts.
    if (state_ == State::Edit || state_ == State::Insert)
        post();
    // Every field starts null. Null fields are left out of the insert statement, so table defaults
    // apply.
    buffer_.assign(fields_.size(), Value());
    bufferAssigned_.assign(fields_.size(), false);
    state_ = State::Insert;
}

int RecordSet::logIndexOf(int rowId) const
{
    // Deleted entries are skipped: their rows are gone from rows_ and can take no further change.
    for (size_t i = 0; i < log_.size(); ++i)
        if (log_[i].rowId == rowId && log_[i].change != Change::Deleted)
            return int(i);
    return -1;
}

void RecordSet::post()
{
    if (state_ == State::Insert) {
        rows_.push_back(Row{nextRowId_++, buffer_});
        // The whole buffer is logged as newValues. oldValues stays empty because there is no table
        // row to locate yet.
        log_.push_back(LogEntry{Change::Inserted, rows_.back().id, {}, buffer_, bufferAssigned_});
        current_ = int(rows_.size()) - 1;
        eof_ = false;
    } else if (state_ == State::Edit) {
        Row& row = rows_[size_t(current_)];
        // Posting an edit with no assigned field changes nothing and logs nothing.
        const bool anyAssigned = std::find(bufferAssigned_.begin(), bufferAssigned_.end(), true) != bufferAssigned_.end();
        if (anyAssigned) {
            const int entry = logIndexOf(row.id);
            // On the first change since loading, the row's current values become the old image
            // used to find the table row.
            if (entry < 0) {
                log_.push_back(LogEntry{Change::Modified, row.id, row.values, buffer_, bufferAssigned_});
            } else {
                // A row already logged keeps its first old image and its change kind, so an
                // inserted row edited again stays one Inserted entry with the new values. Example:
                // field 2 assigned earlier and field 5 assigned now leaves assigned true at both.
                LogEntry& e = log_[size_t(entry)];
                e.newValues = buffer_;
                for (size_t i = 0; i < e.assigned.size(); ++i)
                    e.assigned[i] = e.assigned[i] || bufferAssigned_[i];
            }
            row.values = buffer_;
        }
    } else {
        // Posting while browsing or closed does nothing.
        return;
    }
    buffer_.clear();
    bufferAssigned_.clear();
    state_ = State::Browse;
}

void RecordSet::cancel()
{
    if (state_ != State::Edit && state_ != State::Insert)
        return;
    buffer_.clear();
    bufferAssigned_.clear();
    state_ = State::Browse;
    if (current_ >= int(rows_.size()))
        last();
}

void RecordSet::remove()
{
    // Removing a row that is still being inserted only drops the buffer, since nothing was logged
    // for it.
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    // Unposted edits to the row are dropped before the row is removed.
    cancel();
    checkCurrent();
    const Row row = rows_[size_t(current_)];
    const int entry = logIndexOf(row.id);
    // A row inserted since loading is unknown to the table, so its Inserted entry is dropped and
    // no statement runs. A Modified entry turns into Deleted but keeps its old image, so the
    // delete finds the row by the loaded values, not the edited ones.
    if (entry >= 0 && log_[size_t(entry)].change == Change::Inserted) {
        log_.erase(log_.begin() + entry);
    } else if (entry >= 0) {
        LogEntry& e = log_[size_t(entry)];
        e.change = Change::Deleted;
        e.newValues.clear();
        e.assigned.clear();
    } else {
        log_.push_back(LogEntry{Change::Deleted, row.id, row.values, {}, {}});
    }
    // The next row takes the position. Removing the last row moves back one, and to -1 when no
    // rows are left.
    rows_.erase(rows_.begin() + current_);
    if (current_ >= int(rows_.size()))
        current_ = int(rows_.size()) - 1;
    eof_ = rows_.empty();
}

void RecordSet::cancelUpdates()
{
    cancel();
    for (auto it = log_.rbegin(); it != log_.rend(); ++it) {
        const LogEntry& e = *it;
        auto pos = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.id == e.rowId; });
        switch (e.change) {
        case Change::Inserted:
            if (pos != rows_.end())
                rows_.erase(pos);
            break;
        case Change::Modified:
            if (pos != rows_.end())
                pos->values = e.oldValues;
            break;
        case Change::Deleted: {
            // Row ids grow in load order, so inserting before the first row with a larger id puts
            // the row back in its place. Example: removed id 3 goes back before id 4, or at the
            // end if no id is larger.
            auto at = std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.id > e.rowId; });
            rows_.insert(at, Row{e.rowId, e.oldValues});
            break;
        }
        }
    }
    log_.clear();
    // The position is reset to the first row, since the old index may no longer refer to the same
    // row.
    first();
}

void RecordSet::mergeChangeLog()
{
    // Only the log is cleared. rows_ already hold the applied values, and the next edit records
    // them as its old image.
    log_.clear();
}

QString RecordSet::tableColumnFor(int field, const QStringList& tableColumns) const
{
    // Prefers the underlying column when the field comes from the target table and that column is
    // writable. Example: alias CLI_NOME with origin NOME in relation CLIENTES, applied to
    // CLIENTES, yields NOME. Otherwise the field's own name is used if the table has it; an empty
    // result leaves the field out of every statement.
    const Field& f = fields_[size_t(field)];
    if (!f.origin.isEmpty() && f.relation.compare(table_, Qt::CaseInsensitive) == 0
        && tableColumns.contains(f.origin.toUpper()))
        return f.origin.toUpper();
    if (tableColumns.contains(f.name.toUpper()))
        return f.name.toUpper();
    return QString();
}

void RecordSet::applyIn(fb::Transaction& transaction) const
{
    // With nothing to write, this returns before the table is checked, so an unchanged set without
    // a target table can still be applied.
    if (log_.empty())
        return;
    if (table_.isEmpty())
        fail(QStringLiteral("O conjunto de dados não tem tabela de destino."));
    fb::Connection& connection = transaction.connection();
    // Only columns listed here are written or used to locate rows; an empty list means the table
    // was not found.
    const QStringList tableColumns = connection.writableColumns(table_);
    if (tableColumns.isEmpty())
        throw fb::Error(QStringLiteral("Tabela desconhecida: %1").arg(table_));
    // Statements with the same text share one preparation within an apply.
    StatementCache cache;
    // Entries run in log order. The first failing statement throws and the remaining entries are
    // not run.
    for (const LogEntry& entry : log_)
        applyEntry(connection, transaction, entry, tableColumns, cache);
}

void RecordSet::applyEntry(fb::Connection& connection, fb::Transaction& transaction, const LogEntry& entry,
                           const QStringList& tableColumns, StatementCache& cache) const
{
    // Parameter names depend only on the field index, so entries that touch the same columns
    // produce the same SQL text and reuse one prepared statement.
    auto run = [&](const QString& sql, const fb::Params& params) {
        auto& stmt = cache[sql];
        if (!stmt)
            stmt = std::make_unique<fb::Statement>(connection, transaction, sql);
        stmt->run(transaction, params);
        return stmt->affectedRows();
    };

    const QString table = table_.toUpper();
    fb::Params params;
    auto locate = [&](QStringList& where) {
        // With key fields, rows are found by the keys alone; without them, by the old value of
        // every mapped non-blob column.
        const bool byKeys = hasKeyFields();
        for (int f = 0; f < fieldCount(); ++f) {
            const Field& field = fields_[size_t(f)];
            const QString column = tableColumnFor(f, tableColumns);
            if (column.isEmpty() || (byKeys && !field.key) || field.blob)
                continue;
            const Value& old = entry.oldValues[size_t(f)];
            // A null old value needs "is null", because "= :param" with null matches no row.
            if (old.isNull()) {
                where << column + QStringLiteral(" is null");
            } else {
                const QString p = QStringLiteral("W%1").arg(f);
                where << column + QStringLiteral(" = :") + p;
                params.set(p, old);
            }
        }
        // An empty condition list would leave the where clause empty, so this fails first.
        if (where.isEmpty())
            fail(QStringLiteral("Não há colunas para localizar o registro na tabela %1.").arg(table));
    };
    auto notFound = [&] {
        // Zero affected rows means no table row still matches the old image, because it was
        // changed or removed since loading.
        throw fb::Error(QStringLiteral("Registro não encontrado ou alterado por outro usuário (tabela %1).").arg(table));
    };

    switch (entry.change) {
    case Change::Inserted: {
        QStringList columns, values;
        for (int f = 0; f < fieldCount(); ++f) {
            const QString column = tableColumnFor(f, tableColumns);
            const Value& v = entry.newValues[size_t(f)];
            // Null values are left out so the table's defaults apply. When two fields map to the
            // same column, the first field's value is used.
            if (column.isEmpty() || v.isNull() || columns.contains(column))
                continue;
            const QString p = QStringLiteral("V%1").arg(f);
            columns << column;
            values << u':' + p;
            params.set(p, v);
        }
        if (columns.isEmpty())
            run(QStringLiteral("insert into %1 default values").arg(table), params);
        else
            run(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, columns.join(QStringLiteral(", ")),
                                                                     values.join(QStringLiteral(", "))),
                params);
        break;
    }
    case Change::Modified: {
        QStringList sets, where, written;
        for (int f = 0; f < fieldCount(); ++f) {
            const QString column = tableColumnFor(f, tableColumns);
            // Only fields assigned since loading and different from the old image are written.
            // Example: a field set back to its loaded value is skipped.
            if (column.isEmpty() || !entry.assigned[size_t(f)] || written.contains(column))
                continue;
            const Value& v = entry.newValues[size_t(f)];
            if (v == entry.oldValues[size_t(f)])
                continue;
            written << column;
            const QString p = QStringLiteral("V%1").arg(f);
            sets << column + QStringLiteral(" = :") + p;
            params.set(p, v);
        }
        // An edit that ends equal to the loaded row runs no statement at all.
        if (sets.isEmpty())
            return;
        locate(where);
        const QString sql = QStringLiteral("update %1 set %2 where %3")
                                .arg(table, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" and ")));
        if (run(sql, params) == 0)
            notFound();
        break;
    }
    case Change::Deleted: {
        QStringList where;
        locate(where);
        if (run(QStringLiteral("delete from %1 where %2").arg(table, where.join(QStringLiteral(" and "))), params) == 0)
            notFound();
        break;
    }
    }
}

void RecordSet::applyUpdates(fb::Connection& connection)
{
    // An unposted edit or insert is posted first, so it becomes part of what is written.
    if (state_ == State::Edit || state_ == State::Insert)
        post();
    if (log_.empty())
        return;
    // An exception from applyIn leaves before commit and mergeChangeLog, so the log stays pending
    // for another try.
    fb::Transaction transaction(connection);
    applyIn(transaction);
    transaction.commit();
    mergeChangeLog();
}

}  // namespace core
