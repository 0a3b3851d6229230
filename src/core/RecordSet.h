#pragma once

#include "platform/firebird/Params.h"
#include "platform/firebird/ResultSet.h"
#include "platform/firebird/Value.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

namespace fb {
class Connection;
class Statement;
class Transaction;
}

namespace core {

using fb::Value;

// The in-memory copy of a select's rows with a change log: rows inserted,
// modified (with the old image and the columns assigned) and deleted, in the
// order they were first changed. Applying turns the log into insert, update
// and delete statements against one table.
class RecordSet {
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class Change { Inserted, Modified, Deleted };

    struct Field {
        QString name;       // as the select names it (upper case)
        QString origin;     // table column behind it, when it comes from a table
        QString relation;
        unsigned sqlType = 0;
        int scale = 0;
        unsigned length = 0;
        bool blob = false;  // never used to locate a row
        bool key = false;   // locates the row on update and delete
    };

    struct LogEntry {
        Change change;
        int rowId;
        std::vector<Value> oldValues;  // Modified, Deleted: the row as loaded
        std::vector<Value> newValues;  // Inserted, Modified: the row now
        std::vector<bool> assigned;    // Modified: columns written since loading
    };

    RecordSet() = default;
    explicit RecordSet(const fb::ResultSet& data) { load(data); }

    // Replaces fields and rows; the change log starts empty.
    void load(const fb::ResultSet& data);
    void open(fb::Connection& connection, const QString& sql, const fb::Params& params = {});
    void close();
    bool isActive() const { return state_ != State::Inactive; }
    State state() const { return state_; }

    // The table the changes are applied to.
    void setTableName(const QString& table) { table_ = table; }
    const QString& tableName() const { return table_; }

    // Every field whose upper-cased name occurs anywhere inside the
    // upper-cased list text becomes a key field; rows are then located by the
    // key fields alone. Without key fields rows are located by all old values.
    void setKeyFields(const QString& keyList);
    bool hasKeyFields() const;

    // Columns of the record set's index, used where no other key is known.
    void setIndexFieldNames(const QString& names) { indexFields_ = names; }
    QStringList indexFieldNames() const;

    // Fields.
    int fieldCount() const { return int(fields_.size()); }
    const Field& fieldDef(int index) const { return fields_[size_t(index)]; }
    const std::vector<Field>& fields() const { return fields_; }
    int fieldIndex(const QString& name) const;  // -1 when missing
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    void addField(const Field& field);  // only while there are no rows

    // Navigation.
    int rowCount() const { return int(rows_.size()); }
    int recNo() const { return current_; }  // -1 when empty
    bool isEmpty() const { return rows_.empty(); }
    void first();
    void last();
    bool next();   // false at the end
    bool prior();
    void moveTo(int row);
    bool eof() const { return eof_; }
    bool locate(const QString& field, const Value& value);

    // Current row.
    Value value(const QString& field) const;
    Value value(int field) const;
    Value valueAt(int row, int field) const;
    void setValue(const QString& field, const Value& value);  // enters Edit when browsing
    void setValue(int field, const Value& value);

    // Editing.
    void edit();
    void append();
    void post();
    void cancel();
    void remove();

    // Change log.
    bool hasPendingChanges() const { return !log_.empty() || state_ == State::Edit || state_ == State::Insert; }
    int changeCount() const { return int(log_.size()); }
    const std::vector<LogEntry>& changeLog() const { return log_; }
    void cancelUpdates();     // restores the rows as loaded
    void mergeChangeLog();    // the current rows become the loaded ones

    // Writes the change log inside the given transaction; the caller commits
    // and then calls mergeChangeLog(). Fails with the server's message.
    void applyIn(fb::Transaction& transaction) const;
    // Applies in a transaction of its own; on failure nothing is written and
    // the changes stay pending.
    void applyUpdates(fb::Connection& connection);

private:
    struct Row {
        int id;
        std::vector<Value> values;
    };

    void checkCurrent() const;
    int logIndexOf(int rowId) const;
    using StatementCache = std::map<QString, std::unique_ptr<fb::Statement>>;
    void applyEntry(fb::Connection& connection, fb::Transaction& transaction, const LogEntry& entry,
                    const QStringList& tableColumns, StatementCache& cache) const;
    QString tableColumnFor(int field, const QStringList& tableColumns) const;

    std::vector<Field> fields_;
    std::vector<Row> rows_;
    std::vector<LogEntry> log_;
    State state_ = State::Inactive;
    int current_ = -1;
    bool eof_ = true;
    int nextRowId_ = 1;
    QString table_;
    QString indexFields_;

    // Edit buffer for the current row.
    std::vector<Value> buffer_;
    std::vector<bool> bufferAssigned_;
};

}  // namespace core
