#pragma once

#include "platform/firebird/Value.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace report {

// Rows a report reads: fields by name, rows by position (in the order the
// report shows them), and for each row its nested lists.
class DataSource {
public:
    virtual ~DataSource() = default;
    virtual QStringList fieldNames() const = 0;
    virtual int rowCount() const = 0;
    // Raises ReportError for a field the source does not have.
    virtual fb::Value value(int row, const QString& field) const = 0;
    bool hasField(const QString& field) const;

    // Names of the nested lists each row carries.
    virtual QStringList nestedNames() const { return {}; }
    // The nested list `name` of a row; null when there is none.
    virtual const DataSource* nested(int row, const QString& name) const
    {
        Q_UNUSED(row);
        Q_UNUSED(name);
        return nullptr;
    }
};

// Rows kept in memory, with optional nested lists per row. Field names are
// matched without regard to letter case.
class TableDataSource : public DataSource {
public:
    TableDataSource() = default;
    explicit TableDataSource(const QStringList& fields) { setFields(fields); }

    void setFields(const QStringList& fields);
    int addRow(const QList<fb::Value>& values);  // returns the row index
    void setNested(int row, const QString& name, std::shared_ptr<TableDataSource> list);

    QStringList fieldNames() const override { return fields_; }
    int rowCount() const override { return int(rows_.size()); }
    fb::Value value(int row, const QString& field) const override;
    QStringList nestedNames() const override { return nestedNames_; }
    const DataSource* nested(int row, const QString& name) const override;

private:
    QStringList fields_;
    QHash<QString, int> index_;
    std::vector<QList<fb::Value>> rows_;
    std::vector<QHash<QString, std::shared_ptr<TableDataSource>>> nested_;
    QStringList nestedNames_;
};

}  // namespace report
